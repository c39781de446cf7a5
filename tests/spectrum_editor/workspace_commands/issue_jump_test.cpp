/*
 * Drives the jump from a reported issue to the place in the node tree that it points at. Most
 * tests store an IssueLocateTarget in the container's provider, run the pending action as a pane
 * would, then check which editor page opened and whether the target is still pending. The spectrum
 * has to be loaded before a target is set, and the target set before the action runs. The last two
 * tests bypass the provider and check a save after an edit and the lookup from a content id to its
 * problem slot.
 */
#include "workspace_fixture.h"

#include "platform/ui/dialog.h"
#include "spectrum_editor/session/issues/issue_jump.h"
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/staging/trash_branches.h"

#include <QTimer>

#include <chrono>

namespace {

using namespace workspace_testing;
using editor::IssueLocateTarget;
using testing_support::awaitTask;

class IssueJumpTest : public WorkspaceTest {
protected:
    void setTarget(IssueLocateTarget target) {
        container->read(editor::issueLocateTargetProvider.notifier())->set(std::move(target));
    }
    [[nodiscard]] std::optional<IssueLocateTarget> pending() const {
        return container->read(editor::issueLocateTargetProvider);
    }
    // The pane's run: true when it forgot the signature.
    bool runPendingAction() {
        // The callback writes to this local by reference, so the task has to finish inside
        // awaitTask before the method returns.
        bool forgotten = false;
        awaitTask(editor::applyPendingWorkspaceAction(page, *container, [&] { forgotten = true; }));
        return forgotten;
    }
    // Picks the first node with exactly one problem that has a content id, so the expected problem
    // index is 0. The loaded spectrum must hold such a node, because the tests use the result
    // directly.
    [[nodiscard]] NodePtr problemNode() const {
        for (const auto& node : state().snapshot().nodes())
            if (node->problems().size() == 1 && node->problems()[0]->contentId()) return node;
        return nullptr;
    }
    // Waits for the editor page, then closes it.
    void closeEditorWhenOpen() {
        // The test body is held in awaitTask while the editor page is open, so a timer has to
        // close it from the event loop. Start it before awaiting the action. As a child of page,
        // the timer goes away with it when no editor opens.
        auto* closer = new QTimer(page);
        QObject::connect(closer, &QTimer::timeout, closer, [this, closer] {
            if (editorPages.empty() || !editorPages.back()) return;
            platform::ui::closeModalOf(editorPages.back());
            // The timer is the sender of the signal being handled, so it is deleted later, not
            // inside its own slot.
            closer->deleteLater();
        });
        closer->start(10);
    }
};

TEST_F(IssueJumpTest, ASinglePaneOpensTheEditorAtTheTargetsProblem) {
    (void)openLoaded();
    const auto node = problemNode();
    setTarget({.spectrumId = kSpectrumId, .problemContentId = node->problems()[0]->contentId(),
               .fieldPath = QStringLiteral("solutionFlow.derivation")});
    // Read before the action runs and in microseconds, the scale of requestId, so an id drawn from
    // the clock during the run cannot be lower.
    const auto before = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    closeEditorWhenOpen();
    EXPECT_TRUE(runPendingAction());
    ASSERT_EQ(editorRoutes.size(), 1u);
    const auto& route = editorRoutes.front();
    EXPECT_EQ(route.args.node->id(), node->id());
    EXPECT_EQ(route.args.initialProblemIndex, 0);
    ASSERT_TRUE(route.issue);
    EXPECT_EQ(route.issue->problemIndex, 0);
    EXPECT_GE(route.issue->requestId, before);
    EXPECT_EQ(route.issue->flowFocus->fieldPath, QStringLiteral("solutionFlow.derivation"));
    EXPECT_FALSE(pending());
}

TEST_F(IssueJumpTest, TwoWidePanesLeaveTheTargetToTheEditorPane) {
    (void)openLoaded();
    awaitTask(container->read(editor::workspaceLayoutProvider.notifier())->setDual());
    window->resize(1200, 700);
    QCoreApplication::processEvents();
    const IssueLocateTarget target{.spectrumId = kSpectrumId, .nodeId = problemNode()->id()};
    setTarget(target);
    // The pane forgets its signature although it opens nothing; the target itself stays for the
    // other pane.
    EXPECT_TRUE(runPendingAction());
    EXPECT_TRUE(editorRoutes.empty());
    EXPECT_EQ(pending(), target);
}

TEST_F(IssueJumpTest, TheMindMapsHalfOfAWideDualWindowLeavesTheTargetToTheEditorPane) {
    (void)openLoaded();
    awaitTask(container->read(editor::workspaceLayoutProvider.notifier())->setDual());
    window->resize(1200, 700);
    // The split's left pane: narrower than a wide window by itself.
    auto* leftPane = new QWidget(page);
    // The action receives this 600-pixel widget while the window is 1200 wide, so the target stays
    // pending only if the whole window's width counts.
    leftPane->setGeometry(0, 0, 600, 700);
    window->show();
    QCoreApplication::processEvents();
    const IssueLocateTarget target{.spectrumId = kSpectrumId, .nodeId = problemNode()->id()};
    setTarget(target);
    // No page is expected here. The timer keeps an editor opened by mistake from blocking the
    // await, so the checks below can report it.
    closeEditorWhenOpen();
    awaitTask(editor::applyPendingWorkspaceAction(leftPane, *container, {}));
    EXPECT_TRUE(editorRoutes.empty());
    EXPECT_EQ(pending(), target);
}

TEST_F(IssueJumpTest, TargetsThatCannotOpenAreClearedOrKept) {
    (void)openLoaded();
    // Another spectrum's target stays pending.
    const IssueLocateTarget foreign{.spectrumId = kSpectrumId + 1, .nodeId = problemNode()->id()};
    // The node id exists in the loaded spectrum, so the spectrum id alone has to hold this target
    // back.
    setTarget(foreign);
    runPendingAction();
    EXPECT_EQ(pending(), foreign);
    // No node target: cleared without a word.
    setTarget({.spectrumId = kSpectrumId});
    runPendingAction();
    EXPECT_FALSE(pending());
    EXPECT_EQ(toastCount(), 0);
    // A node that is gone: the toast, then cleared.
    setTarget({.spectrumId = kSpectrumId, .nodeId = protocol::Uuid::v4()});
    runPendingAction();
    EXPECT_EQ(lastToast(), std::make_pair(QStringLiteral("未找到违规位置所在节点"),
                                          QStringLiteral("该违规位置可能已被删除，或当前题谱版本尚未同步到最新状态。")));
    EXPECT_FALSE(pending());
    EXPECT_TRUE(editorRoutes.empty());
}

TEST_F(IssueJumpTest, ASaveForANodeRemovedMeanwhileToasts) {
    (void)openLoaded();
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    (void)editor::moveBranchToTrash(*notifier(), newton, parentOf(newton));
    // Taken after the branch went to the trash, so the comparison at the end shows only whether
    // the save replaced the snapshot.
    const auto before = state().snapshotPtr();
    awaitTask(editor::saveAfterIssueEdit(*container, {.node = newton}, page));
    EXPECT_EQ(lastToast().first, QStringLiteral("无法保存该节点"));
    EXPECT_EQ(state().snapshotPtr(), before);
}

TEST_F(IssueJumpTest, TheLocationOfAContentIsItsProblemSlot) {
    const auto loaded = openLoaded();
    const auto node = problemNode();
    const auto slot = editor::issueLocationFor(loaded, *node->problems()[0]->contentId());
    // The slot pairs the node with the problem's index inside it; an unknown content id gives an
    // empty result.
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->first->id(), node->id());
    EXPECT_EQ(slot->second, 0);
    EXPECT_FALSE(editor::issueLocationFor(loaded, protocol::Uuid::v4()));
}

}  // namespace
