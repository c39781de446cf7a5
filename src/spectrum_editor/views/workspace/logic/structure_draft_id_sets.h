#pragma once

#include "spectrum_editor/session/common/id_set.h"

namespace editor {
class MindmapSnapshot;
}

namespace workspace {

// The id sets a node of the map is classified by outside the rollback view:
// whether it is in the snapshot, listed as a child, a root, or removed.
struct StructureDraftIdSets {
    editor::IdSet nodeIds;
    editor::IdSet childIds;
    editor::IdSet rootIds;
    editor::IdSet removedIds;

    [[nodiscard]] static StructureDraftIdSets of(const editor::MindmapSnapshot& snapshot);
};

}  // namespace workspace
