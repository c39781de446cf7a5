/*
 * Exercises the commands that place, add, edit and trash nodes, from the request they raise to the
 * resulting tree. Sheets and editor pages are recorded by the fixture, and the tests play the user
 * by calling the recorded callbacks and closing the modals. Root order, staging library, trash and
 * parent index all belong to one shared state, so a single action is often checked in several of
 * them. Nodes held in locals are earlier versions and have to be looked up again after a change.
 */
#include "workspace_fixture.h"

#include "app/palette/command_registry.h"
#include "app/dialogs/page_context.h"
#include "content/embeds/content_focus_target_provider.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/scripted_flow_logic.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/placement/node_placement_flows.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/staging/trash_branches.h"

namespace {

using namespace workspace_testing;
using protocol::Uuid;
using testing_support::awaitTask;

class PlacementActionsTest : public WorkspaceTest {
protected:
    // Returns a copy, so a result taken earlier does not follow later changes.
    [[nodiscard]] std::vector<Uuid> roots() const { return state().snapshot().rootNodeOrder().vector(); }
    // Builds a node that is not yet in the tree, with empty child and problem lists instead of
    // unset ones.
    [[nodiscard]] static NodePtr newNode(const QString& title) {
        return models::ServerNode::create(
            {.childrenIds = std::vector<Uuid>{}, .title = title, .problems = std::vector<editor::ProblemPtr>{}});
    }
};

TEST_F(PlacementActionsTest, RefusedPlacementsNameTheirReasonAndPositionsAreClamped) {
    (void)openLoaded();
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    struct Case {
        NodePtr parent;
        NodePtr node;
        const char16_t* message;
    };
    // The cases differ only in the pair of nodes: a node under itself; mechanics under its own
    // descendant newton, which would close a cycle; and newton under mechanics, where it already
    // is a child. The last two share one message.
    for (const auto& refused : {Case{mechanics, mechanics, u"不可以让节点指向自身"},
                                Case{newton, mechanics, u"存在循环引用或重复子节点"},
                                Case{mechanics, newton, u"存在循环引用或重复子节点"}}) {
        EXPECT_FALSE(editor::placeExistingNode(*container, refused.parent, refused.node, page, 1));
        EXPECT_EQ(lastToast(), std::pair(QStringLiteral("非法操作"), QString::fromUtf16(refused.message)));
    }
    // A staged node placed among the roots at 0 goes first and leaves the staging library.
    const auto staged = newNode(QStringLiteral("暂存的节点"));
    editor::addNewNodeToPasteBoard(*container, staged, std::nullopt);
    ASSERT_EQ(stagingIds(), std::vector<Uuid>{staged->id()});
    // A null parent stands for the root level.
    EXPECT_TRUE(editor::placeExistingNode(*container, nullptr, staged, page, 0));
    EXPECT_EQ(roots().front(), staged->id());
    EXPECT_TRUE(stagingIds().empty());
    // Under a parent beyond the end: last child; the root order loses it.
    EXPECT_TRUE(editor::placeExistingNode(*container, mechanics, staged, page, 99));
    EXPECT_EQ(state().findNode(mechanics->id())->childrenIds().back(), staged->id());
    // Kept in a local because each call of roots() returns a new vector, and both iterators must
    // come from the same one.
    const auto order = roots();
    EXPECT_EQ(std::find(order.begin(), order.end(), staged->id()), order.end());
}

TEST_F(PlacementActionsTest, TheAddSheetsOfferTheirPositionsAndANewParentTakesTheRootsPlace) {
    (void)openLoaded();
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    selectTarget(mechanics, nullptr);
    auto sheet = app::palette::runWorkspaceCommand(QStringLiteral("node.addChild"), commandContext());
    // The command's task lasts as long as its sheet, so the test waits for the recorded request
    // and awaits the task only after closing the sheet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return addNodeSheets.size() == 1; }, 2000));
    EXPECT_EQ(addNodeSheets[0].positionCount, 5);
    EXPECT_TRUE(addNodeSheets[0].onExistingNode);
    const auto child = newNode(QStringLiteral("新的小节"));
    // Position 5 is the last of the five offered, so the child must end up at the back.
    awaitTask(addNodeSheets[0].onNewNode(child, 5));
    EXPECT_EQ(state().findNode(mechanics->id())->childrenIds().back(), child->id());
    host->topModal()->close();
    awaitTask(std::move(sheet));

    const auto heat = nodeTitled(QStringLiteral("热学"));
    selectTarget(heat, nullptr);
    auto parentSheet = app::palette::runWorkspaceCommand(QStringLiteral("node.addParent"), commandContext());
    ASSERT_TRUE(QTest::qWaitFor([&] { return addNodeSheets.size() == 2; }, 2000));
    const auto& request = addNodeSheets[1];
    EXPECT_EQ(request.routeName, QStringLiteral("AddParentNodeBottomSheet"));
    EXPECT_EQ(request.positionCount, 1);
    // The empty callback means that only a new node can become the parent, while the child sheet
    // above also accepts an existing one.
    EXPECT_FALSE(request.onExistingNode);
    EXPECT_EQ(request.initialChild->id(), heat->id());
    EXPECT_EQ(host->topModal()->content()->objectName(), QStringLiteral("AddParentNodeBottomSheet"));
    const auto parent = newNode(QStringLiteral("物理总览"));
    awaitTask(request.onNewNode(parent, 1));
    host->topModal()->close();
    awaitTask(std::move(parentSheet));
    // The new parent stands in the root order and heat hangs below it as its only child, so the
    // number of roots does not grow.
    EXPECT_EQ(roots()[2], parent->id());
    EXPECT_EQ(state().findNode(parent->id())->childrenIds(), std::vector<Uuid>{heat->id()});

    // Unlike the two commands above, this one is awaited before its sheet is looked at, so its
    // task must end without the sheet being closed.
    awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("mindmap.addRootNode"), commandContext()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return addNodeSheets.size() == 3; }, 2000));
    EXPECT_EQ(addNodeSheets[2].routeName, QStringLiteral("AddRootNodeBottomSheet"));
    // Three roots leave four places for a new one: before the first, in the two gaps, and after
    // the last.
    EXPECT_EQ(addNodeSheets[2].positionCount, 4);
}

TEST_F(PlacementActionsTest, ACommitKeepsChildrenAddedMeanwhileAndANodeInTheTrashIsNotWrittenBack) {
    (void)openLoaded();
    const auto section = nodeTitled(QStringLiteral("电场"));
    // The edit command takes its node from the context menu target, so the target is set first.
    editor::setContextMenuTarget(*container, section, parentOf(section));
    auto open = app::palette::runWorkspaceCommand(QStringLiteral("node.edit"), commandContext());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorRoutes.size() == 1; }, 2000));
    // A child added while the page is open survives the commit.
    const auto added = newNode(QStringLiteral("页面打开时加的"));
    // Positions count from 1 here, so the child goes to the front. The local section keeps its old
    // child list.
    notifier()->insertChildAt(1, added, section);
    bool cleared = false;
    // The committed copy comes from the section read before the insertion and lacks the new child.
    // The commit therefore has to take the stored children, not those of the copy, or the child
    // would be lost.
    awaitTask(editorRoutes[0].onCommit({.node = section->copyWith({.title = QStringLiteral("电场（改）")}),
                                        .clearSeed = [&cleared] { cleared = true; }}));
    const auto committed = state().findNode(section->id());
    EXPECT_EQ(committed->title(), QStringLiteral("电场（改）"));
    EXPECT_EQ(committed->childrenIds().front(), added->id());
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(state().isSavedLocally());
    (void)platform::ui::closeModalOf(editorPages[0]);
    awaitTask(std::move(open));

    // A to-do jump opens the node with the content focus set; the node then
    // goes to the trash and its save is refused.
    const auto problem = nodeTitled(QStringLiteral("电场 例1"));
    // Held without awaiting, since the jump lasts until its editor page is closed further down.
    auto jump = editor::jumpToTodo(page, *container,
                                   {.node = problem,
                                    .problemContentId = problem->problems().front()->contentId(),
                                    .sourceKind = editor::TodoSourceKind::problemContent,
                                    .problemIndex = 0,
                                    .embedId = QStringLiteral("todo-1")},
                                   {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorRoutes.size() == 2; }, 2000));
    const auto focus = container->read(content::embeds::contentFocusTargetProvider);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->nodeId, problem->id().toString());
    EXPECT_EQ(focus->embedId, QStringLiteral("todo-1"));
    // The outcome matters: if the node had stayed in the tree, the commit below would be an
    // ordinary save and not a refused one.
    EXPECT_EQ(editor::moveBranchToTrash(*notifier(), problem, parentOf(problem)), editor::TrashMoveOutcome::moved);
    awaitTask(editorRoutes[1].onCommit({.node = problem->copyWith({.title = QStringLiteral("不该写回")})}));
    EXPECT_EQ(lastToast(), std::pair(QString::fromUtf16(editor::kNodeSaveFailedTitle),
                                     QString::fromUtf16(editor::kNodeSaveFailedText)));
    // A trashed node can still be found by its id, which is how the test sees that the old title
    // was kept.
    EXPECT_EQ(state().findNode(problem->id())->title(), problem->title());
    (void)platform::ui::closeModalOf(editorPages[1]);
    awaitTask(std::move(jump));

    // A flow's to-do clears the focus.
    auto flowJump = editor::jumpToTodo(page, *container,
                                       {.node = section, .sourceKind = editor::TodoSourceKind::flowDerivation}, {});
    // Read before any wait. A QCoro task runs at once up to its first suspension, so the focus
    // must already be cleared by then.
    EXPECT_FALSE(container->read(content::embeds::contentFocusTargetProvider));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorRoutes.size() == 3; }, 2000));
    (void)platform::ui::closeModalOf(editorPages[2]);
    awaitTask(std::move(flowJump));
}

TEST_F(PlacementActionsTest, InTheErrataModeACommitOnlyClearsTheUnsavedMark) {
    // Switched on before loading, so the whole session runs in this mode.
    useErrataCapabilities();
    (void)openLoaded();
    const auto section = nodeTitled(QStringLiteral("磁场"));
    // Taken after loading, so a difference at the end could come only from the commit.
    const auto cachedBefore = cacheBytes();
    awaitTask(editor::saveNodeEditSession(*container, section->copyWith({.title = QStringLiteral("磁场（勘误）")}), {}));
    EXPECT_EQ(state().findNode(section->id())->title(), QStringLiteral("磁场（勘误）"));
    // The mark is gone although the cache bytes stay the same: the new title lives in the
    // in-memory state alone.
    EXPECT_FALSE(state().hasUnsavedChanges());
    EXPECT_EQ(cacheBytes(), cachedBefore);
}

TEST_F(PlacementActionsTest, AFlowWithAMustFixItemStopsTheCommitWithItsToast) {
    (void)openLoaded();
    // Has to be a named local, because the replaced logic must still be in force when the save
    // validates its flows.
    const editor::testing::ScopedFlowLogic flows;
    // Reports a must-fix item for whatever flow it is given. It points at the first segment, so
    // the flow must have at least one.
    flows.logic->validate = [](const editor::FlowPtr& flow, const auto&, bool) {
        editor::SolutionFlowCheckReport report;
        report.mustFix.push_back({.segmentId = flow->segments().front()->id(),
                                  .propositionId = Uuid::v4(),
                                  .message = QStringLiteral("第1步引用了未引入的线索")});
        return report;
    };
    const auto problem = nodeTitled(QStringLiteral("电磁感应 例2"));
    const auto contentId = problem->problems().front()->contentId()->toString();
    std::vector<editor::FlowPtr> own;
    // A flow belongs to a problem when its scope reference equals the problem's content id in text
    // form. Exactly one is expected, so the save has a single flow to report on.
    for (const auto& flow : state().snapshot().solutionFlows())
        if (flow->scopeRefId() == contentId) own.push_back(flow);
    ASSERT_EQ(own.size(), 1u);
    // Written as try and catch because the error's message is checked too; FAIL covers a save that
    // goes through.
    try {
        awaitTask(editor::saveNodeEditSession(*container, problem->copyWith({.title = QStringLiteral("不该保存")}), own,
                                              std::make_shared<app::dialogs::WidgetPageContext>(page)));
        FAIL() << "a must-fix flow should stop the commit";
    } catch (const platform::StateError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf16(editor::kFlowMustFixError));
    }
    // The toast's first part is the fixed lead text followed directly by the message from the
    // report.
    EXPECT_EQ(lastToast().first, QString::fromUtf16(editor::kFlowMustFixToast) + QStringLiteral("第1步引用了未引入的线索"));
    // The unchanged title shows that the flows are validated before the node is written.
    EXPECT_EQ(state().findNode(problem->id())->title(), problem->title());
}

TEST_F(PlacementActionsTest, TrashingARootKeepsTheOtherRootsEvenWhenTheyWereEdited) {
    (void)openLoaded();
    const auto heat = nodeTitled(QStringLiteral("热学"));
    // Edits one root before another is trashed, so that the root order has to survive a changed
    // node among those that stay.
    notifier()->upsertNode(heat->copyWith({.title = QStringLiteral("热学（改）")}), std::nullopt);
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    ASSERT_EQ(editor::moveBranchToTrash(*notifier(), mechanics, nullptr), editor::TrashMoveOutcome::moved);
    const auto order = roots();
    // Three roots were loaded and one was trashed, which leaves two.
    EXPECT_EQ(order.size(), 2u);
    EXPECT_NE(std::find(order.begin(), order.end(), heat->id()), order.end());
    EXPECT_EQ(std::find(order.begin(), order.end(), mechanics->id()), order.end());
    EXPECT_EQ(state().snapshot().removedNodes().vector().front(), mechanics->id());
}

TEST_F(PlacementActionsTest, AMultiParentNodeOnlyLosesTheLinkActedOn) {
    (void)openLoaded();
    const auto problem = nodeTitled(QStringLiteral("磁场 例1"));
    const auto first = parentOf(problem);
    const auto other = nodeTitled(QStringLiteral("电场"));
    // Gives the problem a second parent while the first link stays.
    ASSERT_TRUE(editor::placeExistingNode(*container, other, problem, page, 1));
    ASSERT_EQ(state().mindMapIndex().parents(problem->id()).size(), 2u);
    // The branch cannot go to the trash through one parent while another still refers to it; the
    // call reports this instead of moving anything.
    EXPECT_EQ(editor::moveBranchToTrash(*notifier(), problem, first), editor::TrashMoveOutcome::referencedElsewhere);
    // The parent chosen here decides which link the delete command cuts, so the first one must be
    // left at the end.
    selectTarget(problem, other);
    awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("node.delete"), commandContext()));
    // Waits for the sheet's view and not just its request, because onRemove is given that view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleteSheetViews.size() == 1; }, 2000));
    // Trashing is not offered for a node that has another parent.
    EXPECT_FALSE(deleteSheets[0].showTrashOption);
    awaitTask(deleteSheets[0].onRemove(deleteSheetViews[0]));
    const auto& parents = state().mindMapIndex().parents(problem->id());
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0]->id(), first->id());
    // Cutting one of two links does not count as removing the node, so the trash stays empty.
    EXPECT_TRUE(state().snapshot().removedNodes().empty());
}

}  // namespace
