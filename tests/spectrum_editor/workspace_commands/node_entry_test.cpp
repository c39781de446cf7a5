/*
 * Covers three ways into a node: tapping it in the map, creating it from the staging library's
 * sheet, and removing its staging row. View slots and the fixture's recorded requests stand in for
 * the real panels, so the tests call the captured callbacks themselves. Tasks that stay open with
 * a page or sheet are started first, then the page is awaited, closed, and only then is the task
 * awaited.
 */
#include "workspace_fixture.h"

#include "app/dialogs/page_context.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/staging/paste_board_entry.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/staging/permanent_delete.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"

#include <QLabel>

namespace {

using namespace workspace_testing;
using protocol::Uuid;
using testing_support::awaitTask;

class NodeEntryTest : public WorkspaceTest {};

TEST_F(NodeEntryTest, ATapOpensThePanelSheetWhenNarrowAndTheRightPaneWhenWide) {
    (void)openLoaded();
    std::vector<editor::NodePanelSheetRequest> panels;
    // The slot records the request and returns at once, so the tap's task does not wait for a
    // panel to close.
    editor::workspaceViewSlots().nodePanelSheet = [&panels](editor::NodePanelSheetRequest request) -> QCoro::Task<> {
        panels.push_back(request);
        co_return;
    };
    auto keepLayout = container->listen(editor::workspaceLayoutProvider, [](const auto&) {});
    auto keepSelection = container->listen(editor::workspaceSelectedNodeProvider, [](const auto&) {});
    const auto section = nodeTitled(QStringLiteral("电场"));
    const auto parent = parentOf(section);
    awaitTask(editor::onWorkspaceNodeTap(page, *container, section, parent));
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].routeName, QStringLiteral("nodeButtomSheet"));

    window->resize(1200, 700);
    QCoreApplication::processEvents();
    // Switches to the single layout first, so that the dual layout found after the tap must come
    // from the tap itself.
    awaitTask(container->read(editor::workspaceLayoutProvider.notifier())->toggleLayout());
    ASSERT_EQ(container->read(editor::workspaceLayoutProvider).layout, editor::WorkspaceLayout::single);
    awaitTask(editor::onWorkspaceNodeTap(page, *container, section, parent));
    // The count still stands at the one panel from the narrow tap.
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_EQ(container->read(editor::workspaceLayoutProvider).layout, editor::WorkspaceLayout::dual);
    EXPECT_EQ(container->read(editor::workspaceSelectedNodeProvider)->nodeId, section->id());
    EXPECT_EQ(container->read(editor::contextMenuTargetNodeProvider)->node, section);
}

TEST_F(NodeEntryTest, ANewNodeCreatedIntoTheStagingLibraryIsStagedOnSaveAndTheSheetCloses) {
    (void)openLoaded();
    // Becomes null when the label is destroyed, so it tells both when the builder has run and, at
    // the end, that the sheet's content is gone.
    QPointer<QWidget> sheetView;
    auto sheet = editor::showNamedBottomSheet(
        [&sheetView] {
            auto* view = new QLabel(QStringLiteral("新增节点到暂存库"));
            sheetView = view;
            return view;
        },
        page, editor::SheetSide::bottomToTop, QStringLiteral("PasteBoardAddNodeBottomSheet"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetView.isNull(); }, 2000));
    // Takes the sheet's view as its context, which is why the builder must have run first. The
    // task is kept, not awaited, because the editor page is still to be committed and closed.
    auto create = editor::createStagedNodeAndEdit(sheetView, *container, models::ServerNodeKind::section);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorRoutes.size() == 1; }, 2000));
    const auto draft = editorRoutes[0].args.node;
    EXPECT_EQ(draft->kind(), models::ServerNodeKind::section);
    EXPECT_TRUE(draft->title().isEmpty());
    // Commits through the route's callback as the page would. The copy changes only the title, so
    // the draft's id still finds it in the staging list and in the state.
    awaitTask(editorRoutes[0].onCommit({.node = draft->copyWith({.title = QStringLiteral("新的精讲")})}));
    EXPECT_EQ(stagingIds(), std::vector<Uuid>{draft->id()});
    EXPECT_EQ(state().findNode(draft->id())->title(), QStringLiteral("新的精讲"));
    (void)platform::ui::closeModalOf(editorPages[0]);
    // The test closes the editor page but never the sheet; awaiting the sheet below ends only if
    // the create flow closes it.
    awaitTask(std::move(create));
    (void)awaitTask(std::move(sheet));
    EXPECT_TRUE(sheetView.isNull());
}

TEST_F(NodeEntryTest, AStagingRowOfANodeInTheTreeOnlyLeavesTheStagingLibraryAndOnlyWhenSynced) {
    (void)openLoaded();
    const auto heat = nodeTitled(QStringLiteral("热学"));
    (void)editor::addToPasteBoard(*container, heat);
    // A changed staging library is not yet on the server.
    awaitTask(container->read(editor::mindmapSaveServiceProvider.notifier())
                  ->sync(false, std::make_shared<app::dialogs::WidgetPageContext>(page)));
    // An unsynced state would lead to the warning checked at the end of the test instead of the
    // removal.
    ASSERT_TRUE(state().isSynced());
    // Counted after the sync above, so only a call made by the removal could change it.
    const auto syncs = callsTo("node", "sync");
    awaitTask(editor::removeFromPasteBoardAction(*container, heat->id(), heat, false, page));
    EXPECT_TRUE(stagingIds().empty());
    // The node is still in the tree, so dropping its staging row asks for no confirmation and
    // deletes nothing for good.
    EXPECT_TRUE(deleteConfirmations.empty());
    EXPECT_EQ(callsTo("node", "deleteNodeForever"), 0u);
    EXPECT_EQ(callsTo("node", "sync"), syncs) << "the removal waits for the next synchronisation";
    EXPECT_TRUE(state().findNode(heat->id()));

    // Out of sync: the warning, and nothing changes.
    (void)editor::addToPasteBoard(*container, heat);
    notifier()->upsertNode(heat->copyWith({.title = QStringLiteral("热学（改）")}), std::nullopt);
    awaitTask(editor::removeFromPasteBoardAction(*container, heat->id(), heat, false, page));
    // The count covers the whole test, so the earlier synced removal raised no such dialog.
    EXPECT_EQ(syncRequiredDialogs, 1);
    EXPECT_EQ(stagingIds(), std::vector<Uuid>{heat->id()});
}

}  // namespace
