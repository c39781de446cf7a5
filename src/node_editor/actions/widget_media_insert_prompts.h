#pragma once

namespace node_editor::actions {

// Puts the media views' dialogs behind the insert check.
void installMediaInsertPrompts();

}  // namespace node_editor::actions
