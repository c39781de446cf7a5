#pragma once

#include "spectrum_editor/session/state/mindmap_snapshot.h"

namespace editor {

// Where the history stands: the answer of every history operation.
struct HistoryPosition {
    SnapshotPtr snapshot;
    bool canUndo = false;
    bool canRedo = false;
    int length = 0;
    bool isAtBase = true;
};

}  // namespace editor
