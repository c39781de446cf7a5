#pragma once

#include "spectrum_editor/session/common/id_map.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include <optional>
#include <vector>

// The rollback view's structure: the live tree with the nodes removed since
// the previous or the last sync put back as ghosts.
namespace workspace {

struct RollbackStructureOverlay {
    struct Inputs {
        std::vector<editor::NodePtr> currentNodes;
        std::vector<editor::Uuid> currentRootOrder;
        // Where a detached node hung before it was detached.
        editor::IdMap formerParents;
        std::vector<editor::NodePtr> previousNodes;
        std::optional<std::vector<editor::Uuid>> previousRootOrder;
        editor::IdSet detachedIds;
        // Removed by the last sync: looked up in the previous structure.
        std::vector<editor::Uuid> syncRemovedIds;
        // Missing now: looked up in the current, previous and synced
        // structures laid over each other.
        std::vector<editor::Uuid> lostIds;
        std::vector<editor::NodePtr> syncedNodes;
        std::vector<editor::Uuid> syncedRootOrder;
    };

    editor::MindMapIndex index;
    // The nodes the merge put back.
    editor::IdSet ghostIds;

    // A ghost goes under its parent in the structure it came from (added
    // first when missing itself), else under its former parent, else to the
    // end of the roots. Walks with an explicit stack; a parent chain that
    // comes back to a node being added ends there and that node becomes a
    // root, so cycles across the tables show each node once.
    [[nodiscard]] static RollbackStructureOverlay build(const Inputs& inputs);
};

}  // namespace workspace
