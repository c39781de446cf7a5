/*
 * Loads solution flows by token and remembers the outcome for the current token list.
 * fetchFlowsByTokens runs one batch of parallel fetches, while the loader wraps a batch function
 * in a shared run that callers wait on. The run stored in run_ decides whose outcome counts:
 * changing the tokens drops it, and a late result is then ignored.
 */
#include "spectrum_editor/session/flows/remote_solution_flow_loader.h"

#include "platform/async/completion.h"
#include "platform/async/unawaited.h"

namespace editor {

namespace {

// What the fetches of one batch share while they run.
struct Batch {
    std::vector<FlowPtr> flows;
    int failures = 0;
    std::exception_ptr lastError;
};

// Catching here keeps one failed fetch from ending the await loop in fetchFlowsByTokens early. The
// slot index preserves token order whatever the order of arrival.
QCoro::Task<> fetchOne(FlowTokenFetch fetch, QString token, std::shared_ptr<Batch> batch, std::size_t at) {
    try {
        batch->flows[at] = co_await fetch(std::move(token));
    } catch (...) {
        ++batch->failures;
        batch->lastError = std::current_exception();
    }
}

}  // namespace

QCoro::Task<std::vector<FlowPtr>> fetchFlowsByTokens(FlowTokenFetch fetch, std::vector<QString> tokens) {
    if (tokens.empty()) co_return {};
    auto batch = std::make_shared<Batch>();
    batch->flows.resize(tokens.size());
    // Tasks start at once: every call is on its way before the first is awaited.
    std::vector<QCoro::Task<>> running;
    running.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) running.push_back(fetchOne(fetch, tokens[i], batch, i));
    for (auto& task : running) co_await std::move(task);
    // The early return for no tokens matters here, since 0 == 0 would rethrow a null exception.
    // With three tokens, two failures still give a result; three rethrow.
    if (batch->failures == int(tokens.size())) std::rethrow_exception(batch->lastError);
    std::vector<FlowPtr> flows;
    for (auto& flow : batch->flows)
        if (flow) flows.push_back(std::move(flow));
    co_return flows;
}

struct RemoteSolutionFlowLoader::Run {
    std::vector<QString> tokens;
    platform::async::Completion done;
};

RemoteSolutionFlowLoader::RemoteSolutionFlowLoader(FlowBatchLoader loader) : loader_(std::move(loader)) {}

RemoteSolutionFlowLoader::~RemoteSolutionFlowLoader() = default;

QCoro::Task<> RemoteSolutionFlowLoader::ensureLoaded(std::vector<QString> tokens) {
    // The comparison is order-sensitive. Dropping run_ doesn't cancel the old load, whose callers
    // keep waiting on their own run.
    if (tokens != tokens_) {
        tokens_ = std::move(tokens);
        result_.reset();
        failed_ = false;
        run_.reset();
    }
    if (result_ || failed_) co_return;
    auto run = run_;
    if (!run) {
        run = std::make_shared<Run>();
        run->tokens = tokens_;
        // Stored before observers are told and the load starts, so a call made from either joins
        // this run.
        run_ = run;
        changed_.notify();
        // shared_from_this requires the loader to be owned by a shared_ptr; the reference passed
        // on keeps it alive until the load ends.
        platform::async::startDetached(load(shared_from_this(), run), QStringLiteral("RemoteSolutionFlowLoader._load"));
    }
    co_await run->done.wait();
}

QCoro::Task<> RemoteSolutionFlowLoader::retry() {
    if (!failed_) co_return;
    // Cleared first, because ensureLoaded returns at once while the flag is set.
    failed_ = false;
    co_await ensureLoaded(tokens_);
}

QCoro::Task<> RemoteSolutionFlowLoader::load(std::shared_ptr<RemoteSolutionFlowLoader> self, std::shared_ptr<Run> run) {
    std::optional<std::vector<FlowPtr>> flows;
    try {
        flows = co_await self->loader_(run->tokens);
    } catch (...) {
        // The flow views show the flag with their own retry; the error goes nowhere else.
    }
    // A run the token list left behind changes nothing.
    if (self->run_ == run) {
        if (flows)
            self->result_ = std::move(flows);
        else
            self->failed_ = true;
        self->run_.reset();
    }
    // Completed for an abandoned run too, or its callers would wait forever. The outcome is stored
    // beforehand, so they find it on waking.
    run->done.complete();
    self->changed_.notify();
}

}  // namespace editor
