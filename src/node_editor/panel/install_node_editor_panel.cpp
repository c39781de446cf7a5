#include "node_editor/panel/install_node_editor_panel.h"

#include "node_editor/panel/node_editor_panel.h"
#include "node_editor/panel/node_save_sync_bar.h"
#include "spectrum_editor/views/workspace/workspace_page_slots.h"

namespace node_editor {

void installNodeEditorPanel() {
    auto& pageSlots = workspace::workspacePageSlots();
    pageSlots.nodeEditorPanel = [](platform::state::Container& container) -> QWidget* {
        return new NodeEditorPanel(container);
    };
    pageSlots.saveSyncBar = [](platform::state::Container& container, bool compact) -> QWidget* {
        return new NodeSaveSyncBar(container, compact);
    };
}

}  // namespace node_editor
