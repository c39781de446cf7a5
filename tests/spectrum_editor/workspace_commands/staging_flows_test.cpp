/*
 * Drives deletion, staging, trash and permanent deletion the way the workspace does: a target is
 * selected, a command runs, and the recorded sheet or page is answered by the test. Requests reach
 * the tests through the lists that the fixture's view slots fill, and results are read from the
 * session state, the staging ids and the last toast. Several flows depend on being synced, so
 * syncNow() stands between a deletion and the step that needs a synced state. Nodes are values of
 * one moment, so a test looks a node up again after an edit that changed it.
 */
#include "workspace_fixture.h"

#include "app/dialogs/page_context.h"
#include "app/palette/command_registry.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/deletion/branch_delete.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/staging/node_save_as.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/staging/permanent_delete.h"
#include "spectrum_editor/session/staging/trash_branches.h"

#include <algorithm>

namespace {

using namespace workspace_testing;
using protocol::Uuid;
using testing_support::awaitTask;

class StagingFlowsTest : public WorkspaceTest {
protected:
    // Waits until the command has ended. That suits commands that do not wait for a page; the
    // copy-after-editing tests start the command themselves and keep its task, since it ends only
    // after the editor has been answered.
    void runCommand(const char* id) {
        awaitTask(app::palette::runWorkspaceCommand(QString::fromLatin1(id), commandContext()));
    }
    // Deletes the target through "node.delete" and the sheet's "移除节点".
    void deleteThroughTheSheet(const NodePtr& node, bool backupToTrash) {
        auto options = container->read(editor::branchDeleteProvider.notifier());
        // The subscription is held until the helper returns, so the options have a listener from
        // before the choice is set until the sheet has closed.
        auto keep = container->listen(editor::branchDeleteProvider, [](const auto&) {});
        backupToTrash ? options->setBackupToTrash(true) : options->setReferenceToPasteBoard(true);
        // The command takes its node from the context menu target and not from an argument, so the
        // target must be set before it runs.
        selectTarget(node, parentOf(node));
        // The lists grow over the whole test, so a second call must wait for one more view and not
        // for the first one.
        const auto before = deleteSheets.size();
        runCommand("node.delete");
        // Waits for the view and not for the request, because the request is recorded before the
        // sheet builds its view. Once the view is there, the last entries of both lists belong to
        // the same sheet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return deleteSheetViews.size() > before; }, 2000));
        awaitTask(deleteSheets.back().onRemove(deleteSheetViews.back()));
        // The sheet must be gone before the test goes on, or the next command would start
        // underneath an open modal.
        ASSERT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 0; }, 2000));
    }
    // Syncs through the save service with the page as its context and then requires a synced
    // state, so a refused sync shows up here and not in a later step.
    void syncNow() {
        awaitTask(container->read(editor::mindmapSaveServiceProvider.notifier())
                      ->sync(false, std::make_shared<app::dialogs::WidgetPageContext>(page)));
        ASSERT_TRUE(state().isSynced());
    }
    // Asks for membership alone; tests that care about order or repeats compare stagingIds() as a
    // whole.
    [[nodiscard]] bool staged(const Uuid& id) const {
        const auto ids = stagingIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // Keeps the order of the removed nodes, which the tests compare.
    [[nodiscard]] std::vector<Uuid> trash() const { return state().snapshot().removedNodes().vector(); }
};

TEST_F(StagingFlowsTest, ABranchIsDeletedIntoTheStagingLibraryAndIntoTheTrash) {
    (void)openLoaded();
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    // With false the sheet's choice is the staging library: the section loses its parent and is
    // staged, and the trash stays empty.
    deleteThroughTheSheet(newton, false);
    EXPECT_TRUE(deleteSheets.back().showTrashOption);
    EXPECT_EQ(stagingIds(), std::vector<Uuid>{newton->id()});
    EXPECT_TRUE(trash().empty());
    EXPECT_TRUE(state().mindMapIndex().parents(newton->id()).empty());
    EXPECT_TRUE(state().findNode(newton->id())) << "the branch stays in the node list";

    const auto circular = nodeTitled(QStringLiteral("圆周运动"));
    deleteThroughTheSheet(circular, true);
    const auto removed = trash();
    // The 12 entries are the section itself, which comes first, and its 11 children in their own
    // order.
    ASSERT_EQ(removed.size(), 12u);
    EXPECT_EQ(removed.front(), circular->id());
    EXPECT_EQ(std::vector<Uuid>(removed.begin() + 1, removed.end()), circular->childrenIds());
    EXPECT_FALSE(staged(circular->id()));
    EXPECT_EQ(state().mindMapIndex().children(mechanics->id()).size(), 2u);

    // Each removal is one step back.
    notifier()->undo();
    // The undo takes back the latest removal alone: the trash empties and 力学 goes from 2 children
    // to 3, while the earlier removal still stands.
    EXPECT_TRUE(trash().empty());
    EXPECT_EQ(state().mindMapIndex().children(mechanics->id()).size(), 3u);
}

TEST_F(StagingFlowsTest, AStagedNodeIsRemovedAtOnceAndNeverGoesToTheTrash) {
    (void)openLoaded();
    const auto heat = nodeTitled(QStringLiteral("热学"));
    // A root has no parent, so the target is set with a null one.
    selectTarget(heat, nullptr);
    runCommand("node.pasteBoard.reference");
    // Chooses the trash on purpose, to show that the choice has no effect on a node that is
    // already staged.
    container->read(editor::branchDeleteProvider.notifier())->setBackupToTrash(true);
    awaitTask(editor::deleteBranchFlow(page, heat, nullptr, *container));
    // No sheet was asked for: the flow takes the node out of the root order directly and leaves
    // its staging entry in place.
    EXPECT_TRUE(deleteSheets.empty());
    const auto roots = state().snapshot().rootNodeOrder().vector();
    EXPECT_EQ(std::find(roots.begin(), roots.end(), heat->id()), roots.end());
    EXPECT_EQ(stagingIds(), std::vector<Uuid>{heat->id()});
    EXPECT_TRUE(trash().empty());
}

// A reference from problem content to a node blocks that node's deletion while the record is
// clean. With a dirty record alone, the flow goes on to the usual sheet.
TEST_F(StagingFlowsTest, OnlyAReferenceThatIsNotDirtyStopsADeletion) {
    (void)openLoaded();
    const auto holder = nodeTitled(QStringLiteral("牛顿运动定律 例1"));
    const auto child = models::ServerNode::create({.childrenIds = std::vector<Uuid>{},
                                                   .title = QStringLiteral("被引用的节点"),
                                                   .problems = std::vector<editor::ProblemPtr>{}});
    notifier()->insertChildAt(1, child, holder);
    // The reference starts at this content of the holder and points at the new child.
    const auto contentId = *holder->problems().front()->contentId();
    // Each record gets an id of its own, so two calls give two records that agree in both ends but
    // are not the same record.
    const auto reference = [&](bool dirty) {
        return models::ProblemContentNodeRef::create(
            {.id = Uuid::v4(), .refParentId = contentId, .refedNodeId = child->id(), .dirty = dirty});
    };
    // Replaces the whole list of references, so the later call with one dirty record also removes
    // the two clean ones.
    const auto setReferences = [&](std::vector<editor::ContentRefPtr> refs) {
        notifier()->applyStructureEdit([&](const editor::EditMindmapState&) -> std::optional<editor::StructureEdit> {
            return editor::StructureEdit{.problemContentNodeRefs = editor::SharedList<editor::ContentRefPtr>(refs)};
        });
    };
    // Two records of one reference are listed once.
    setReferences({reference(false), reference(false)});
    // Read again, because holder was taken before the insertion and does not list the new child.
    const auto parent = nodeTitled(QStringLiteral("牛顿运动定律 例1"));
    awaitTask(editor::deleteBranchFlow(page, child, parent, *container));
    ASSERT_EQ(blockingDialogs.size(), 1u);
    EXPECT_EQ(blockingDialogs[0].references.size(), 1u);
    EXPECT_EQ(blockingDialogs[0].spectrumId, kSpectrumId);
    EXPECT_TRUE(deleteSheets.empty());
    // The blocked deletion left the child under its parent.
    EXPECT_EQ(state().mindMapIndex().parents(child->id()).size(), 1u);

    setReferences({reference(true)});
    awaitTask(editor::deleteBranchFlow(page, child, nodeTitled(QStringLiteral("牛顿运动定律 例1")), *container));
    // Still 1 because the list counts over the whole test: the second attempt added no blocking
    // dialog and opened the sheet instead.
    EXPECT_EQ(blockingDialogs.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleteSheets.size() == 1; }, 2000));
}

TEST_F(StagingFlowsTest, AReferenceADirectCopyAndACopyAfterEditingGiveTheirToastsAndIds) {
    (void)openLoaded();
    const auto problem = nodeTitled(QStringLiteral("电场 例2"));
    // All three commands below act on this one target.
    selectTarget(problem, parentOf(problem));

    runCommand("node.pasteBoard.reference");
    EXPECT_EQ(lastToast(), std::pair(QStringLiteral("已加入暂存库"), QStringLiteral("已引用当前节点，后续修改会同步到原节点")));
    // The node is already staged as a reference, so this command adds no second entry and just
    // says so.
    runCommand("node.copyToClipboard");
    EXPECT_EQ(lastToast(), std::pair(QStringLiteral("节点已在暂存库中"), QStringLiteral("无需重复加入，可直接在暂存库中使用")));
    EXPECT_EQ(stagingIds(), std::vector<Uuid>{problem->id()});

    runCommand("node.pasteBoard.saveAsDirect");
    EXPECT_EQ(lastToast(), std::pair(QStringLiteral("副本已加入暂存库"), QStringLiteral("已复制为独立节点，后续修改不会影响原节点")));
    ASSERT_EQ(stagingIds().size(), 2u);
    // The copy comes after the reference in the library, so index 1 is the new node.
    const auto copy = state().findNode(stagingIds()[1]);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id(), problem->id());
    EXPECT_TRUE(copy->title().contains(QStringLiteral("(另存)")));
    const auto& copiedContent = copy->problems().front()->content();
    // Copied content has no server id yet and is known by a temporary one, so whatever belongs to
    // it must refer to that temporary id.
    EXPECT_FALSE(copiedContent->id());
    EXPECT_TRUE(copiedContent->tempId());
    const auto flows = state().snapshot().solutionFlows().vector();
    // A solution flow names its content as a string. For the copy this is the temporary id, for
    // the original the content id, so the two lookups use different keys.
    const auto copiedFlow = std::find_if(flows.begin(), flows.end(), [&](const editor::FlowPtr& flow) {
        return flow->scopeRefId() == *copiedContent->tempId();
    });
    ASSERT_NE(copiedFlow, flows.end());
    const auto originalFlow = std::find_if(flows.begin(), flows.end(), [&](const editor::FlowPtr& flow) {
        return flow->scopeRefId() == problem->problems().front()->contentId()->toString();
    });
    ASSERT_NE(originalFlow, flows.end());
    // The flow was duplicated under a new id and not moved, since the original's flow is still
    // found.
    EXPECT_NE((*copiedFlow)->id(), (*originalFlow)->id());
    EXPECT_EQ(state().findNode(problem->id())->title(), problem->title());
}

TEST_F(StagingFlowsTest, ACopyAfterEditingTakesTheEditOnlyIntoTheCopy) {
    (void)openLoaded();
    const auto problem = nodeTitled(QStringLiteral("磁场 例3"));
    selectTarget(problem, parentOf(problem));
    // The task is kept and not awaited, because the command waits for the editor page, which this
    // test answers itself.
    auto flow = app::palette::runWorkspaceCommand(QStringLiteral("node.pasteBoard.saveAsAfterEdit"), commandContext());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorRoutes.size() == 1; }, 2000));
    EXPECT_FALSE(editorRoutes[0].flag);
    EXPECT_EQ(editorRoutes[0].args.node->id(), problem->id());
    // Plays the part of the editor page and hands back a copy of the node with another title.
    awaitTask(editorRoutes[0].onCommit(
        {.node = problem->copyWith({.title = QStringLiteral("磁场 例3（编辑后）")}), .solutionFlows = {}}));
    // Awaited after the commit; in the other order the command would wait for an edit that never
    // comes.
    awaitTask(std::move(flow));
    EXPECT_EQ(lastToast(),
              std::pair(QStringLiteral("编辑后的副本已加入暂存库"), QStringLiteral("已保存本次编辑，并作为独立节点加入暂存库")));
    ASSERT_EQ(stagingIds().size(), 1u);
    EXPECT_EQ(state().findNode(stagingIds()[0])->title(), QStringLiteral("磁场 例3（编辑后）"));
    EXPECT_EQ(state().findNode(problem->id())->title(), QStringLiteral("磁场 例3"));
    // With the workspace view still there, the flow closes the editor page by itself, unlike in
    // the next test.
    EXPECT_EQ(openModalCount(), 0);
}

TEST_F(StagingFlowsTest, AViewGoneWhileTheEditorWaitsGetsNoToastAndNoNavigation) {
    (void)openLoaded();
    const auto problem = nodeTitled(QStringLiteral("动量守恒 例1"));
    selectTarget(problem, parentOf(problem));
    auto flow = app::palette::runWorkspaceCommand(QStringLiteral("node.pasteBoard.saveAsAfterEdit"), commandContext());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorRoutes.size() == 1; }, 2000));
    // Compared as a difference, so toasts from before the view went away do not count.
    const int toastsBefore = toastCount();
    // The workspace view that ran the command goes away meanwhile.
    host->setChild(new QWidget);
    // Replacing the host's child destroys the old page at once, and the fixture's pointer to it
    // turns null.
    ASSERT_TRUE(page.isNull());
    awaitTask(editorRoutes[0].onCommit({.node = problem->copyWith({.title = QStringLiteral("动量守恒 例1（编辑后）")})}));
    // Nothing closes the page for a view that is gone; its own back does.
    ASSERT_TRUE(editorPages[0]);
    (void)platform::ui::closeModalOf(editorPages[0]);
    // The command ends only after the editor page has closed, so the page is closed by hand before
    // this wait.
    awaitTask(std::move(flow));
    EXPECT_EQ(toastCount(), toastsBefore);
    EXPECT_EQ(stagingIds().size(), 1u) << "the copy is made; only the view's reactions are skipped";
}

TEST_F(StagingFlowsTest, ACopyWhoseContentTheServerLeavesOutStagesNothing) {
    (void)openLoaded();
    const auto problem = nodeTitled(QStringLiteral("恒定电流 例4"));
    const auto stored = problem->problems().front();
    // Known to the structure only by its content id.
    notifier()->upsertNode(problem->copyWith({.problems = std::vector{stored->copyWith({.content = nullptr})}}),
                           std::nullopt);
    // Together with the missing embedded content this leaves nowhere to take the content from: the
    // structure has just the id, and the server leaves that id out of its answer.
    model->withholdOwnedContent(stored->contentId()->toString());
    // The failure comes back as a value in the result and not as an exception. Showing it is a
    // separate step, done by the report call below.
    const auto result = awaitTask(editor::nodeSaveAs(*container, state().findNode(problem->id()), {}, true));
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(*result.failure, editor::PasteBoardSaveAsFailureKind::remoteContentMissing);
    editor::reportPasteBoardSaveAs(false, result, page);
    EXPECT_EQ(lastToast(), std::pair(QStringLiteral("无法另存为副本"), QStringLiteral("未能加载完整题目内容，请稍后重试")));
    EXPECT_TRUE(stagingIds().empty());
    // One call in the whole test, so the incomplete answer did not lead to another attempt.
    EXPECT_EQ(callsTo("problem", "getOwnedProblemContents"), 1u);
}

// Restoring from the trash needs a synced state. The same action is tried before and after a sync
// to show both outcomes.
TEST_F(StagingFlowsTest, ATrashBranchIsRestoredIntoTheStagingLibraryOnlyWhenSynced) {
    (void)openLoaded();
    const auto circular = nodeTitled(QStringLiteral("圆周运动"));
    deleteThroughTheSheet(circular, true);
    // Not synchronised: the warning instead.
    awaitTask(editor::restoreTrashBranchAction(*container, circular, page));
    EXPECT_EQ(syncRequiredDialogs, 1);
    // The refused restore took nothing out of the trash.
    EXPECT_EQ(trash().size(), 12u);

    syncNow();
    const auto branches = editor::trashBranches(state());
    // All 12 removed nodes form one branch, because the 11 children hang under a section that was
    // removed as well.
    ASSERT_EQ(branches.size(), 1u);
    EXPECT_EQ(branches[0].nodes.size(), 12u);
    // A node inside the branch restores the whole branch; only the top is staged.
    const auto inner = state().findNode(circular->childrenIds()[3]);
    awaitTask(editor::restoreTrashBranchAction(*container, inner, page));
    EXPECT_TRUE(trash().empty());
    EXPECT_EQ(stagingIds(), std::vector<Uuid>{inner->id()});
    // Unchanged since the first attempt, so no further warning came after the sync.
    EXPECT_EQ(syncRequiredDialogs, 1);
}

TEST_F(StagingFlowsTest, APermanentDeleteSendsItsArgumentsResetsTheStateAndALaterSyncSucceeds) {
    (void)openLoaded();
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    // Staging the section first detaches it from the tree, so that the library is the one place
    // that still has it, as the check below requires.
    deleteThroughTheSheet(newton, false);
    syncNow();
    ASSERT_TRUE(editor::isOnlyInPasteBoard(state(), newton->id()));
    // Taken after the sync, so a higher version at the end comes from the permanent deletion.
    const auto versionBefore = state().spectrum()->spectrumVersion();

    awaitTask(editor::removeFromPasteBoardAction(*container, newton->id(), state().findNode(newton->id()), true, page));
    ASSERT_EQ(deleteConfirmations.size(), 1u);
    EXPECT_EQ(deleteConfirmations[0].source, editor::PermanentDeleteSource::stagingLibrary);
    // Looks at the request itself, since wrong arguments could still leave a local state that
    // seems right.
    const auto calls = server.requestsTo(QStringLiteral("node"), QStringLiteral("deleteNodeForever"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args["editSpectrumId"], 5001);
    // The ids go out as a JSON array of strings, even for a single node.
    EXPECT_EQ(calls[0].args["nodeIds"], platform::json::Json::array({newton->id().toUtf8()}));
    EXPECT_EQ(calls[0].args["editorSessionId"], kSessionId.toStdString());
    EXPECT_FALSE(state().findNode(newton->id()));
    EXPECT_TRUE(stagingIds().empty());
    EXPECT_TRUE(state().isSynced());
    // The history starts again with one entry, so there is no step back to a state that still has
    // the deleted node.
    EXPECT_EQ(state().historyLength(), 1);
    EXPECT_GT(state().spectrum()->spectrumVersion(), versionBefore);

    // The reset took the server's version: the next sync is not stale.
    const auto problem = nodeTitled(QStringLiteral("圆周运动 例1"));
    // Makes a new local change so that the next sync has something to send.
    notifier()->upsertNode(problem->copyWith({.title = QStringLiteral("圆周运动 例1（改）")}), std::nullopt);
    syncNow();
    EXPECT_EQ(lastToast().first, QStringLiteral("同步成功"));
}

TEST_F(StagingFlowsTest, APermanentDeleteAfterASyncRefusedForTheBalanceSendsNothingAndKeepsTheEdits) {
    // Set before the spectrum is opened, so the sync that the deletion needs first is refused.
    model->setBalance(kAuthor, 0, 100);
    (void)openLoaded();
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    deleteThroughTheSheet(newton, false);
    // The unsynced removal is the starting point here: the permanent deletion has to sync before
    // it may send its own request.
    ASSERT_FALSE(state().isSynced());
    awaitTask(editor::deleteNodeForever(*container, newton->id(), page));
    EXPECT_EQ(callsTo("node", "deleteNodeForever"), 0u);
    EXPECT_EQ(lastToast().first, QString::fromUtf16(editor::kSyncFirstText));
    EXPECT_TRUE(state().findNode(newton->id()));
    EXPECT_EQ(stagingIds(), std::vector<Uuid>{newton->id()});
    // The earlier removal from the tree is kept along with the staging entry, so no edit was
    // rolled back.
    EXPECT_TRUE(state().mindMapIndex().parents(newton->id()).empty());
}

TEST_F(StagingFlowsTest, AFailingPermanentDeleteToastsAndChangesNothing) {
    (void)openLoaded();
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    deleteThroughTheSheet(newton, false);
    syncNow();
    // Copies the state as it is after the sync; both failures below must leave the same snapshot
    // object in place.
    const auto before = state();
    model->failDeleteForever(QStringLiteral("数据库繁忙"));
    // A failure is reported twice: a toast for the user and an exception for the caller, so the
    // toast is checked after the throw.
    EXPECT_ANY_THROW(awaitTask(editor::deleteNodeForever(*container, newton->id(), page)));
    EXPECT_TRUE(lastToast().first.startsWith(QStringLiteral("删除失败: ")));
    // The server's own message follows the fixed prefix in the title.
    EXPECT_TRUE(lastToast().first.contains(QStringLiteral("数据库繁忙")));
    EXPECT_EQ(state().snapshotPtr(), before.snapshotPtr());
    EXPECT_EQ(stagingIds(), std::vector<Uuid>{newton->id()});

    // An answer without a spectrum changes nothing either.
    const auto empty = models::EditSpectrum::create({.displayOrder = 0,
                                                     .pastedNodes = std::vector<Uuid>{},
                                                     .removedNodes = std::vector<Uuid>{},
                                                     .problemContentNodeRef = std::vector<editor::ContentRefPtr>{},
                                                     .removedProblemContentIds = std::vector<Uuid>{},
                                                     .violationMarkers = std::vector<editor::MarkerPtr>{},
                                                     .ownerId = Uuid::parse(kAuthor)});
    // False tells the caller that nothing was taken over from the answer.
    EXPECT_FALSE(editor::applyReturnedEditSpectrum(*notifier(), empty));
    EXPECT_EQ(state().snapshotPtr(), before.snapshotPtr());
}

TEST_F(StagingFlowsTest, TrashBranchesGroupRemovedNodesUnderTheirRemovedParents) {
    (void)openLoaded();
    const auto section = nodeTitled(QStringLiteral("电场"));
    const auto child = state().findNode(section->childrenIds()[0]);
    const auto loose = nodeTitled(QStringLiteral("磁场 例1"));
    // Writes the trash list alone and leaves the tree as it is, so the section still names its
    // child. The child is listed before its parent on purpose.
    notifier()->applyStructureEdit([&](const editor::EditMindmapState&) -> std::optional<editor::StructureEdit> {
        return editor::StructureEdit{
            .removedNodes = editor::SharedList<Uuid>(std::vector{child->id(), section->id(), loose->id()})};
    });
    const auto branches = editor::trashBranches(state());
    // Three ids give two branches: the child joins the section because its parent is in the trash
    // too, while the loose node has no removed parent and stands alone.
    ASSERT_EQ(branches.size(), 2u);
    // The section heads the first branch although its child came first in the list, so the top is
    // found by parentage and not by position.
    EXPECT_EQ(branches[0].top->id(), section->id());
    ASSERT_EQ(branches[0].nodes.size(), 2u);
    EXPECT_EQ(branches[0].nodes[1]->id(), child->id());
    EXPECT_EQ(branches[1].top->id(), loose->id());
    // Untrashing the section takes its removed child along and leaves the other.
    EXPECT_TRUE(editor::removeBranchFromTrash(*notifier(), section));
    EXPECT_EQ(trash(), std::vector<Uuid>{loose->id()});
    // The section is no longer in the trash, so a second call finds nothing to remove and answers
    // false.
    EXPECT_FALSE(editor::removeBranchFromTrash(*notifier(), section));
}

}  // namespace

namespace {

// A removal takes one id out and keeps the others' order, repeats having
// gone at the first write; an id not staged changes nothing.
TEST_F(StagingFlowsTest, ARemovalFromTheStagingLibraryKeepsTheOthersInTheirOrder) {
    (void)openLoaded();
    // Turns titles into ids in the order given and keeps repeats, so a call can describe both the
    // written list and the expected one.
    const auto ids = [&](std::initializer_list<const char*> titles) {
        std::vector<Uuid> out;
        for (const auto* title : titles) out.push_back(nodeTitled(QString::fromUtf8(title))->id());
        return out;
    };
    container->read(editor::pasteBoardProvider.notifier())
        ->replaceFromEditSpectrum(ids({"热学", "力学", "热学", "牛顿运动定律", "力学"}));
    // Five entries become three: the second 热学 and the second 力学 are dropped, and each id stays
    // where it first appeared.
    EXPECT_EQ(stagingIds(), ids({"热学", "力学", "牛顿运动定律"}));
    editor::removeFromPasteBoard(*container, nodeTitled(QStringLiteral("力学"))->id());
    EXPECT_EQ(stagingIds(), ids({"热学", "牛顿运动定律"}));
    // The same id once more, now no longer staged, so the list must stay as it is.
    editor::removeFromPasteBoard(*container, nodeTitled(QStringLiteral("力学"))->id());
    EXPECT_EQ(stagingIds(), ids({"热学", "牛顿运动定律"}));
    editor::removeFromPasteBoard(*container, nodeTitled(QStringLiteral("热学"))->id());
    EXPECT_EQ(stagingIds(), ids({"牛顿运动定律"}));
}

}  // namespace
