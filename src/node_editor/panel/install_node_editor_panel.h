#pragma once

namespace node_editor {

// The node panel's views in the workspace page's slots: the node editor
// panel in the right pane, and the save and sync bar (compact in the wide
// pane, full on the single-column page).
void installNodeEditorPanel();

}  // namespace node_editor
