// The preview's load without views: the flows fetched by token all at once
// (failing only when every one fails), the remote loader's one run per token
// list, the lecture bodies the section preview reads, the by-token problems
// paired by position with the opener's, and the reader's own previews.
#include "../../account/session_fixture.h"

#include "learning/preview/preview_calls.h"
#include "learning/preview/preview_content_loading.h"
#include "spectrum_editor/session/flows/remote_solution_flow_loader.h"
#include "learning/preview/section_preview_content.h"
#include "platform/async/completion.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "protocol/models/learning.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/await_task.h"
#include "support/server/learning_model.h"
#include "support/server/record_responses.h"

#include <gtest/gtest.h>

namespace {

namespace models = protocol::models;
using namespace learning::preview;
using platform::json::Json;
using testing_support::awaitTask;

// Makes a flow with a fresh id and no segments. The token goes into scopeRefId, so a test can tell
// from a result which token it was fetched for.
FlowPtr flowFor(const QString& scopeRefId) {
    return models::SolutionFlow::create({.id = protocol::Uuid::v4(),
                                         .scopeKind = models::SolutionFlowScopeKind::problem,
                                         .scopeRefId = scopeRefId,
                                         .segments = std::vector<models::Ptr<models::SolutionSegment>>{},
                                         .edges = std::vector<models::Ptr<models::SolutionSegmentEdge>>{},
                                         .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{}});
}

// Each row's outcome is flattened into one string list: scope ids on success, or a single "!"
// entry on failure, so one comparison covers both.
TEST(FetchFlowsByTokens, FailsOnlyWhenEveryTokenFails) {
    struct Case {
        const char* name;
        QStringList tokens;
        QStringList failing;
        QStringList empty;
        QStringList expected;  // scope ids; "!" + message for a failure
    };
    // With a, b, c and only b failing, the result is a, c in token order. With all three failing,
    // the message is that of c, the last, not of a. A null flow is dropped without counting as an
    // error.
    const Case cases[] = {
        {"no tokens, no call", {}, {}, {}, {}},
        {"the second fails", {"a", "b", "c"}, {"b"}, {}, {"a", "c"}},
        {"every one fails: the last error", {"a", "b", "c"}, {"a", "b", "c"}, {}, {"!c"}},
        {"no flow is left out", {"a", "b"}, {}, {"a"}, {"b"}},
    };
    for (const auto& c : cases) {
        int calls = 0;
        // The count goes up before the throw, so failing calls are counted too. The coroutine uses
        // the lambda's captures after it starts, so fetch has to outlive the await, as this local
        // does.
        FlowTokenFetch fetch = [&](QString token) -> QCoro::Task<FlowPtr> {
            ++calls;
            if (c.failing.contains(token)) throw platform::StateError(token);
            co_return c.empty.contains(token) ? nullptr : flowFor(token);
        };
        QStringList got;
        try {
            // Nothing is appended until the whole fetch has returned, so after a throw the list
            // holds just the entry added in the catch.
            for (const auto& flow : awaitTask(fetchFlowsByTokens(fetch, {c.tokens.begin(), c.tokens.end()})))
                got << flow->scopeRefId();
        } catch (const platform::Failure& failure) {
            got << u'!' + failure.message();
        }
        EXPECT_EQ(got, c.expected) << c.name;
        // One call per token even in the failing rows: an early error does not stop the remaining
        // fetches, and an empty list makes none.
        EXPECT_EQ(calls, int(c.tokens.size())) << c.name;
    }
}

TEST(RemoteSolutionFlowLoader, OneRunPerTokenListRemembersAFailureUntilRetried) {
    int runs = 0;
    bool fail = true;
    // Holds the first run open until both callers have asked. Without it the run could end before
    // the second call, and the count of one would not show that a run in flight is shared. Once
    // completed it stays open, so later runs pass straight through.
    auto gate = std::make_shared<platform::async::Completion>();
    auto loader = std::make_shared<RemoteSolutionFlowLoader>([&](std::vector<QString> tokens) -> QCoro::Task<std::vector<FlowPtr>> {
        ++runs;
        // The coroutine keeps its own reference, so the gate it waits on stays alive while it is
        // suspended.
        auto wait = gate;
        co_await wait->wait();
        // Read after the wait, so the value at the moment of resuming decides: true for the first
        // run, false for the retry.
        if (fail) throw platform::StateError(QStringLiteral("flows down"));
        co_return std::vector<FlowPtr>{flowFor(tokens.front())};
    });
    // Two callers while the run is in flight share it; neither sees a throw.
    bool first = false;
    bool second = false;
    // The flag is set only when ensureLoaded returns normally. A throw would leave it false, and
    // the wait below would run out.
    const auto ensure = [&](bool& done) -> QCoro::Task<> {
        co_await loader->ensureLoaded({QStringLiteral("t1")});
        done = true;
    };
    platform::async::startDetached(ensure(first));
    platform::async::startDetached(ensure(second));
    // Both calls have started but the gate is closed, so the run has to be pending here.
    EXPECT_TRUE(loader->loading());
    gate->complete();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }, 5000));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(loader->failed());
    // The same list is not asked again after a failure; a retry asks it.
    awaitTask(loader->ensureLoaded({QStringLiteral("t1")}));
    EXPECT_EQ(runs, 1);
    fail = false;
    // retry() is given no tokens; the t1 checked below shows that it asks for the list of the
    // failed run again.
    awaitTask(loader->retry());
    EXPECT_EQ(runs, 2);
    ASSERT_TRUE(loader->result());
    EXPECT_EQ(loader->result()->front()->scopeRefId(), QStringLiteral("t1"));
    // Loaded: nothing more; another list starts over.
    awaitTask(loader->ensureLoaded({QStringLiteral("t1")}));
    EXPECT_EQ(runs, 2);
    awaitTask(loader->ensureLoaded({QStringLiteral("t2")}));
    EXPECT_EQ(runs, 3);
    // The t2 result has replaced the t1 result; the loader keeps one list's result at a time.
    EXPECT_EQ(loader->result()->front()->scopeRefId(), QStringLiteral("t2"));
}

// A body is readable when it holds a non-empty array of inserts, either bare or under "ops". An
// empty array is refused in both forms, just like malformed text.
TEST(SectionPreviewBody, TakesAListOrAStoredDocumentAndNothingElse) {
    const struct {
        const char* body;
        bool readable;
    } cases[] = {
        {R"([{"insert":"牛顿第二定律\n"}])", true},
        // The form the editors and the seed store lecture bodies in.
        {R"({"ops":[{"insert":"牛顿第二定律\n"}]})", true},
        {"[]", false},
        {R"({"ops":[]})", false},
        {R"({"text":"x"})", false},
        {R"({"ops":"x"})", false},
        {"not json", false},
        {"", false},
    };
    // An unreadable body gives a null controller, not an exception, so callers have to test the
    // pointer.
    for (const auto& c : cases)
        EXPECT_EQ(sectionBodyController(QString::fromUtf8(c.body)) != nullptr, c.readable) << c.body;
}

// Each test starts signed in as kReader, who reaches a spectrum owned by someone else through the
// access record kAccess.
class PreviewLoadTest : public account_testing::SessionTest {
protected:
    // The order matters: the base set-up comes first because the learning model is built on its
    // model and server, the spectrum has to exist before access to it is added, and the user has
    // to be registered before signing in.
    void SetUp() override {
        SessionTest::SetUp();
        learning = std::make_unique<testing_support::LearningModel>(model, testing_support::LearningModel::Options{});
        learning->install(server);
        model.addAuthUser(QStringLiteral("tok-reader"), kReader);
        model.addAuthUser(QStringLiteral("tok-other"), kOther);
        physics = testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(account_testing::kUserA)});
        learning->addAccess(kAccess, kReader, physics.editSpectrum->spectrum());
        signIn(kReader, QStringLiteral("tok-reader"));
    }
    // The learning model was installed on the server, so it is released only after the base has
    // torn down.
    void TearDown() override {
        SessionTest::TearDown();
        learning.reset();
    }
    // Returns the first match in the spectrum's node order, or null if there is none. The tests
    // use the result unchecked, so the built spectrum must contain a problem and a section.
    editor::NodePtr firstOfKind(models::ServerNodeKind kind) const {
        for (const auto& node : physics.editSpectrum->spectrum()->nodes())
            if (node->kind() == kind) return node;
        return nullptr;
    }
    // Every call makes new arguments with a flow loader of their own, so no loaded flows carry
    // over from one load to another.
    PreviewArgsPtr readerArgs(editor::NodePtr node) const {
        auto args = std::make_shared<PreviewContentArgs>();
        args->spectrumId = kAccess;
        args->node = std::move(node);
        args->previewOnly = true;
        args->learningSpectrumId = kAccess;
        args->viewerPreviewSource = ViewerPreviewSource{.kind = ViewerPreviewSourceKind::viewer, .learningSpectrumId = kAccess};
        // The loader is made from the viewer source, which therefore has to be assigned first.
        args->flowSource =
            NodePreviewFlowSource{.remote = remoteFlowLoaderFor(*client, *args->viewerPreviewSource)};
        return args;
    }

    const QString kReader = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3302");
    const QString kOther = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3399");
    static constexpr std::int64_t kAccess = 8101;
    testing_support::PhysicsSpectrum physics;
    std::unique_ptr<testing_support::LearningModel> learning;
};

// The arguments stay in a local because the load leaves its flows in their remote loader, where
// the test reads them afterwards.
TEST_F(PreviewLoadTest, TheReadersOwnProblemComesByTokenWithItsFlowAndCountsNoVisit) {
    const auto node = firstOfKind(models::ServerNodeKind::problem);
    const auto args = readerArgs(node);
    const auto state = awaitTask(loadPreviewContent(*client, args, {}));
    ASSERT_EQ(state.problems.size(), 1u);
    // Paired with the opener's problem: its name and content id.
    EXPECT_EQ(state.problems[0]->contentId(), node->problems()[0]->contentId());
    EXPECT_EQ(state.problems[0]->name(), node->problems()[0]->name());
    EXPECT_FALSE(state.noProblemContent);
    ASSERT_TRUE(args->flowSource->remote->result());
    EXPECT_EQ(args->flowSource->remote->result()->size(), 1u);
    // One problem token, so one flow request.
    EXPECT_EQ(callsOf("viewerProblem", "getPreviewSolutionFlowByProblemToken"), 1u);
    for (const auto& figures : learning->figures()) EXPECT_TRUE(figures.visits.empty());
}

// The opener knows two problems and the server names four tokens: p1 and p2 pair with the opener's
// first and second, while p3 and p4 have no partner.
TEST_F(PreviewLoadTest, ByTokenProblemsPairWithTheOpenersByPosition) {
    const auto node = firstOfKind(models::ServerNodeKind::problem);
    const auto known = node->problems().front();
    // A different name and content id make a swapped pairing visible.
    const auto second = known->copyWith({.name = QStringLiteral("第二题"), .contentId = protocol::Uuid::v4()});
    const auto opener = node->copyWith({.problems = std::vector{known, second}});
    const std::vector<QString> tokens{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4")};
    // This answer takes the place of the learning model's for the same call. Its title differs
    // from the node's, so finding it in the state shows that the server's title wins.
    server.on(QStringLiteral("viewerLearning"), QStringLiteral("getProblemPreviewNode"),
              testing_support::recordReply(models::ViewerNodeView::create(
                  {.nodeToken = QStringLiteral("n"), .kind = models::ServerNodeKind::problem, .title = QStringLiteral("服务器标题"),
                   .contentDelta = QStringLiteral("[]"), .drillOptions = std::vector<models::Ptr<models::ChildOption>>{},
                   .problemTokens = tokens})));
    // The token is written into the stem, so a problem's text tells which request it came from.
    server.on(QStringLiteral("viewerProblem"), QStringLiteral("getPreviewProblemByToken"),
              [](const testing_support::RecordedRequest& request) {
                  const auto token = QString::fromStdString(request.args.at("problemToken").get<std::string>());
                  return testing_support::recordReply(models::ViewerProblemContent::create(
                      {.problemToken = token, .contentDelta = QStringLiteral("[{\"insert\":\"题干 %1\\n\"}]").arg(token),
                       .finalAnswerDelta = QStringLiteral("[]"), .hasDetailedAnswer = false}));
              });
    // Every flow comes back null, which must not fail the load.
    server.on(QStringLiteral("viewerProblem"), QStringLiteral("getPreviewSolutionFlowByProblemToken"),
              testing_support::Response::json(nullptr));
    const auto state = awaitTask(loadPreviewContent(*client, readerArgs(opener), {}));
    EXPECT_EQ(state.title, QStringLiteral("服务器标题"));
    ASSERT_EQ(state.problems.size(), 4u);
    EXPECT_EQ(state.problems[0]->contentId(), known->contentId());
    EXPECT_EQ(state.problems[1]->name(), QStringLiteral("第二题"));
    EXPECT_EQ(state.problems[1]->contentId(), second->contentId());
    // Unpaired problems get no name or content id, but a temporary id counted from one: index 2 is
    // preview-p3 and index 3 is preview-p4.
    for (int i = 2; i < 4; ++i) {
        EXPECT_FALSE(state.problems[std::size_t(i)]->contentId()) << i;
        EXPECT_FALSE(state.problems[std::size_t(i)]->name()) << i;
        EXPECT_EQ(state.problems[std::size_t(i)]->content()->tempId(), QStringLiteral("preview-p%1").arg(i + 1));
        EXPECT_EQ(state.problems[std::size_t(i)]->content()->authUserId()->toString(),
                  QString::fromLatin1(kPreviewPlaceholderAuthorId));
    }
    EXPECT_TRUE(state.problems[3]->content()->content().contains(QStringLiteral("题干 p4")));
}

// The opener's own body is cleared first, so a body in the loaded state can only have come from
// the server.
TEST_F(PreviewLoadTest, TheReadersSectionComesFromTheServersView) {
    const auto section = firstOfKind(models::ServerNodeKind::section);
    const auto state = awaitTask(loadPreviewContent(*client, readerArgs(section->copyWith({.introBody = std::nullopt})), {}));
    ASSERT_TRUE(state.node->introBody());
    EXPECT_TRUE(sectionBodyController(*state.node->introBody()));
    EXPECT_EQ(callsOf("viewerLearning", "getSectionPreviewNode"), 1u);
}

// Covers two refusals: one after asking as the wrong user, one before any request is sent.
TEST_F(PreviewLoadTest, AnotherReadersAccessAndAMissingProductIdAreRefused) {
    const auto node = firstOfKind(models::ServerNodeKind::problem);
    signOut();
    // kAccess was granted to kReader alone, so the same arguments must now fail.
    signIn(kOther, QStringLiteral("tok-other"));
    EXPECT_THROW(awaitTask(loadPreviewContent(*client, readerArgs(node), {})), std::exception);
    // An author source without its product: no call at all.
    auto args = std::make_shared<PreviewContentArgs>(*readerArgs(node));
    args->viewerPreviewSource = ViewerPreviewSource{.kind = ViewerPreviewSourceKind::authorProduct};
    // Counted just before the load, since the sign-ins and the refused load above have already
    // added requests.
    const auto before = server.requests().size();
    EXPECT_THROW(awaitTask(loadPreviewContent(*client, args, {})), platform::ArgumentError);
    EXPECT_EQ(server.requests().size(), before);
}

}  // namespace
