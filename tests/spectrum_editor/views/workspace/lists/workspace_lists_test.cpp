/*
 * Drives the workspace's list dialogs, deletion flows, drawer and child panel on a real page, with
 * a seeded model behind the server. A test loads the page, starts a flow as a detached task, waits
 * until the overlay holds the expected number of modals, and then presses widgets found in the
 * topmost one. Results are read from the editor state, the staged ids and the calls the server
 * received. The modal stack is shared by the steps of a test, so each step relies on the earlier
 * ones having opened or closed their dialogs.
 */
#include "spectrum_editor/views/workspace/page/workspace_page_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/deletion/branch_delete.h"
#include "spectrum_editor/session/drawer/mindmap_drawer_sheet.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/staging/trash_branches.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "spectrum_editor/views/mindmap/lists/node_list_view.h"
#include "spectrum_editor/views/staging/branch_delete_dialogs.h"
#include "spectrum_editor/views/staging/branch_usage_pages.h"
#include "spectrum_editor/views/staging/paste_board_add_node_sheet.h"
#include "spectrum_editor/views/staging/paste_board_help.h"
#include "spectrum_editor/views/staging/paste_board_list_dialog.h"
#include "spectrum_editor/views/staging/permanent_delete_dialog.h"
#include "spectrum_editor/views/staging/recycle_bin_dialog.h"
#include "spectrum_editor/views/staging/sync_required_dialog.h"
#include "spectrum_editor/views/workspace/logic/understanding_path.h"
#include "spectrum_editor/views/workspace/mindmap_drawer_body.h"
#include "spectrum_editor/views/workspace/understanding_path_dialog.h"
#include "spectrum_editor/views/flow_panels/child_node_editor_view.h"
#include "spectrum_editor/views/flow_panels/child_node_sheet_panel.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "support/server/workspace_lists_seed.h"
#include "platform/async/unawaited.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/shared_view_factories.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"

#include <QLabel>

namespace workspace_page_testing {
namespace {

namespace ui = platform::ui;
using platform::ui::Brightness;

// Its first six characters give the abcdef in the missing row's title. The child panel test also
// uses it as a parent id that the index does not know.
const QString kMissingId = QStringLiteral("abcdef12-0000-4000-8000-000000000099");

// The workspace over the physics spectrum with two staged nodes (one in the
// tree, one only staged with a child), a
// trashed branch of three, a trashed single node and a referenced node.
class WorkspaceLists : public WorkspacePageTest {
protected:
    // The base SetUp comes first, since the lines after it use the physics spectrum and the model.
    // The ids are taken from the same spectrum as the seed, so they name the nodes the page will
    // load.
    void SetUp() override {
        WorkspacePageTest::SetUp();
        ids = testing_support::workspaceListSeedIds(physics.editSpectrum);
        model->addSpectrum(session_io_testing::kAuthor, testing_support::withWorkspaceListSeed(physics.editSpectrum)->toJson());
    }
    // A staged id whose node is gone (the server refuses to sync it).
    void stageAMissingId() {
        // Starts from a fresh seed and appends the id last, which is why its row is the third. The
        // change goes into the server's model and not into an open page, so tests call this before
        // openLoaded().
        auto seeded = testing_support::withWorkspaceListSeed(physics.editSpectrum);
        auto pasted = seeded->pastedNodes();
        pasted.push_back(protocol::Uuid::parse(kMissingId));
        model->addSpectrum(session_io_testing::kAuthor, seeded->copyWith({.pastedNodes = pasted})->toJson());
    }

    // Returns a copy of the ids as they are now; read it again after an action, as an earlier
    // result does not follow the change.
    [[nodiscard]] std::vector<editor::Uuid> staged() const { return container->read(editor::pasteBoardProvider).nodeIds; }
    // Null while no modal is open, which inTop() passes on to its callers.
    [[nodiscard]] QWidget* top() const { return overlay->topModal() ? overlay->topModal()->content() : nullptr; }
    template <class T>
    [[nodiscard]] T* inTop(const QString& name = {}) const {
        QWidget* content = top();
        if (!content) return nullptr;
        // findChild() looks only at descendants, so the modal's content is tested itself first;
        // often it is the very dialog asked for. An omitted name accepts any object of the type,
        // and no match gives null, so the call can be polled.
        if (auto* self = qobject_cast<T*>(content); self && (name.isEmpty() || content->objectName() == name))
            return self;
        return content->findChild<T*>(name);
    }
    // Starts a view flow over the page.
    void start(QCoro::Task<> task) { platform::async::startDetached(std::move(task), QStringLiteral("test")); }
    // Gathers the text of every label under the theme scope, toasts among them, so callers should
    // ask whether a title is contained and not compare the whole list.
    [[nodiscard]] QStringList toastTitles() const {
        QStringList titles;
        for (auto* label : theme->findChildren<QLabel*>()) titles << label->text();
        return titles;
    }
    // Waits for exactly this many modals, so the same call serves opening and closing; a count
    // that already holds proves nothing new.
    [[nodiscard]] bool waitModals(int count) { return pumpUntil([&] { return overlay->modalCount() == count; }); }
    void closeAll() {
        // Closes from the top down, pumping after each one so that the close takes effect before
        // the count and the top modal are read again.
        while (overlay->modalCount() > 0) {
            ui::closeModalOf(top());
            pump(250);
        }
    }
    // Renames a node that lies in the trash, which leaves the tree and the staging library as they
    // were, and returns once the state reports itself out of sync.
    void dirtyTheState() {
        const auto node = state().findNode(ids.trashFirst);
        container->read(editor::editMindmapProvider.notifier())
            ->upsertNode(node->copyWith({.title = QStringLiteral("旧版·平抛 例1（改）")}), std::nullopt);
        ASSERT_TRUE(pumpUntil([&] { return !state().isSynced(); }));
    }

    // Filled in SetUp(), so not usable before it.
    testing_support::WorkspaceListSeedIds ids;
};

// The to-do list's pieces: its loading rows under the title and "关闭",
// which closes the dialog it sits in.
TEST_F(WorkspaceLists, TheDialogCloseButtonClosesTheDialogItSitsIn) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        openLoaded(brightness);
        // The lambda captures nothing and takes the page as a parameter. The closure is a
        // temporary that ends with this statement, while a coroutine's parameters live in its own
        // frame and stay valid across the co_await.
        start([](QWidget* context) -> QCoro::Task<> {
            (void)co_await app::dialogs::showAppDialog(
                [] {
                    auto* dialog = new ui::Dialog(QStringLiteral("待办事项"));
                    auto* body = new app::shared_views::TodoListSkeleton;
                    body->setMinimumWidth(440);
                    dialog->setBody(body);
                    dialog->addAction(new app::shared_views::DialogCloseButton);
                    return dialog;
                },
                context);
        }(page()));
        ASSERT_TRUE(waitModals(1));
        pump(100);
        render(QStringLiteral("todo-skeleton-dialog-") + (brightness == Brightness::dark ? "dark" : "light"));
        auto* close = inTop<app::shared_views::DialogCloseButton>();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("关闭"));
        // No handler was connected to the button here, so the dialog closing shows that it finds
        // the dialog around it by itself.
        close->click();
        EXPECT_TRUE(waitModals(0));
        // Takes this pass's page down before the next openLoaded() builds one in the other theme.
        router.reset();
        theme.reset();
        pump(50);
    }
}

// The rows follow the staged ids: the node that is also in the tree, the isolated one, then the
// missing id. The dark pass expects the same three rows after the light pass has removed one, so
// that removal must not reach the server's model.
TEST_F(WorkspaceLists, TheStagingLibraryListsItsNodesMarksTheIsolatedOneAndUnlistsAnotherAtOnce) {
    stageAMissingId();
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        openLoaded(brightness);
        start(workspace::showPasteBoardListDialog(page(), *container, true));
        ASSERT_TRUE(waitModals(1));
        pump(200);
        auto* dialog = inTop<workspace::PasteBoardListDialog>();
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->list();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->group()->count(), 3);
        EXPECT_EQ(list->rowAt(0)->inputs().node->id(), ids.stagedInTree);
        // The group counts three rows, yet this one has no node and hence no row object; only its
        // tile can be examined.
        EXPECT_EQ(list->rowAt(2), nullptr) << "the missing id keeps its row";
        auto* missing = list->findChild<ui::ListTile*>(QStringLiteral("paste-board-missing"));
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->titleLabel()->text(), QStringLiteral("节点缺失 (abcdef)"));
        EXPECT_EQ(missing->subtitleLabel()->text(), QStringLiteral("该节点已被永久移除"));
        // Two buttons for three rows, in row order: the first belongs to the node in the tree, the
        // second to the isolated one, whose removal would lose it and is marked for that.
        const auto buttons = list->findChildren<ui::Button*>(QStringLiteral("paste-board-row-delete"));
        ASSERT_EQ(buttons.size(), 2) << "the missing row has no delete button";
        EXPECT_EQ(buttons[0]->variant(), ui::ButtonVariant::ghost);
        EXPECT_EQ(buttons[1]->variant(), ui::ButtonVariant::destructive) << "only in the staging library";
        render(QStringLiteral("staging-dialog-") + (brightness == Brightness::dark ? "dark" : "light"));
        if (brightness == Brightness::dark) break;
        // Synchronised: the node in the tree leaves the library and stays in the map.
        buttons[0]->click();
        ASSERT_TRUE(pumpUntil([&] { return staged().size() == 2; }));
        // The isolated node was second and moves to the front, so it was the first id that left.
        EXPECT_EQ(staged().front(), ids.staged);
        // Its single parent in the map is untouched; only the staging reference went.
        EXPECT_TRUE(state().mindMapIndex().parents(ids.stagedInTree).size() == 1);
        ASSERT_TRUE(pumpUntil([&] { return dialog->list() && dialog->list()->group()->count() == 2; }))
            << "the open dialog rebuilds";
        closeAll();
        router.reset();
        theme.reset();
        pump(50);
    }
}

// An open list takes a removed row out and keeps the other rows' widgets:
// the staging library after a removal, the recycle bin after a restore.
TEST_F(WorkspaceLists, ARemovalFromEitherListKeepsTheOtherRowsWidgets) {
    stageAMissingId();
    openLoaded(Brightness::light);
    // Collects the tiles by position, not the row objects, because the missing id has a tile but
    // no row.
    const auto tilesOf = [](mindmap::lists::NodeListView* list) {
        std::vector<QWidget*> tiles;
        for (int i = 0; i < list->group()->count(); ++i) tiles.push_back(list->tileAt(i));
        return tiles;
    };
    start(workspace::showPasteBoardListDialog(page(), *container, false));
    ASSERT_TRUE(waitModals(1));
    pump(200);
    auto* staging = inTop<workspace::PasteBoardListDialog>();
    ASSERT_NE(staging, nullptr);
    auto* list = staging->list();
    ASSERT_NE(list, nullptr);
    const auto before = tilesOf(list);
    ASSERT_EQ(before.size(), 3u);
    list->findChildren<ui::Button*>(QStringLiteral("paste-board-row-delete"))[0]->click();
    ASSERT_TRUE(pumpUntil([&] { return staging->list() && staging->list()->group()->count() == 2; }));
    // The comparison is by address: a rebuilt list with equal content would fail. The removed
    // tile's old address is left out of the comparison below.
    EXPECT_EQ(staging->list(), list) << "the same list";
    EXPECT_EQ(tilesOf(list), (std::vector<QWidget*>{before[1], before[2]})) << "the isolated and the missing row kept";
    closeAll();

    start(workspace::showRecycleBinDialog(page(), *container));
    ASSERT_TRUE(waitModals(1));
    pump(200);
    auto* bin = inTop<workspace::RecycleBinDialog>();
    ASSERT_NE(bin, nullptr);
    list = bin->list();
    ASSERT_NE(list, nullptr);
    const auto trash = tilesOf(list);
    // Four trashed nodes make two rows, as the branch of three counts as one. Restoring the first
    // row takes the whole branch out and leaves the single node.
    ASSERT_EQ(trash.size(), 2u);
    list->findChildren<ui::Button*>(QStringLiteral("recycle-restore"))[0]->click();
    ASSERT_TRUE(pumpUntil([&] { return bin->list() && bin->list()->group()->count() == 1; }));
    EXPECT_EQ(bin->list(), list) << "the same list";
    // The surviving tile moves from position 1 to 0 but must be the same widget.
    EXPECT_EQ(list->tileAt(0), trash[1]) << "the single node's row kept";
    closeAll();
}

// The modals stack up one by one: staging dialog, confirmation, usage page, node sheet. The counts
// of 1 to 4 below follow that order, and on the way back each closed modal uncovers the one before
// it, still open.
TEST_F(WorkspaceLists, AnIsolatedBranchLeadsToItsUsagePageAndThenDeletesForGoodOnTheServer) {
    openLoaded();
    start(workspace::showPasteBoardListDialog(page(), *container, false));
    ASSERT_TRUE(waitModals(1));
    pump(150);
    auto buttons = inTop<workspace::PasteBoardListDialog>()->list()->findChildren<ui::Button*>(
        QStringLiteral("paste-board-row-delete"));
    // The second button is the isolated node's; the first would just unlist the node that is also
    // in the tree.
    buttons[1]->click();
    ASSERT_TRUE(waitModals(2));
    pump(150);
    auto* confirm = inTop<workspace::PermanentDeleteDialog>();
    ASSERT_NE(confirm, nullptr);
    // The node has a child that nothing else refers to, so the dialog offers the way to the usage
    // page in place of a plain confirmation. The count of 1 in the title is that child, not the
    // node itself.
    ASSERT_TRUE(confirm->showsBranchForm());
    EXPECT_EQ(confirm->dialog()->titleLabel()->text(),
              QStringLiteral("该分支下有 1 个未被引用的节点，为防止遗失，请前往详情页进行进一步处理"));
    render(QStringLiteral("staging-delete-branch-form-light"));
    confirm->findChild<ui::Button*>(QStringLiteral("permanent-delete-go"))->click();
    ASSERT_TRUE(waitModals(3));
    pump(200);
    auto* usage = inTop<workspace::BranchUsageSheet>();
    ASSERT_NE(usage, nullptr);
    EXPECT_EQ(usage->objectName(), QStringLiteral("PasteBoardBranchUsageSheet"));
    render(QStringLiteral("staging-branch-usage-light"));
    // The only-staged child is a card that opens the node sheet.
    const auto child = state().findNode(ids.stagedChild);
    // Asks the map's own builder for the child's card and runs its tap handler, which replaces
    // hitting the right spot on the canvas.
    const auto card = usage->map()->config().nodeBuilder(usage->map(), child, state().findNode(ids.staged));
    ASSERT_TRUE(card.onTap);
    card.onTap(child);
    ASSERT_TRUE(waitModals(4));
    pump(300);
    render(QStringLiteral("branch-node-sheet-light"));
    // Calls the tile's clicked signal directly. Its action stages the child and closes the sheet,
    // so the count falls from 4 to 3 without the test closing anything.
    top()->findChild<ui::ListTile*>(QStringLiteral("branch-node-reference"))->clicked();
    ASSERT_TRUE(pumpUntil([&] { return overlay->modalCount() == 3; })) << "the sheet closes itself";
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("已移入暂存库")));
    // Read after the sheet has closed. Being staged now counts as a reference to the child, which
    // is what changes the confirmation further down.
    const auto now = staged();
    EXPECT_NE(std::find(now.begin(), now.end(), ids.stagedChild), now.end());
    // Back on the confirmation, which now asks plainly.
    ui::closeModalOf(top());
    ASSERT_TRUE(waitModals(2));
    // The confirmation was open underneath all along and switches its form by itself, hence the
    // polling instead of a reopened dialog.
    ASSERT_TRUE(pumpUntil([&] { return !inTop<workspace::PermanentDeleteDialog>()->showsBranchForm(); }));
    render(QStringLiteral("staging-delete-confirm-light"));
    inTop<workspace::PermanentDeleteDialog>()->findChild<ui::Button*>(QStringLiteral("permanent-delete-confirm"))->click();
    // The request counter is polled first, so that the arguments are read only once the call has
    // arrived.
    ASSERT_TRUE(pumpUntil([&] { return callsTo("node", "deleteNodeForever") == 1; }, 45000));
    const auto call = server.requestsTo(QStringLiteral("node"), QStringLiteral("deleteNodeForever")).front();
    // Only the staged node is sent. Its child stays out of the request because it has a place of
    // its own in the library by now.
    EXPECT_EQ(call.args["nodeIds"], platform::json::Json::array({ids.staged.toString().toStdString()}));
    EXPECT_EQ(call.args["editorSessionId"], session_io_testing::kSessionId.toStdString());
    // The call having been made does not mean its answer has been applied, so the node's
    // disappearance from the state is waited for separately.
    ASSERT_TRUE(pumpUntil([&] { return !state().findNode(ids.staged); }, 45000));
    EXPECT_EQ(overlay->modalCount(), 1) << "the staging dialog stays open over the answer";
    closeAll();
}

// The first row's removal, which goes through at once on a synchronised page, is stopped by the
// warning here. The page is made dirty before the dialog opens, so the list starts out of sync.
TEST_F(WorkspaceLists, OutOfSyncARemovalAsksToSyncFirstAndItsSyncButtonSynchronises) {
    openLoaded();
    dirtyTheState();
    start(workspace::showPasteBoardListDialog(page(), *container, false));
    ASSERT_TRUE(waitModals(1));
    pump(150);
    inTop<workspace::PasteBoardListDialog>()
        ->list()
        ->findChildren<ui::Button*>(QStringLiteral("paste-board-row-delete"))[0]
        ->click();
    ASSERT_TRUE(waitModals(2));
    auto* warning = inTop<workspace::SyncRequiredDialog>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->titleLabel()->text(), QStringLiteral("警告"));
    render(QStringLiteral("sync-required-light"));
    EXPECT_EQ(staged().size(), 2u) << "nothing changes";
    // The count before the press is the baseline, since earlier steps may have synchronised
    // already; hence the later check asks for more and not for exactly one.
    const auto syncs = callsTo("node", "sync");
    warning->syncButton()->click();
    // Down to one modal: the warning closes itself and the staging dialog beneath stays.
    ASSERT_TRUE(pumpUntil([&] { return overlay->modalCount() == 1; }, 45000)) << "closes after the sync";
    EXPECT_GT(callsTo("node", "sync"), syncs);
    EXPECT_TRUE(state().isSynced()) << toastTitles().join(QLatin1Char('|')).toStdString();
    closeAll();
}

TEST_F(WorkspaceLists, TheRecycleBinGroupsBranchesRestoresOneAndDeletesTheOtherAfterASync) {
    // Dark first: the light pass changes the server's copy.
    for (const auto brightness : {Brightness::dark, Brightness::light}) {
        openLoaded(brightness);
        start(workspace::showRecycleBinDialog(page(), *container));
        ASSERT_TRUE(waitModals(1));
        pump(200);
        auto* bin = inTop<workspace::RecycleBinDialog>();
        ASSERT_NE(bin, nullptr);
        ASSERT_NE(bin->list(), nullptr);
        // One row for the branch of three and one for the single node.
        ASSERT_EQ(bin->list()->group()->count(), 2);
        const auto labels = bin->list()->findChildren<ui::Label*>(QStringLiteral("recycle-branch-label"));
        ASSERT_EQ(labels.size(), 1) << "a one-node branch has no label";
        EXPECT_EQ(labels[0]->text(), QStringLiteral("分支节点 3"));
        // The button follows the sync state: disabled here, enabled after the restore below and
        // disabled again after the sync.
        EXPECT_FALSE(bin->syncButton()->isEnabled()) << "synchronised";
        render(QStringLiteral("recycle-bin-rows-") + (brightness == Brightness::dark ? "dark" : "light"));
        if (brightness == Brightness::dark) {
            closeAll();
            router.reset();
            theme.reset();
            pump(50);
            continue;
        }
        bin->list()->findChildren<ui::Button*>(QStringLiteral("recycle-restore"))[0]->click();
        // Restoring the branch's row takes all of it out of the trash, so only the single node's
        // entry is left.
        ASSERT_TRUE(pumpUntil([&] { return state().snapshot().removedNodes().size() == 1; }));
        const auto now = staged();
        EXPECT_NE(std::find(now.begin(), now.end(), ids.trashTop), now.end());
        EXPECT_EQ(std::find(now.begin(), now.end(), ids.trashFirst), now.end()) << "only the top node is staged";
        // The restore is a local change, so the state is out of sync now. The button is fetched
        // again on each poll and tested for null.
        ASSERT_TRUE(pumpUntil([&] { return bin->syncButton() && bin->syncButton()->isEnabled(); }));
        // Out of sync the delete asks for a sync first; after it, the plain confirmation.
        bin->list()->findChildren<ui::Button*>(QStringLiteral("recycle-delete"))[0]->click();
        // With the branch gone, the first delete button belongs to the single node.
        ASSERT_TRUE(waitModals(2));
        ASSERT_NE(inTop<workspace::SyncRequiredDialog>(), nullptr);
        inTop<workspace::SyncRequiredDialog>()->syncButton()->click();
        // Both are required: the warning has closed and the state reports itself synchronised.
        ASSERT_TRUE(pumpUntil([&] { return overlay->modalCount() == 1 && state().isSynced(); }, 45000));
        // Waits until the open dialog itself reflects the sync, so that the second press on delete
        // meets a list that is up to date.
        ASSERT_TRUE(pumpUntil([&] { return bin->syncButton() && !bin->syncButton()->isEnabled(); }));
        bin->list()->findChildren<ui::Button*>(QStringLiteral("recycle-delete"))[0]->click();
        ASSERT_TRUE(waitModals(2));
        auto* confirm = inTop<workspace::PermanentDeleteDialog>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->dialog()->titleLabel()->text(),
                  QStringLiteral("该节点未被任何分支引用，删除后将无法找回，确认删除吗？"));
        render(QStringLiteral("recycle-delete-confirm-light"));
        confirm->findChild<ui::Button*>(QStringLiteral("permanent-delete-confirm"))->click();
        ASSERT_TRUE(pumpUntil([&] { return !state().findNode(ids.trashSingle); }, 45000));
        // list() is null once nothing is left in the trash, so the null is the awaited result
        // here, not a failure.
        ASSERT_TRUE(pumpUntil([&] { return !bin->list(); })) << "the empty view";
        render(QStringLiteral("recycle-bin-empty-light"));
        closeAll();
        router.reset();
        theme.reset();
        pump(50);
    }
}

// Two deletions run through the same flow: a node that another problem's content refers to is
// stopped by a notice, while a plain sibling of the holder gets the sheet of options.
TEST_F(WorkspaceLists, DeletingAReferencedNodeMeetsTheGuardAndAnotherGetsTheOptionsSheet) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        openLoaded(brightness);
        const QString suffix = brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        const auto holder = state().findNode(ids.referencingHolder);
        // Checks the seed before the flow: without a blocking reference the guard would not
        // appear, and the failure prints how many references the snapshot holds.
        ASSERT_FALSE(editor::findBlockingProblemContentRefs(state(), *state().findNode(ids.referenced), *holder).empty())
            << state().snapshot().problemContentNodeRefs().size();
        start(editor::deleteBranchFlow(page(), state().findNode(ids.referenced), holder, *container));
        ASSERT_TRUE(waitModals(1));
        pump(150);
        auto* guard = inTop<ui::Dialog>(QStringLiteral("node-referenced-elsewhere"));
        ASSERT_NE(guard, nullptr);
        const auto tiles = guard->findChild<ui::TileGroup*>(QStringLiteral("node-reference-list"))->count();
        EXPECT_EQ(tiles, 1);
        auto* tile = guard->findChild<ui::ListTile*>();
        ASSERT_NE(tile, nullptr);
        // The tile names the problem that refers to the node, the holder's first one.
        EXPECT_EQ(tile->subtitleLabel()->text(), holder->problems().front()->name().value_or(QString()));
        render(QStringLiteral("delete-guard-") + suffix);
        closeAll();
        EXPECT_TRUE(state().findNode(ids.referenced)) << "nothing changes";

        const auto& index = state().mindMapIndex();
        const auto sectionNode = index.parents(holder->id()).front();
        // The third problem: the second is staged, which deletes without the sheet.
        const auto sibling = index.children(sectionNode->id())[2];
        start(editor::deleteBranchFlow(page(), sibling, sectionNode, *container));
        ASSERT_TRUE(waitModals(1));
        pump(300);
        ASSERT_NE(top()->findChild<ui::Checkbox*>(QStringLiteral("branch-delete-trash")), nullptr);
        render(QStringLiteral("delete-options-") + suffix);
        // The dark pass needs only the two pictures and stops before anything is deleted.
        if (brightness == Brightness::dark) {
            closeAll();
            break;
        }
        // Choosing the trash must reach the provider, from which the sheet's choice is read, and
        // must also clear the reference option.
        top()->findChild<ui::Checkbox*>(QStringLiteral("branch-delete-trash"))->click();
        EXPECT_TRUE(container->read(editor::branchDeleteProvider).backupToTrash);
        EXPECT_FALSE(top()->findChild<ui::Checkbox*>(QStringLiteral("branch-delete-reference"))->isChecked())
            << "one option sets the other off";
        top()->findChild<ui::Button*>(QStringLiteral("branch-delete-remove"))->click();
        ASSERT_TRUE(pumpUntil([&] { return overlay->modalCount() == 0; }));
        // Looked up after the sheet has closed, when the removal is part of the state; had the
        // trash option been lost, the sibling would be missing here.
        const auto& removed = state().snapshot().removedNodes();
        EXPECT_NE(std::find(removed.begin(), removed.end(), sibling->id()), removed.end()) << "in the trash";
        router.reset();
        theme.reset();
        pump(50);
    }
}

TEST_F(WorkspaceLists, TheDrawerBodyDrawsItsRowsAndTheUnderstandingPathOpensFromIt) {
    // The help dialog with videos is the account pages'; a notice stands in.
    auto& helpSlot = app::shared_views::sharedViewFactories().showHelpTextWithVideoDialog;
    // helpSlot is a reference into the shared factory table, so the original is copied and put
    // back at the end. The replacement holds a reference to the local helpKey and must not outlive
    // the test.
    const auto kept = helpSlot;
    QString helpKey;
    // Records which help text was asked for and opens an ordinary notice, so the stacking of
    // modals can still be checked.
    helpSlot = [&helpKey](QWidget* context, QString title, QString body, QString key) -> QCoro::Task<> {
        helpKey = key;
        (void)co_await app::dialogs::showAppDialog([title, body] { return ui::noticeDialog(title, body); }, context);
    };
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        openLoaded(brightness);
        const QString suffix = brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Only the text is given for publishing, so the publish row comes out disabled and shows
        // that text as its reason. The inputs are built anew in each pass because the errata step
        // below changes them.
        editor::MindmapDrawerInputs inputs{.context = page(),
                                           .container = container.get(),
                                           .state = state(),
                                           .spectrum = state().spectrum(),
                                           .canPreviewUnderstandingPath = true,
                                           .publishText = QStringLiteral("题谱有未保存修改，请先保存并同步后再发布")};
        start(editor::showMindmapDrawerSheet(inputs));
        ASSERT_TRUE(waitModals(1));
        pump(300);
        auto* body = inTop<workspace::MindmapDrawerSheetBody>();
        ASSERT_NE(body, nullptr);
        auto* publish = body->tileOf(QStringLiteral("publish"));
        ASSERT_NE(publish, nullptr);
        EXPECT_FALSE(publish->isEnabled()) << "a tile that cannot run is drawn disabled";
        EXPECT_EQ(publish->subtitleLabel()->text(), QStringLiteral("题谱有未保存修改，请先保存并同步后再发布"));
        render(QStringLiteral("drawer-body-") + suffix);
        // "使用思路" keeps the drawer open beneath its help.
        body->tileOf(QStringLiteral("buildingHelp"))->clicked();
        // Two modals: the help lies over the drawer, and closing it brings the drawer back to the
        // top with body still valid.
        ASSERT_TRUE(waitModals(2));
        pump(200);
        EXPECT_EQ(helpKey, QStringLiteral("author.tutorial.linear_relation_full"));
        render(QStringLiteral("drawer-tree-help-") + suffix);
        ui::closeModalOf(top());
        ASSERT_TRUE(waitModals(1));
        body->tileOf(QStringLiteral("understandingPath"))->clicked();
        // Waits for the dialog's name instead of a count, since there is one modal both before and
        // after: the drawer goes and the path dialog comes. waitModals(1) alone would pass at once
        // with the drawer still open.
        ASSERT_TRUE(pumpUntil([&] { return inTop<QWidget>(QStringLiteral("understanding-path-dialog")) != nullptr; }));
        EXPECT_TRUE(waitModals(1)) << "the drawer closed first";
        pump(200);
        auto* list = top()->findChild<workspace::UnderstandingPathList*>();
        ASSERT_NE(list, nullptr);
        // The bound is two batches, because a second one may already be built to fill the window.
        EXPECT_LE(list->builtRowCount(), workspace::UnderstandingPathList::kBatch * 2) << "rows build as they scroll";
        // The header must state the length of the whole path, worked out again here from the
        // index, however few rows have been built.
        EXPECT_EQ(top()->findChild<ui::Label*>(QStringLiteral("understanding-path-header"))->text(),
                  workspace::understandingPathHeader(int(workspace::buildUnderstandingPath(state().mindMapIndex()).size())));
        render(QStringLiteral("understanding-path-") + suffix);
        closeAll();
        // The errata drawer shows only the three rows.
        inputs.capabilities = editor::MindmapEditorCapabilities::errata();
        // Built without a parent and never shown, as only the presence of its tiles is asked; that
        // is why it is deleted by hand.
        auto* errata = new workspace::MindmapDrawerSheetBody(editor::mindmapDrawerRows(inputs));
        EXPECT_EQ(errata->tileOf(QStringLiteral("publish")), nullptr);
        EXPECT_NE(errata->tileOf(QStringLiteral("buildingHelp")), nullptr);
        delete errata;
        router.reset();
        theme.reset();
        pump(50);
    }
    helpSlot = kept;
}

}  // namespace
}  // namespace workspace_page_testing

namespace workspace_page_testing {
namespace {

// Answers every resolve with the node it was told, whatever was asked.
class FixedResolver : public editor::NodeEmbedResolver {
public:
    explicit FixedResolver(editor::NodePtr answer) : answer_(std::move(answer)) {}
    // Ignores both arguments and fills in nothing but the node, so a caller that trusts the answer
    // blindly would end up with the wrong node.
    editor::ResolvedNodeView resolve(const editor::PreviewContentArgs&, const editor::Uuid&) override {
        return {.node = answer_};
    }
    std::unique_ptr<platform::richtext::EmbedView> referenceView(editor::NodeReferenceViewRequest,
                                                                 const platform::richtext::EmbedViewContext&) override {
        return nullptr;
    }
    // From here on the asynchronous overrides finish at once and the notifications do nothing.
    QCoro::Task<> openNode(QWidget*, editor::PreviewContentArgs, std::any, editor::NodeEditCommit) override { co_return; }
    void nodeChanged(const editor::NodePtr&) override {}
    void mergeFlows(const editor::NodePtr&, const std::vector<editor::FlowPtr>&) override {}
    void pendingChildLinksChanged(const std::vector<editor::Uuid>&) override {}
    QCoro::Task<> nodeListChanged(std::vector<editor::NodePtr>, int) override { co_return; }
    QCoro::Task<> editorClosed() override { co_return; }
    // Consistent with resolve(): the fixed node whatever the id.
    editor::NodePtr nodeById(const editor::Uuid&) override { return answer_; }

private:
    editor::NodePtr answer_;
};

// The panel is ready only if the index knows its parent node. Two panels differ in just that: one
// gets the holder, the other a copy of the holder under an unknown id.
TEST_F(WorkspaceLists, TheChildPanelCountsTheDraftsChildrenAndTheEditButtonKeepsItsOwnNode) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        openLoaded(brightness);
        const auto holder = state().findNode(ids.referencingHolder);
        const auto args = editor::buildPreviewContentArgs(state(), session_io_testing::kSpectrumId, holder);
        auto lookup = std::make_shared<editor::SpectrumNodeLookup>(*container);
        const auto index = state().mindMapIndexPtr();
        // Created without a parent, checked first on its own and handed to a dialog as its body
        // later. The lambda keeps its own copy of the index pointer, so it does not depend on the
        // local variable.
        auto* panel = new workspace::ChildNodeSheetPanel(*container, lookup, args, [index] { return index; }, holder);
        panel->resize(420, 360);
        EXPECT_TRUE(panel->isReady());
        EXPECT_EQ(panel->childCount(), 1) << "the referenced child";
        EXPECT_EQ(panel->findChild<ui::Label*>(QStringLiteral("child-node-count"))->text(), QStringLiteral("1 个"));
        // Everything but the id equals the holder, so the id alone makes the second panel wait.
        auto unknown = holder->copyWith({.id = protocol::Uuid::parse(kMissingId)});
        auto* waiting = new workspace::ChildNodeSheetPanel(*container, lookup, args, [index] { return index; }, unknown);
        EXPECT_FALSE(waiting->isReady()) << "父节点尚未就绪";
        const QString suffix = brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        start(app::dialogs::showAppDialog(
                  [panel] {
                      // The dialog is made inside the factory, but the panel already exists and is
                      // only placed in it, so what is rendered is the panel checked above.
                      auto* dialog = new ui::Dialog;
                      dialog->setBody(panel);
                      return dialog;
                  },
                  page())
                  .then([](QVariant) {}));
        ASSERT_TRUE(waitModals(1));
        pump(200);
        render(QStringLiteral("child-node-panel-") + suffix);
        // What the button resolves does not depend on the theme, so one pass is enough.
        if (brightness == Brightness::light) {
            // A resolver that answers with another node: the button keeps the
            // one it was built for.
            const auto built = state().findNode(ids.referenced);
            workspace::ChildNodeEditorView button({.nodeId = built->id(), .built = {.node = built}});
            FixedResolver other(state().findNode(ids.referencingHolder));
            // The answer carries the holder's id and not the one the button was built with, so it
            // is dropped and the built node is kept.
            EXPECT_EQ(button.resolveAgain(other).node->id(), built->id());
            FixedResolver same(built);
            // An answer with the matching id is accepted; here it is also the very node the button
            // already had.
            EXPECT_EQ(button.resolveAgain(same).node, built);
        }
        closeAll();
        // This panel never went into a dialog or another widget, so nothing else would free it.
        delete waiting;
        router.reset();
        theme.reset();
        pump(50);
    }
}

}  // namespace
}  // namespace workspace_page_testing
