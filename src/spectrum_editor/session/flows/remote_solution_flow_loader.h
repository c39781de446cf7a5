#pragma once

#include "platform/state/observer_list.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace editor {


// One problem's flow by its token: none when the problem has none.
using FlowTokenFetch = std::function<QCoro::Task<FlowPtr>(QString token)>;
using FlowBatchLoader = std::function<QCoro::Task<std::vector<FlowPtr>>(std::vector<QString> tokens)>;

// Every token's fetch started at once and all awaited: the flows that came
// back, in token order (none left out). Fails only when every fetch
// failed, with the error of the last failure to arrive; no tokens, no call.
QCoro::Task<std::vector<FlowPtr>> fetchFlowsByTokens(FlowTokenFetch fetch, std::vector<QString> tokens);
// The same rule under the name the published previews' openers know it by.
inline QCoro::Task<std::vector<FlowPtr>> loadPreviewSolutionFlows(FlowTokenFetch fetch, std::vector<QString> tokens) {
    return fetchFlowsByTokens(std::move(fetch), std::move(tokens));
}

// A preview's flows loaded by problem token: one run per token list, which
// every caller asking meanwhile joins. A failure is remembered (and shown
// by the flow views with their retry) until the list changes or `retry`.
class RemoteSolutionFlowLoader : public std::enable_shared_from_this<RemoteSolutionFlowLoader> {
public:
    explicit RemoteSolutionFlowLoader(FlowBatchLoader loader);
    ~RemoteSolutionFlowLoader();

    // A new list forgets the result, the failure and the run of the old one.
    // Without result or failure it joins the run in flight, or starts one.
    // Never throws: a failure only sets the flag.
    QCoro::Task<> ensureLoaded(std::vector<QString> tokens);
    // The last list again, after a failure.
    QCoro::Task<> retry();

    [[nodiscard]] const std::optional<std::vector<FlowPtr>>& result() const { return result_; }
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool loading() const { return run_ != nullptr; }
    [[nodiscard]] const std::vector<QString>& tokens() const { return tokens_; }
    // Told when a run starts or ends.
    [[nodiscard]] platform::state::Subscription observe(std::function<void()> observer) {
        return changed_.add(std::move(observer));
    }

private:
    struct Run;
    static QCoro::Task<> load(std::shared_ptr<RemoteSolutionFlowLoader> self, std::shared_ptr<Run> run);

    FlowBatchLoader loader_;
    std::vector<QString> tokens_;
    std::optional<std::vector<FlowPtr>> result_;
    bool failed_ = false;
    std::shared_ptr<Run> run_;
    platform::state::ObserverList<> changed_;
};

}  // namespace editor
