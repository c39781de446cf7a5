#pragma once

#include "spectrum_editor/session/history/history_position.h"
#include "spectrum_editor/session/history/structure_edit.h"

#include <vector>

namespace editor {

// The undo history of whole snapshots. It has no length limit; each step
// holds its own lists, and unchanged nodes and lists are shared between
// steps.
class MindmapHistoryManager {
public:
    // The oldest snapshot is current; an empty list gives index -1.
    explicit MindmapHistoryManager(std::vector<SnapshotPtr> snapshots);

    [[nodiscard]] const std::vector<SnapshotPtr>& snapshots() const { return snapshots_; }
    [[nodiscard]] int index() const { return index_; }

    // A new snapshot from the current one and the edit: appended after the
    // current one (the redo steps are dropped), or in its place when the
    // edit replaces the current step. `detachedIds` are the ids kept out of
    // the tree (trash and staging library).
    HistoryPosition push(const StructureEdit& edit, const IdSet& detachedIds);
    [[nodiscard]] HistoryPosition position() const;
    // Moves to the index clamped into the history.
    HistoryPosition clampedPosition(int index);
    // platform::StateError "History stack cannot be empty" for no snapshots,
    // and then nothing changes.
    HistoryPosition reset(std::vector<SnapshotPtr> snapshots, int index);

private:
    std::vector<SnapshotPtr> snapshots_;
    int index_ = -1;
};

// The snapshot an edit makes of `base` (the structure rules of a push).
[[nodiscard]] SnapshotPtr applyStructureEditTo(const MindmapSnapshot& base, const StructureEdit& edit,
                                               const IdSet& detachedIds);

}  // namespace editor
