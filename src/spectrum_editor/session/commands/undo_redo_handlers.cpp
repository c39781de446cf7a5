#include "spectrum_editor/session/commands/undo_redo_handlers.h"

namespace editor {

// Kept for the run: the flow editor sets it when it takes the focus and
// clears it when it leaves.
const platform::state::NotifierProvider<UndoRedoHandlersNotifier> undoRedoHandlersProvider{
    QStringLiteral("undoRedoHandlersProvider")};

}  // namespace editor
