/*
 * Plugs the staging library into two hooks of the editor: a factory that makes the add sheet for a
 * node, and the function that runs the picker.
 */
#include "library/staging/install_staging.h"

#include "library/staging/paste_board_add_sheet.h"
#include "library/staging/paste_board_picker.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/views/staging/node_panel_tiles.h"

namespace library::staging {

void installStaging() {
    workspace::pasteBoardAddOptionsContent() = [](platform::state::Container& container, const editor::NodePtr& node) {
        // Made without a parent, so whoever calls the factory takes over the sheet.
        return new PasteBoardAddSheet(container, node);
    };
    editor::workspaceViewSlots().pasteBoardPicker = buildPasteBoardPage;
}

}  // namespace library::staging
