/*
 * Connects the workspace's dialogs and sheets to the callers that know them only as slots. One
 * function fills two shared registries, the editing session's and the workspace page's, by plain
 * assignment, so it must run before a caller looks up a slot, and running it again merely sets the
 * same targets.
 */
#include "spectrum_editor/views/workspace/workspace_list_slots.h"

#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/views/staging/branch_delete_dialogs.h"
#include "spectrum_editor/views/staging/paste_board_add_node_sheet.h"
#include "spectrum_editor/views/staging/paste_board_help.h"
#include "spectrum_editor/views/staging/paste_board_list_dialog.h"
#include "spectrum_editor/views/staging/permanent_delete_dialog.h"
#include "spectrum_editor/views/staging/recycle_bin_dialog.h"
#include "spectrum_editor/views/staging/sync_required_dialog.h"
#include "spectrum_editor/views/workspace/mindmap_drawer_body.h"
#include "spectrum_editor/views/workspace/understanding_path_dialog.h"
#include "spectrum_editor/views/workspace/workspace_page_slots.h"

namespace workspace {

void installWorkspaceListViews() {
    auto& viewSlots = editor::workspaceViewSlots();
    viewSlots.pasteBoardDialog = showPasteBoardListDialog;
    viewSlots.pasteBoardHelp = showPasteBoardHelp;
    viewSlots.syncRequiredDialog = showSyncRequiredDialog;
    viewSlots.deleteOptionsSheet = showBranchDeleteOptionsSheet;
    viewSlots.blockingReferencesDialog = showNodeReferencedElsewhereDialog;
    viewSlots.confirmPermanentDelete = confirmPermanentDelete;
    viewSlots.pasteBoardAddNodeSheet = showPasteBoardAddNodeSheet;
    // The slot passes a container that this body does not need, so a small adapter drops it and
    // moves the rows on. The widget is returned without a parent, for the caller to place.
    viewSlots.mindmapDrawerBody = [](editor::Container&, std::vector<editor::MindmapDrawerRow> rows) -> QWidget* {
        return new MindmapDrawerSheetBody(std::move(rows));
    };
    viewSlots.understandingPathPreview = showUnderstandingPathPreview;
    // Drops the unused container to fit the help dialog's shorter parameter list.
    viewSlots.buildingHelpDialog = [](QWidget* context, editor::Container&) { return showSpectrumTreeHelp(context); };
    // The button belongs to the page's registry; the page's other slots are left untouched here.
    workspacePageSlots().recycleBinButton = buildRecycleBinButton;
}

}  // namespace workspace
