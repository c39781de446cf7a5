/*
 * Creates snapshots and derives changed copies from them; an existing snapshot is never altered,
 * so several steps and states can hold the same one.
 */
#include "spectrum_editor/session/state/mindmap_snapshot.h"

namespace editor {

SnapshotPtr MindmapSnapshot::create(Fields fields) {
    return std::make_shared<const MindmapSnapshot>(std::move(fields));
}

NodePtr MindmapSnapshot::findNode(const Uuid& id) const {
    const NodePtr* found = f_.nodes.find(id);
    return found ? *found : nullptr;
}

// The pending ids are an argument rather than a patch field, so each caller has to decide them: an
// empty set clears them, whatever the patch holds.
SnapshotPtr MindmapSnapshot::copyWith(IdSet pendingNodeIds, const Patch& patch) const {
    Fields next = f_;
    next.pendingNodeIds = std::move(pendingNodeIds);
    if (patch.nodes) next.nodes = *patch.nodes;
    if (patch.removedNodes) next.removedNodes = *patch.removedNodes;
    if (patch.rootNodeOrder) next.rootNodeOrder = *patch.rootNodeOrder;
    if (patch.hasRootOrder) next.hasRootOrder = *patch.hasRootOrder;
    if (patch.changedNodeIds) next.changedNodeIds = *patch.changedNodeIds;
    if (patch.problemContentNodeRefs) next.problemContentNodeRefs = *patch.problemContentNodeRefs;
    if (patch.removedProblemContentIds) next.removedProblemContentIds = *patch.removedProblemContentIds;
    if (patch.detachedParentIds) next.detachedParentIds = *patch.detachedParentIds;
    if (patch.solutionFlows) next.solutionFlows = *patch.solutionFlows;
    return create(std::move(next));
}

}  // namespace editor
