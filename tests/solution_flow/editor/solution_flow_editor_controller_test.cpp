/*
 * Drives the flow editor's controller without widgets or a server: a flow goes in through open(),
 * the page is edited, undone or closed, and its callbacks write what happened into fixture fields
 * that the tests then read. The prompts answer from the same fixture, so a test can refuse, delay
 * or fail a step by setting a field before the step reaches it. Time is only counted in frames,
 * run by pumpFrames() directly or through run(). Tasks start as soon as they are called, so a hold
 * must be in place before the call that is to stop at it.
 */
#include "solution_flow/editor/solution_flow_editor_controller.h"

#include "platform/async/completion.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "solution_flow/model/flow_fixtures.h"
#include "solution_flow/model/solution_flow_model_logic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace solution_flow::flow_editor;
using namespace solution_flow::model::testing;

// The stem head 1, then 2 and 3 in a chain.
FlowPtr threeSteps() {
    return flow({.segments = {segment({.id = 1, .role = Role::main, .stepKey = stemKey()}),
                              segment({.id = 2, .role = Role::main, .derivation = text(QStringLiteral("二"))}),
                              segment({.id = 3, .role = Role::main})},
                 .edges = chain({1, 2, 3})});
}

// Gives the order in which the flow stores its segments, which is not read from the edges; tests
// that care about the connections compare edgeTexts() as well.
std::vector<int> numbersOf(const FlowPtr& flow) {
    std::vector<int> numbers;
    for (const auto& segment : flow->segments()) numbers.push_back(numberOf(segment->id()));
    return numbers;
}

// Microtasks are drained before the callbacks of each frame, so work queued by the test or by the
// previous frame has run by the time a frame ends.
void pumpFrames(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
        platform::async::drainMicrotasks();
        platform::async::runPostFrameCallbacks();
    }
    // Callbacks of the last frame may queue microtasks of their own; without this drain a
    // coroutine they resume would still be pending when the test looks.
    platform::async::drainMicrotasks();
}

// The fields below the helpers are of two kinds: answer, failCommits and the two holds steer the
// callbacks, the others record their calls. The callbacks capture the fixture and read the fields
// when called, so a field may still be changed after open(). A test keeps its page in a local,
// which goes before the fixture does.
class FlowEditorControllerTest : public ::testing::Test {
protected:
    // The normalisation on commit goes through the installed model.
    static void SetUpTestSuite() { solution_flow::model::installSolutionFlowModel(); }
    std::unique_ptr<SolutionFlowEditorController> open(FlowPtr flow, std::optional<Uuid> initial = std::nullopt) {
        SolutionFlowDraftCallbacks callbacks{
            .onFlowChanged = [this](FlowPtr changed) { reported.push_back(changed); },
            .onCommit = [this](FlowPtr committed) -> QCoro::Task<> {
                // Counted before the hold and the failure, so commits gives the attempts, while
                // lastCommitted changes only for an attempt that succeeds.
                ++commits;
                if (holdCommit) co_await holdCommit->wait();
                // With failCommits = 1 the first attempt sees 1 and throws, the second sees 0 and
                // passes; later ones see negative values and pass too.
                if (failCommits-- > 0) throw platform::StateError(QStringLiteral("write failed"));
                lastCommitted = committed;
                co_return;
            },
            .onDiscard = [this]() -> QCoro::Task<> {
                order.push_back(QStringLiteral("discard"));
                co_return;
            },
            .onExit = [this] { order.push_back(QStringLiteral("exit")); }};
        FlowEditorPrompts prompts{
            .confirmDelete = [this](solution_flow::model::SegmentDeleteDialogText text) -> QCoro::Task<bool> {
                // The text is recorded before the wait, so a dialog that is still held open
                // already counts, and the answer is read only once the hold completes.
                dialogs.push_back(text.summary);
                if (holdDialog) co_await holdDialog->wait();
                co_return answer;
            },
            .confirmDiscard = [this]() -> QCoro::Task<bool> { co_return answer; },
            .toast = [this](const QString& title, const QString& text) { toasts.push_back(title + u'/' + text); },
            .presentError = [this](std::exception_ptr) { ++errors; }};
        return std::make_unique<SolutionFlowEditorController>(flow, Kind::problem, QStringLiteral("p1"), callbacks,
                                                              prompts, initial);
    }
    // Runs the task to its end with frames and microtasks pumped.
    template <class T>
    T run(QCoro::Task<T> task) {
        // A void task has no value to show that it ended, hence the flag. In both branches a task
        // that needs more than the three frames of pumpFrames() fails the expectation instead of
        // blocking the run.
        if constexpr (std::is_void_v<T>) {
            bool done = false;
            // The task and the reference are parameters, not captures: a coroutine keeps its
            // parameters in its own frame, whereas captures stay in the lambda object.
            auto wrap = [](QCoro::Task<T> inner, bool& flag) -> QCoro::Task<> {
                co_await std::move(inner);
                flag = true;
            };
            auto waiting = wrap(std::move(task), done);
            pumpFrames();
            EXPECT_TRUE(done);
        } else {
            // For a task that itself returns an optional, such as close(), the outer optional says
            // whether it ended and the inner one what it gave. A refused close is thus a filled
            // slot holding an empty result, and is not mistaken for a task still waiting.
            std::optional<T> out;
            auto wrap = [](QCoro::Task<T> inner, std::optional<T>& slot) -> QCoro::Task<> {
                slot = co_await std::move(inner);
            };
            auto waiting = wrap(std::move(task), out);
            pumpFrames();
            EXPECT_TRUE(out.has_value());
            return out.value_or(T{});
        }
    }

    std::vector<FlowPtr> reported;
    FlowPtr lastCommitted;
    int commits = 0;
    int failCommits = 0;
    int errors = 0;
    bool answer = true;
    std::shared_ptr<platform::async::Completion> holdDialog;
    std::shared_ptr<platform::async::Completion> holdCommit;
    QStringList dialogs;
    QStringList toasts;
    QStringList order;
};

TEST_F(FlowEditorControllerTest, OpeningWithoutAFlowGivesTheScopesDefaultFlowWithTheFirstSegmentSelected) {
    auto page = open(nullptr);
    ASSERT_FALSE(page->flow()->segments().empty());
    EXPECT_EQ(page->flow()->scopeRefId(), QStringLiteral("p1"));
    EXPECT_EQ(page->selectedSegmentId(), page->flow()->segments().front()->id());
    // Making the default flow is no edit: the draft hears of a flow only once something changes
    // it.
    EXPECT_TRUE(reported.empty());
}

TEST_F(FlowEditorControllerTest, InsertingANextStepRunsItBetweenTheStepAndItsSuccessorsAndSelectsIt) {
    auto page = open(threeSteps());
    ASSERT_TRUE(page->insertSegment(id(2), false, true));
    ASSERT_EQ(page->flow()->segments().size(), 4U);
    // The new segment is appended to the stored list wherever it sits in the flow; its place is
    // given by the edges alone.
    const auto inserted = page->flow()->segments().back();
    EXPECT_EQ(page->selectedSegmentId(), inserted->id());
    EXPECT_EQ(inserted->type(), Type::narrative);
    EXPECT_NE(inserted->stepKey(), segmentOf(page->flow(), 2).stepKey());
    const auto edges = edgeTexts(page->flow());
    // The prefix matches an edge from 2 to 3 of any kind, so a count of 0 means that the direct
    // connection is gone and 3 is no longer reached from 2 in one hop.
    EXPECT_EQ(std::count_if(edges.begin(), edges.end(), [](const QString& e) { return e.startsWith("2->3"); }), 0);
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported.back(), page->flow());
    EXPECT_TRUE(page->canUndo());
}

TEST_F(FlowEditorControllerTest, AParallelSegmentBesideTheStemHeadIsRefusedAndRecordsNothing) {
    auto page = open(threeSteps());
    EXPECT_FALSE(page->insertSegment(id(1), true, false));
    EXPECT_EQ(page->flow()->segments().size(), 3U);
    EXPECT_FALSE(page->canUndo());
    EXPECT_TRUE(reported.empty());
    // Beside any other segment it goes in, in the same step.
    EXPECT_TRUE(page->insertSegment(id(2), true, false));
    EXPECT_EQ(page->flow()->segments().back()->stepKey(), segmentOf(page->flow(), 2).stepKey());
}

TEST_F(FlowEditorControllerTest, RefusedDeletionsToastAndChangeNothing) {
    struct Case {
        const char* name;
        FlowPtr flow;
        int target;
        QString toast;
    };
    const Case cases[] = {
        {"only segment", flow({.segments = {segment({.id = 5, .role = Role::main})}}), 5, QStringLiteral("无法删除/至少保留一个解题步骤")},
        {"stem head", threeSteps(), 1, QStringLiteral("无法删除/题干线索整理是固定起点，不可删除。")},
    };
    for (const auto& c : cases) {
        // The toasts are cleared for each case, but the dialogs are not: a refusal has to come
        // before the question is asked, in both cases.
        toasts.clear();
        auto page = open(c.flow);
        const auto before = page->flow();
        run(page->deleteSegment(id(c.target)));
        EXPECT_EQ(toasts, QStringList{c.toast}) << c.name;
        EXPECT_EQ(page->flow(), before) << c.name;
        EXPECT_TRUE(dialogs.isEmpty()) << c.name;
    }
}

TEST_F(FlowEditorControllerTest, DeletingReconnectsTheNeighboursMovesTheSelectionAndUndoBringsItBack) {
    auto page = open(threeSteps(), id(2));
    run(page->deleteSegment(id(2)));
    ASSERT_EQ(dialogs.size(), 1);
    // Segment 2 has one edge in, 1->2, and one out, 2->3. Both go with it and are replaced by the
    // single edge 1->3, and the undo has to restore the two.
    EXPECT_TRUE(dialogs.front().startsWith(QStringLiteral("删除后将自动重连 1 个上游与 1 个下游")));
    EXPECT_EQ(numbersOf(page->flow()), (std::vector{1, 3}));
    EXPECT_EQ(edgeTexts(page->flow()), (std::vector<QString>{QStringLiteral("1->3:next")}));
    ASSERT_TRUE(page->selectedSegmentId());
    EXPECT_NE(*page->selectedSegmentId(), id(2));
    page->undo();
    pumpFrames();
    EXPECT_EQ(numbersOf(page->flow()), (std::vector{1, 2, 3}));
    EXPECT_EQ(edgeTexts(page->flow()).size(), 2U);
    EXPECT_TRUE(page->canRedo());
}

TEST_F(FlowEditorControllerTest, ACancelledDeletionChangesAndRecordsNothing) {
    answer = false;
    auto page = open(threeSteps());
    run(page->deleteSegment(id(3)));
    EXPECT_EQ(page->flow()->segments().size(), 3U);
    EXPECT_FALSE(page->canUndo());
}

TEST_F(FlowEditorControllerTest, ADeletionConfirmedAfterTheFlowChangedIsPlannedAgainOnTheCurrentFlow) {
    auto page = open(threeSteps());
    ASSERT_TRUE(page->insertSegment(id(3), false, false));
    // Lets the insertion finish its frames, so that the undo further down starts from a settled
    // history.
    pumpFrames();
    // Set before the deletion starts; otherwise the dialog would be answered at once and nothing
    // could change beneath it.
    holdDialog = std::make_shared<platform::async::Completion>();
    auto deletion = page->deleteSegment(id(2));
    // Under the dialog: the insertion is undone by shortcut.
    page->undo();
    pumpFrames();
    ASSERT_EQ(page->flow()->segments().size(), 3U);
    holdDialog->complete();
    run(std::move(deletion));
    // The deletion was asked for with four segments and confirmed with three. Applying a plan made
    // before the dialog would bring the undone insertion back; planning on the current flow leaves
    // just 1 and 3.
    EXPECT_EQ(numbersOf(page->flow()), (std::vector{1, 3}));
    EXPECT_EQ(edgeTexts(page->flow()), (std::vector<QString>{QStringLiteral("1->3:next")}));
}

TEST_F(FlowEditorControllerTest, UndoRequestsMadeWhileAStepRunsAreReplayedInOrderAfterIt) {
    auto page = open(threeSteps());
    ASSERT_TRUE(page->insertSegment(id(2), false, false));
    ASSERT_TRUE(page->insertSegment(id(3), false, false));
    ASSERT_EQ(page->flow()->segments().size(), 5U);
    page->undo();
    EXPECT_TRUE(page->historyBusy());
    page->undo();  // deferred: the first step still updates its editors
    // Two insertions make 3 + 2 = 5 segments. The first undo takes effect at once and gives 4; the
    // second waits, so the count stays at 4 until frames run and then drops to 3.
    EXPECT_EQ(page->flow()->segments().size(), 4U);
    pumpFrames(2);
    EXPECT_EQ(page->flow()->segments().size(), 3U);
    pumpFrames(3);
    EXPECT_FALSE(page->historyBusy());
    EXPECT_FALSE(page->canUndo());
    page->redo();
    pumpFrames();
    EXPECT_EQ(page->flow()->segments().size(), 4U);
}

TEST_F(FlowEditorControllerTest, TheHistoryKeepsFiftyEntries) {
    auto page = open(threeSteps());
    // One insertion more than the limit, each beside segment 3, so an unbounded history would hold
    // 51 entries.
    for (int i = 0; i < 51; ++i) ASSERT_TRUE(page->insertSegment(id(3), true, false));
    EXPECT_EQ(page->history().undoEntries().size(), 50U);
}

TEST_F(FlowEditorControllerTest, AStructureUndoKeepsTheTextsTypedSince) {
    auto page = open(threeSteps());
    ASSERT_TRUE(page->insertSegment(id(3), false, false));
    const auto typed = text(QStringLiteral("新的推导"));
    page->onSegmentEdited(segmentOf(page->flow(), 2).copyWith({.derivationDelta = typed}));
    // One report for the insertion and one for the typing: the draft gets both, though only the
    // insertion can be undone.
    EXPECT_EQ(reported.size(), 2U);
    EXPECT_EQ(page->history().undoEntries().size(), 1U);  // typing records no entry
    page->undo();
    pumpFrames();
    EXPECT_EQ(numbersOf(page->flow()), (std::vector{1, 2, 3}));
    // Undoing by putting back the whole earlier flow would lose this text; the undo has to remove
    // the inserted segment and leave the contents of the others as they are now.
    EXPECT_EQ(segmentOf(page->flow(), 2).derivationDelta(), typed);
}

TEST_F(FlowEditorControllerTest, BackTwiceCommitsOnceTheNormalisedFlowAndLeavesChanged) {
    auto page = open(threeSteps());
    holdCommit = std::make_shared<platform::async::Completion>();
    auto first = page->close(false);
    auto second = page->close(false);
    // The second request has to end while the first is still held in its commit; if it waited for
    // the first or began a commit of its own, run() would find it unfinished.
    EXPECT_FALSE(run(std::move(second)).has_value());
    holdCommit->complete();
    const auto result = run(std::move(first));
    ASSERT_TRUE(result);
    // The page leaves as changed although nothing was edited here.
    EXPECT_EQ(*result, (SolutionFlowEditorResult{.changed = true, .discarded = false}));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(lastCommitted, page->flow());
    EXPECT_FALSE(page->canUndo());
}

TEST_F(FlowEditorControllerTest, AFailingCommitKeepsThePageAndItsFlowAndASecondBackSucceeds) {
    failCommits = 1;
    auto page = open(threeSteps());
    ASSERT_TRUE(page->insertSegment(id(2), false, false));
    const auto edited = page->flow();
    EXPECT_FALSE(run(page->close(false)).has_value());
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(page->isClosing());
    // One insertion into three steps gives 4 segments, and the failed commit must leave all 4 on
    // the page for the next attempt.
    EXPECT_EQ(page->flow()->segments().size(), edited->segments().size());
    const auto result = run(page->close(false));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->changed);
    EXPECT_EQ(commits, 2);
}

TEST_F(FlowEditorControllerTest, DiscardAsksFirstThenForgetsTheMediaBeforeItPutsTheDraftBack) {
    auto page = open(threeSteps());
    answer = false;
    EXPECT_FALSE(run(page->discardChanges()).has_value());
    // A refused question calls neither callback, so the page stays as it was and can be asked
    // again.
    EXPECT_TRUE(order.isEmpty());
    answer = true;
    const auto result = run(page->discardChanges());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (SolutionFlowEditorResult{.changed = true, .discarded = true}));
    EXPECT_EQ(order, (QStringList{QStringLiteral("exit"), QStringLiteral("discard")}));
}

TEST_F(FlowEditorControllerTest, NothingReachesTheDraftWhileThePageCloses) {
    auto page = open(threeSteps());
    holdCommit = std::make_shared<platform::async::Completion>();
    auto closing = page->close(false);
    EXPECT_TRUE(page->isClosing());
    // The held commit keeps the page closing, so this flow arrives in the middle of the close and
    // must not be reported.
    page->setFlow(threeSteps());
    EXPECT_TRUE(reported.empty());
    holdCommit->complete();
    EXPECT_TRUE(run(std::move(closing)).has_value());
}

TEST_F(FlowEditorControllerTest, TheSplitRatioIsTakenOnlyForAFiniteWholeAboveZero) {
    EXPECT_FALSE(splitRatio(100, std::nan("")));
    EXPECT_FALSE(splitRatio(100, 0));
    EXPECT_FALSE(splitRatio(100, -1));
    EXPECT_NEAR(*splitRatio(500, 1100), 500.0 / 1100.0, 1e-9);
    // The ratio is clamped to 0..1: 2000 / 1000 = 2 becomes 1, and -5 / 1000 becomes 0. Only an
    // unusable whole gives no value.
    EXPECT_EQ(*splitRatio(2000, 1000), 1.0);
    EXPECT_EQ(*splitRatio(-5, 1000), 0.0);
}

}  // namespace

namespace {

TEST_F(FlowEditorControllerTest, NothingRunsForAPageThatWentMidStepOrUnderItsDialog) {
    auto page = open(threeSteps());
    ASSERT_TRUE(page->insertSegment(id(2), false, false));
    page->undo();  // its finish waits two frames
    holdDialog = std::make_shared<platform::async::Completion>();
    auto deletion = page->deleteSegment(id(3));
    // Taken after the undo and the deletion request, so that only reports made once the page is
    // gone would raise the count.
    const auto reports = reported.size();
    page.reset();
    holdDialog->complete();
    // Five frames are more than the two the undo's finish waits for, so a callback that still
    // reached for the page would have run by now.
    pumpFrames(5);
    // The deletion must come to its end without its page, not stay suspended for good.
    EXPECT_TRUE(deletion.isReady());
    EXPECT_EQ(reported.size(), reports);
}

}  // namespace
