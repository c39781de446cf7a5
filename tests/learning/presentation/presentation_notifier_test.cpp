/*
 * Drives a Presentation through its provider against a test server and checks the state it
 * publishes, the calls it makes and what it remembers for each board. A test seeds a spectrum,
 * opens it, runs navigation coroutines to their end and reads the state through now(). Bookmark
 * writes run on their own after a navigation, so tests wait for them or count them on the server.
 * Errors from detached coroutines are collected in unhandled, where tests can look at them.
 */
#include "../../account/session_fixture.h"

#include "learning/presentation/presentation_notifier.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/spectrum_model.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace learning {
namespace {

using namespace std::chrono_literals;
// The default id of open(), so it has to match the id of the seeded physics spectrum.
constexpr std::int64_t kSpectrum = 1001;

// Signs in one author and holds the notifier under test. The spectrum in physics is also the
// source of the nodes that tests pass to it, so ids agree with what the server returns.
class PresentationTest : public account_testing::SessionTest {
protected:
    // The base set-up comes first because the server and the model are used right after it. The
    // spectrum's owner is the user who signs in, and the token is registered before it is used.
    void SetUp() override {
        SessionTest::SetUp();
        spectra = std::make_unique<testing_support::SpectrumModel>(model, testing_support::SpectrumModel::Options{});
        spectra->install(server);
        physics = testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(account_testing::kUserA)});
        model.addAuthUser(QStringLiteral("tok-author"), account_testing::kUserA);
        signIn(account_testing::kUserA, QStringLiteral("tok-author"));
        platform::async::setUnhandledErrorSink(
            [this](std::exception_ptr, const QString& context) { unhandled << context; });
    }
    void TearDown() override {
        // The bookmark writes nobody waits for reach the server and get their
        // answers first.
        QTest::qWait(50);
        // The first pause lets late writes leave, this waits until the answers have caught up with
        // the requests, and the next pause lets the client take them in.
        waitUntil([&] { return server.answersSent() >= server.requests().size(); });
        QTest::qWait(50);
        keep.reset();
        presentation.reset();
        // On a loaded machine a write may leave after the quiet spell above:
        // the model answering it must still be there.
        testing_support::waitForCallsToSettle(*client, 5000);
        // The sink's lambda holds this fixture, so it is removed while the fixture still exists.
        platform::async::setUnhandledErrorSink({});
        spectra.reset();
        SessionTest::TearDown();
    }

    // Fills only the server side, so it has to run before open() for the load to find the
    // spectrum.
    void seed(const protocol::models::Ptr<protocol::models::EditSpectrum>& edit) {
        spectra->addSpectrum(account_testing::kUserA, edit->toJson());
    }
    // Opens the presentation and waits for the load to end.
    bool open(std::int64_t id = kSpectrum) {
        // Listening comes before reading, and the subscription is held in keep until TearDown, so
        // the provider has a listener for the whole test.
        keep = container->listen(presentationProvider(id), [](const auto&) {});
        presentation = container->read(presentationProvider(id).notifier());
        // True means only that loading ended. A failed load ends it too, so tests check
        // errorMessage themselves.
        return waitUntil([&] { return !now().isLoading; });
    }
    // Returns a copy, so a state saved earlier can be compared with a later one.
    PresentationState now() const { return presentation->current(); }

    // Waits until the task finishes or an error reaches the sink, so a throwing task does not use
    // up the whole timeout. An error left in unhandled would end the wait at once, so the list
    // should be empty on entry.
    void run(QCoro::Task<> task) {
        bool done = false;
        // The lambda captures nothing and takes the task and the flag as parameters, because a
        // coroutine's captures would die with the lambda object while its parameters live in its
        // frame.
        auto wrapper = [](QCoro::Task<> inner, bool& out) -> QCoro::Task<> {
            co_await std::move(inner);
            out = true;
        };
        platform::async::startDetached(wrapper(std::move(task), done), QStringLiteral("test"));
        ASSERT_TRUE(waitUntil([&] { return done || !unhandled.isEmpty(); }));
    }
    // Nodes of the seeded spectrum.
    NodePtr nodeWhere(const std::function<bool(const NodePtr&)>& test) const {
        // Returns the first match in node order, or null. It searches the unmodified spectrum, not
        // the edited copies some tests seed.
        for (const auto& node : physics.editSpectrum->spectrum()->nodes())
            if (test(node)) return node;
        return nullptr;
    }
    // Skips problem nodes without problems, because the tests need nodes with steps to reveal.
    // Some tests use the first three entries.
    std::vector<NodePtr> problemNodes() const {
        std::vector<NodePtr> out;
        for (const auto& node : physics.editSpectrum->spectrum()->nodes())
            if (node->kind() == protocol::models::ServerNodeKind::problem && !node->problems().empty()) out.push_back(node);
        return out;
    }
    NodePtr firstSection() const {
        return nodeWhere([](const NodePtr& n) { return n->kind() == protocol::models::ServerNodeKind::section; });
    }
    std::size_t bookmarkWrites() const { return callsOf("lectureBookmark", "setBookmark"); }

    std::unique_ptr<testing_support::SpectrumModel> spectra;
    testing_support::PhysicsSpectrum physics;
    std::optional<platform::state::Subscription> keep;
    std::shared_ptr<Presentation> presentation;
    QStringList unhandled;
};

TEST_F(PresentationTest, loadsTheSpectrumAndTheBookmarkWithoutOpeningANode) {
    seed(physics.editSpectrum);
    const auto marked = problemNodes().front()->id();
    // The bookmark is set on the server before open(), because it is read during the load.
    spectra->setLectureBookmark(kSpectrum, marked.toString());
    ASSERT_TRUE(open());
    const auto state = now();
    EXPECT_EQ(state.spectrumName, QStringLiteral("高中物理·力电热综合"));
    EXPECT_FALSE(state.errorMessage);
    EXPECT_FALSE(state.currentNode);
    // The bookmark is only reported in the state. It selects no node, as the empty currentNode
    // above shows.
    EXPECT_EQ(state.lastLectureNodeId, marked);
    EXPECT_EQ(state.nodes.size(), physics.editSpectrum->spectrum()->nodes().size());
    EXPECT_FALSE(state.solutionFlows.empty());
    ASSERT_TRUE(state.index);
    // The spectrum was read outside an editor session.
    const auto reads = server.requestsTo(QStringLiteral("spectrum"), QStringLiteral("findEditSpectrumNodes"));
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_TRUE(reads.front().args.at("editorSessionId").is_null());
    // Reading the bookmark must not write it back.
    EXPECT_EQ(bookmarkWrites(), 0u);
}

TEST_F(PresentationTest, anotherAuthorsSpectrumIsAFailedLoad) {
    // Nothing was seeded, so this id is unknown to the model. Loading still ends, with a message
    // and no nodes.
    ASSERT_TRUE(open(4242));
    EXPECT_EQ(now().errorMessage, QStringLiteral("讲课数据加载失败，请稍后重试"));
    EXPECT_TRUE(now().nodes.empty());
}

TEST_F(PresentationTest, noSpectrumInTheReplyIsUnavailable) {
    // A null reply is a successful call without a spectrum, and it gets a different message from a
    // failed call.
    server.on(QStringLiteral("spectrum"), QStringLiteral("findEditSpectrumNodes"),
              [](const testing_support::RecordedRequest&) { return testing_support::Response::json(nullptr); });
    ASSERT_TRUE(open(77));
    EXPECT_EQ(now().errorMessage, QStringLiteral("题谱不存在或暂无访问权限"));
}

TEST_F(PresentationTest, aFailedBookmarkReadStillLoads) {
    seed(physics.editSpectrum);
    // The bookmark is optional for the load: its error leaves lastLectureNodeId empty and sets no
    // message.
    server.on(QStringLiteral("lectureBookmark"), QStringLiteral("getBookmark"), [](const testing_support::RecordedRequest&) {
        return testing_support::Response::error(500, QStringLiteral("ServerException"));
    });
    ASSERT_TRUE(open());
    EXPECT_FALSE(now().errorMessage);
    EXPECT_FALSE(now().lastLectureNodeId);
    EXPECT_FALSE(now().nodes.empty());
}

TEST_F(PresentationTest, aBookmarkNamingAMissingNodeStillLoads) {
    seed(physics.editSpectrum);
    spectra->setLectureBookmark(kSpectrum, QStringLiteral("aaaaaaaa-0000-4000-8000-000000000000"));
    ASSERT_TRUE(open());
    EXPECT_FALSE(now().errorMessage);
    ASSERT_TRUE(now().index);
    // The id is kept although no node has it, so code that uses lastLectureNodeId has to look it
    // up in the index first.
    EXPECT_FALSE((*now().index)->contains(*now().lastLectureNodeId));
}

TEST_F(PresentationTest, selectingDrillingAndGoingBackWithTheBookmarkWrittenOnEveryLanding) {
    seed(physics.editSpectrum);
    ASSERT_TRUE(open());
    const auto section = firstSection();
    const auto problems = problemNodes();
    run(presentation->selectNode(section));
    EXPECT_EQ(now().currentNode->id(), section->id());
    EXPECT_EQ(now().nodeStack, std::vector{section->id()});
    EXPECT_EQ(now().boardKey(), QStringLiteral("board:section:") + section->id().toString());
    EXPECT_EQ(now().totalSegmentCount(), 0);
    // A section has no segments, so the count is already at its upper bound of 0.
    presentation->revealNextSegment();
    EXPECT_EQ(now().revealedSegmentCount, 0);

    // Drilling adds to the stack, whereas selectNode leaves just the selected node on it.
    run(presentation->drillInto(problems.front()));
    EXPECT_EQ(now().nodeStack, (std::vector{section->id(), problems.front()->id()}));
    ASSERT_TRUE(now().currentFlow);
    EXPECT_GT(now().totalSegmentCount(), 3);
    EXPECT_TRUE(now().canGoBack());

    run(presentation->goBack());
    EXPECT_EQ(now().currentNode->id(), section->id());
    EXPECT_EQ(now().nodeStack, std::vector{section->id()});
    // Going back from one entry changes nothing but moves the generation on.
    const auto generation = presentation->navigationGeneration();
    run(presentation->goBack());
    EXPECT_EQ(presentation->navigationGeneration(), generation + 1);
    EXPECT_EQ(now().currentNode->id(), section->id());

    run(presentation->selectNode(section));
    // The four writes come from selecting the section, drilling into the problem, going back, and
    // selecting the section again. The second goBack had nowhere to land and adds none.
    ASSERT_TRUE(waitUntil([&] { return bookmarkWrites() == 4; }));
    EXPECT_EQ(spectra->lectureBookmark(kSpectrum), section->id().toString());
    // Problem switches, reveals and closing write nothing.
    presentation->closeCurrentNode();
    EXPECT_FALSE(now().currentNode);
    EXPECT_TRUE(now().nodeStack.empty());
    EXPECT_EQ(now().lastLectureNodeId, section->id());
    // Gives a stray write time to arrive. Without the pause the count could be right only because
    // it was read too early.
    QTest::qWait(50);
    EXPECT_EQ(bookmarkWrites(), 4u);
}

TEST_F(PresentationTest, revealCountsAreRememberedPerProblemContentAndBounded) {
    seed(physics.editSpectrum);
    ASSERT_TRUE(open());
    const auto problems = problemNodes();
    run(presentation->selectNode(problems[0]));
    const auto total = now().totalSegmentCount();
    // Runs past both the need and the bound: with 8 steps, 11 reveals stop at 8, and the 5 hides
    // below leave 3.
    for (int i = 0; i < total + 3; ++i) presentation->revealNextSegment();
    EXPECT_EQ(now().revealedSegmentCount, total);
    for (int i = 0; i < total - 3; ++i) presentation->hideLastSegment();
    EXPECT_EQ(now().revealedSegmentCount, 3);

    run(presentation->selectNode(problems[1]));
    EXPECT_EQ(now().revealedSegmentCount, 0);
    // Gives the second problem a count of its own, 1, so that a mix-up with the 3 of the first
    // would show below.
    presentation->revealNextSegment();
    run(presentation->selectNode(problems[0]));
    EXPECT_EQ(now().revealedSegmentCount, 3);
    presentation->closeCurrentNode();
    run(presentation->selectNode(problems[1]));
    EXPECT_EQ(now().revealedSegmentCount, 1);
    // The second call finds the count at 0 and must not take it lower.
    presentation->hideLastSegment();
    presentation->hideLastSegment();
    EXPECT_EQ(now().revealedSegmentCount, 0);
}

TEST_F(PresentationTest, aTransformIsOnlyEverRememberedUnderTheBoardItWasReportedFor) {
    seed(physics.editSpectrum);
    ASSERT_TRUE(open());
    const auto problems = problemNodes();
    run(presentation->selectNode(problems[0]));
    presentation->revealNextSegment();
    // An arbitrary viewport that differs from the untouched one, so finding it under another board
    // would be noticed.
    const auto zoomed = Transform4::scaleTranslate(2.0, 30, 40);
    presentation->rememberBoardTransform(zoomed);
    EXPECT_EQ(presentation->rememberedBoardTransform(), zoomed);

    // B's canvas reports nothing: leaving B must not keep A's viewport as B's.
    run(presentation->selectNode(problems[1]));
    EXPECT_FALSE(presentation->rememberedBoardTransform());
    // The detour makes the notifier leave the second problem, which is the moment a viewport left
    // over from the first could be stored under the wrong key.
    run(presentation->selectNode(problems[2]));
    run(presentation->selectNode(problems[1]));
    presentation->revealNextSegment();
    EXPECT_FALSE(presentation->rememberedBoardTransform());

    run(presentation->selectNode(problems[0]));
    EXPECT_EQ(presentation->rememberedBoardTransform(), zoomed);
    // Hiding back to nothing forgets the problem's viewport.
    presentation->hideLastSegment();
    EXPECT_FALSE(presentation->rememberedBoardTransform());
}

TEST_F(PresentationTest, scrollOffsetsPerBoardAndClearingTheViewMemory) {
    seed(physics.editSpectrum);
    ASSERT_TRUE(open());
    const auto section = firstSection();
    // No node is open, so there is no board to store the offset under and it is dropped.
    presentation->rememberLectureScroll(40);
    EXPECT_FALSE(presentation->rememberedLectureScroll());
    run(presentation->selectNode(section));
    // Negative offsets are stored as 0.
    presentation->rememberLectureScroll(-5);
    EXPECT_EQ(presentation->rememberedLectureScroll(), 0.0);
    presentation->rememberLectureScroll(120);
    run(presentation->selectNode(problemNodes()[0]));
    presentation->revealNextSegment();
    presentation->revealNextSegment();
    // The problem's board has its own key and has reported no offset, so the section's 120 must
    // not show here.
    EXPECT_FALSE(presentation->rememberedLectureScroll());
    run(presentation->selectNode(section));
    EXPECT_EQ(presentation->rememberedLectureScroll(), 120.0);

    // Forgets the offsets of boards that are not open as well. How far each problem was revealed
    // is kept apart from this.
    presentation->clearViewMemory();
    EXPECT_FALSE(presentation->rememberedLectureScroll());
    run(presentation->selectNode(problemNodes()[0]));
    // Reveal counts stay.
    EXPECT_EQ(now().revealedSegmentCount, 2);
}

TEST_F(PresentationTest, theLatestNavigationWinsOverAHydrationStillLoading) {
    // The first problem node's problems lack their contents, so showing it
    // fetches them; the fetch answers late.
    const auto edit = physics.editSpectrum;
    // Works on a copy of the list, and copyWith makes new nodes, so the spectrum in physics keeps
    // its contents.
    auto nodes = edit->spectrum()->nodes();
    NodePtr bare;
    for (auto& node : nodes) {
        if (node->kind() != protocol::models::ServerNodeKind::problem || node->problems().empty()) continue;
        std::vector<protocol::models::Ptr<protocol::models::Problem>> stripped;
        for (const auto& problem : node->problems()) stripped.push_back(problem->copyWith({.content = std::nullopt}));
        node = node->copyWith({.problems = stripped});
        bare = node;
        break;
    }
    seed(edit->copyWith({.spectrum = edit->spectrum()->copyWith({.nodes = nodes})}));
    ASSERT_TRUE(open());
    const auto section = firstSection();

    auto slow = std::make_shared<bool>(true);
    server.on(QStringLiteral("problem"), QStringLiteral("getOwnedProblemContents"),
              [slow](const testing_support::RecordedRequest& request) {
                  // Sends the requested problems back as the answer, delayed by 300 ms so that the
                  // second navigation can overtake it.
                  auto answer = testing_support::Response::json(request.args.at("problems"));
                  return *slow ? answer.after(300ms) : answer;
              });
    bool firstDone = false;
    auto wrapper = [](QCoro::Task<> inner, bool& out) -> QCoro::Task<> {
        co_await std::move(inner);
        out = true;
    };
    // Started without waiting, so the section is selected while this hydration is still pending.
    platform::async::startDetached(wrapper(presentation->selectNode(bare), firstDone));
    run(presentation->selectNode(section));
    // The overtaken task still runs to its end. Checking the state before then would not prove
    // that its late answer is ignored.
    ASSERT_TRUE(waitUntil([&] { return firstDone; }));
    EXPECT_EQ(now().currentNode->id(), section->id());
    // Only the section was landed on, so the overtaken selection writes no bookmark.
    EXPECT_EQ(bookmarkWrites(), 1u);
}

TEST_F(PresentationTest, aFailedHydrationOrABrokenIndexLeavesTheStateAndReachesTheSink) {
    const auto edit = physics.editSpectrum;
    auto nodes = edit->spectrum()->nodes();
    NodePtr bare;
    NodePtr broken;
    for (auto& node : nodes) {
        // The test on bare limits the change to the first matching node.
        if (node->kind() == protocol::models::ServerNodeKind::problem && !node->problems().empty() && !bare) {
            node = node->copyWith({.problems = std::vector{node->problems().front()->copyWith({.content = std::nullopt})}});
            bare = node;
        }
    }
    seed(edit->copyWith({.spectrum = edit->spectrum()->copyWith({.nodes = nodes})}));
    ASSERT_TRUE(open());
    const auto section = firstSection();
    run(presentation->selectNode(section));
    // The whole state is compared later, so a partial change, such as a new stack with the old
    // node, would be caught too.
    const auto before = now();

    server.on(QStringLiteral("problem"), QStringLiteral("getOwnedProblemContents"),
              [](const testing_support::RecordedRequest&) { return testing_support::Response::error(500, QStringLiteral("ServerException")); });
    // Started directly instead of through run(), because the label given here is what the sink
    // must receive.
    platform::async::startDetached(presentation->selectNode(bare), QStringLiteral("Presentation.selectNode"));
    ASSERT_TRUE(waitUntil([&] { return !unhandled.isEmpty(); }));
    EXPECT_EQ(unhandled.front(), QStringLiteral("Presentation.selectNode"));
    EXPECT_EQ(now().currentNode->id(), section->id());
    EXPECT_EQ(now(), before);

    // A node listing a child the spectrum lacks breaks the strict index.
    unhandled.clear();
    // This copy is handed straight to selectNode and never seeded, so the load itself saw an
    // intact spectrum.
    broken = section->copyWith({.childrenIds = std::vector{protocol::Uuid::parse(QStringLiteral("bbbbbbbb-0000-4000-8000-000000000000"))}});
    platform::async::startDetached(presentation->selectNode(broken), QStringLiteral("Presentation.selectNode"));
    ASSERT_TRUE(waitUntil([&] { return !unhandled.isEmpty(); }));
    EXPECT_EQ(now(), before);
}

TEST_F(PresentationTest, aNodeWhoseProblemsHaveContentCausesNoCallAndTheInputMethodStays) {
    seed(physics.editSpectrum);
    ASSERT_TRUE(open());
    run(presentation->selectNode(problemNodes()[0]));
    // The seeded problems already carry their contents, so there is nothing to fetch.
    EXPECT_EQ(callsOf("problem", "getOwnedProblemContents"), 0u);
    // Applying a method automatically must not count as the user's choice, so the overridden flag
    // stays false.
    presentation->applyAutomaticInputMethod(BlackboardInputMethod::penFingerSplit);
    presentation->setBlackboardMode(BlackboardMode::drawing);
    presentation->setLandscape(true);
    EXPECT_EQ(now().blackboardInputMethod, BlackboardInputMethod::penFingerSplit);
    EXPECT_FALSE(now().blackboardInputMethodUserOverridden);
    EXPECT_EQ(now().blackboardMode, BlackboardMode::drawing);
    EXPECT_TRUE(now().isLandscape);
}

}  // namespace
}  // namespace learning
