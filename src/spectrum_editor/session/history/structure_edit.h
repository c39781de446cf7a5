#pragma once

#include "spectrum_editor/session/common/flow_list.h"
#include "spectrum_editor/session/common/id_map.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/node_list.h"
#include "spectrum_editor/session/common/shared_list.h"

#include <functional>
#include <optional>

namespace editor {

class EditMindmapState;
struct BranchRemovalPlan;

// One structural change, as a producer returns it. An absent field keeps
// the current snapshot's value.
struct StructureEdit {
    std::optional<NodeList> nodes;
    // Replaces the root order and establishes it.
    std::optional<SharedList<Uuid>> rootNodeOrder;
    std::optional<SharedList<Uuid>> removedNodes;
    std::optional<IdSet> changedNodeIds;
    std::optional<IdSet> pendingNodeIds;
    std::optional<SharedList<ContentRefPtr>> problemContentNodeRefs;
    std::optional<SharedList<Uuid>> removedProblemContentIds;
    // Entries added to (and overriding) the current map.
    std::optional<IdMap> detachedParentIds;
    std::optional<FlowList> solutionFlows;
    // The new snapshot takes the current one's place instead of becoming a
    // new step.
    bool replaceCurrent = false;

    // The edit of a branch removal: the plan's nodes, its root order when the
    // branch left the roots, the removed ids when given, its former parent.
    [[nodiscard]] static StructureEdit fromRemovalPlan(const BranchRemovalPlan& plan,
                                                       std::optional<SharedList<Uuid>> removedIds);
};

// From the current state to an edit, or nothing for no change.
using StructureEditProducer = std::function<std::optional<StructureEdit>(const EditMindmapState&)>;

}  // namespace editor
