/*
 * Works out what cutting one link to a branch leaves behind, without changing the state it reads.
 * Branch nodes still held from outside are kept with all they reach, and the rest become
 * removable. The cut is then made on a copy of the root order or of the node list, and the final
 * order is computed from the result. A finished plan can be turned into a structure edit, with the
 * ids to remove supplied by the caller.
 */
#include "spectrum_editor/session/edits/branch_removal_plan.h"

#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"
#include "spectrum_editor/session/history/structure_edit.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <unordered_set>

namespace editor {

std::optional<BranchRemovalPlan> buildBranchRemovalPlan(const EditMindmapState& state, const IdSet& excludedIds,
                                                        const NodePtr& branchRoot, const NodePtr& parent) {
    const MindMapIndex& index = state.mindMapIndex();
    const MindMapIndex branch = index.subtree(branchRoot);
    std::unordered_set<Uuid> inside;
    for (const auto& node : branch.nodes()) inside.insert(node->id());

    // Keeping a node keeps its whole sub-branch.
    std::unordered_set<Uuid> kept;
    // The insert check ends the walk on a cycle and skips a sub-branch already kept through
    // another holder.
    const auto keep = [&](const Uuid& start) {
        std::vector<Uuid> stack{start};
        while (!stack.empty()) {
            const Uuid id = stack.back();
            stack.pop_back();
            if (!kept.insert(id).second) continue;
            for (const auto& child : branch.children(id)) stack.push_back(child->id());
        }
    };
    for (const auto& node : branch.nodes()) {
        for (const auto& holder : index.parents(node->id())) {
            if (inside.contains(holder->id())) continue;
            // The link being cut does not count as a hold on the branch root. If R has children A
            // and B, and an outside node also lists A, then A and its descendants stay while R and
            // B are removable. A second outside parent of R would keep everything, and there would
            // be no plan.
            if (node->id() == branchRoot->id() && parent && holder->id() == parent->id()) continue;
            keep(node->id());
            break;
        }
    }

    BranchRemovalPlan plan;
    for (const auto& node : branch.nodes())
        if (!kept.contains(node->id())) plan.removable.push_back(node);
    if (plan.removable.empty()) return std::nullopt;

    const auto& snapshot = state.snapshot();
    NodeList nodes = snapshot.nodes();
    SharedList<Uuid> order = currentRootOrder(snapshot, nodes, excludedIds);
    // A given parent is not enough for a parent cut: a branch root without parents in the index is
    // taken from the roots.
    plan.detachFromRoots = !parent || parent->id() == branchRoot->id() || index.parents(branchRoot->id()).empty();
    if (plan.detachFromRoots) {
        order = removeIdFrom(order, branchRoot->id());
    } else {
        plan.detachedParents = IdMap::of({{branchRoot->id(), parent->id()}});
        nodes = removeChildIdFromNode(nodes, parent->id(), branchRoot->id());
    }
    plan.rootOrder = orderedRootIds(nodes, order, false, {}, {});
    plan.nodes = nodesForIds(nodes, plan.rootOrder.vector());
    return plan;
}

StructureEdit StructureEdit::fromRemovalPlan(const BranchRemovalPlan& plan,
                                             std::optional<SharedList<Uuid>> removedIds) {
    StructureEdit edit{
        .nodes = plan.nodes, .removedNodes = std::move(removedIds), .detachedParentIds = plan.detachedParents};
    // After a parent cut the edit's root order is left unset, although the plan holds one.
    if (plan.detachFromRoots) edit.rootNodeOrder = plan.rootOrder;
    return edit;
}

}  // namespace editor
