#pragma once

#include "spectrum_editor/session/common/id_map.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/node_list.h"
#include "spectrum_editor/session/common/shared_list.h"

#include <optional>
#include <vector>

namespace editor {

class EditMindmapState;

// What taking a branch out of the tree does.
struct BranchRemovalPlan {
    // Every node after the branch root's link is cut: the nodes of the new
    // root order first, then the others in their order. No node is dropped.
    NodeList nodes;
    // The branch's nodes nothing outside the branch refers to any more,
    // breadth-first from the branch root.
    std::vector<NodePtr> removable;
    // The root order after the cut: existing nodes only, each once.
    SharedList<Uuid> rootOrder;
    // True when the branch root left the roots, false when it left a
    // parent's children.
    bool detachFromRoots = false;
    // The branch root's former parent, when it left a parent.
    IdMap detachedParents;
};

// The plan for cutting `branchRoot` from `parent` (none: from the roots), or
// none when nothing of the branch would be left unreferenced. `excludedIds`
// are the detached ids of the state.
[[nodiscard]] std::optional<BranchRemovalPlan> buildBranchRemovalPlan(const EditMindmapState& state,
                                                                      const IdSet& excludedIds,
                                                                      const NodePtr& branchRoot, const NodePtr& parent);

}  // namespace editor
