/*
 * Compares one parent-child line of the displayed index with the baseline index; the tests run in
 * order and the first that applies decides.
 */
#include "spectrum_editor/views/workspace/logic/structure_edge_state.h"

#include "spectrum_editor/session/index/mind_map_index.h"

#include <algorithm>

namespace workspace {

namespace {

// The first place of the id, or -1.
int placeOf(const std::vector<protocol::Uuid>& ids, const protocol::Uuid& id) {
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
}

}  // namespace

StructureEdgeVisualState structureEdgeVisualState(const StructureSyncInput& input, const protocol::Uuid& childId,
                                                  const protocol::Uuid& parentId) {
    using enum StructureEdgeVisualState;
    if (input.rollback) return synced;
    const auto shownParent = input.displayIndex ? input.displayIndex->node(parentId) : nullptr;
    if (!shownParent) return synced;
    const int shownPlace = placeOf(shownParent->childrenIds(), childId);
    if (shownPlace < 0) return synced;
    if (input.pendingNodeIds.contains(childId)) return notSynced;
    const auto baselineParent = input.baselineIndex ? input.baselineIndex->node(parentId) : nullptr;
    if (!baselineParent) return notSynced;
    // Places are compared, not mere membership: with children A, B, C in the baseline and B, C
    // shown, C goes from place 2 to 1, so its line is not synced though C itself was not touched.
    // The baseline must also hold the child as a node.
    if (input.baselineIndex->contains(childId) && placeOf(baselineParent->childrenIds(), childId) == shownPlace)
        return synced;
    return notSynced;
}

}  // namespace workspace
