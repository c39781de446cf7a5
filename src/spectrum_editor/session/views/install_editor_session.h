#pragma once

namespace editor {

// Fills the editing session's process-wide slots: the rich-content format
// behind the edit model and the flow check's dialogs. Called once by the
// program's composition root.
void installEditorSession();

}  // namespace editor
