#pragma once

#include "platform/state/family.h"
#include "platform/state/provider.h"
#include "spectrum_editor/session/common/records.h"

#include <vector>

namespace editor {
class MindMapIndex;
}

namespace workspace {

// What of a branch only the branch reaches: the staging-library and
// branch-deletion sheets warn about those nodes.
struct BranchUsage {
    bool hasExclusiveNodes = false;
    // None when the node is not in the index.
    editor::NodePtr root;
    // The branch's descendants none of whose parents lie outside the branch,
    // in breadth-first order.
    std::vector<editor::NodePtr> exclusiveNodes;
    friend bool operator==(const BranchUsage&, const BranchUsage&) = default;
};

// Breadth-first over the index's children, each node once, so cycles and
// deep chains end.
[[nodiscard]] BranchUsage branchUsageOf(const editor::MindMapIndex& index, const editor::Uuid& nodeId);

// The branch usage of a node (keyed by the record) in the spectrum in edit;
// it fails while the edit state has no value or holds an error, and is
// disposed when no sheet watches it.
extern const platform::state::Family<editor::NodePtr, platform::state::Provider<BranchUsage>> branchUsageProvider;

}  // namespace workspace
