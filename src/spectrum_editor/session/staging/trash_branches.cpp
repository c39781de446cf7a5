/*
 * Derives the trash's branches from the flat list of removed ids and changes that list when
 * branches enter or leave the trash. No branch is stored: each is rebuilt from the removed nodes'
 * child links whenever it is needed. Changes go through the notifier's applyStructureEdit, and a
 * callback that returns no edit means there is nothing to change. Restoring works on the branch as
 * the trash shows it, while removal after a move to the staging library follows the node's subtree
 * through the whole snapshot. A server answer bypasses these edits and replaces the history
 * outright.
 */
#include "spectrum_editor/session/staging/trash_branches.h"

#include "spectrum_editor/session/diff/node_diff_ops.h"
#include "spectrum_editor/session/edits/branch_removal_plan.h"
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace editor {

namespace {

// Keeps the order of the removed ids but skips those without a node in the state, so the result
// can be shorter than the id list.
std::vector<NodePtr> removedNodesOf(const EditMindmapState& state) {
    std::vector<NodePtr> nodes;
    for (const auto& id : state.snapshot().removedNodes())
        if (auto node = state.findNode(id)) nodes.push_back(std::move(node));
    return nodes;
}

// The removed ids without `ids`, or none when none of them is removed.
std::optional<std::vector<Uuid>> removedWithout(const SharedList<Uuid>& removed, const std::vector<Uuid>& ids) {
    const std::unordered_set<Uuid> drop(ids.begin(), ids.end());
    std::vector<Uuid> kept;
    for (const auto& id : removed)
        if (!drop.contains(id)) kept.push_back(id);
    // Equal sizes mean nothing was dropped. From [A, B, C], dropping [B, X] gives [A, C], while
    // dropping [X] gives no value.
    if (kept.size() == removed.size()) return std::nullopt;
    return kept;
}

bool applyRemovedNodes(EditMindmapNotifier& notifier, std::vector<Uuid> removed) {
    return notifier.applyStructureEdit([&](const EditMindmapState&) -> std::optional<StructureEdit> {
        return StructureEdit{.removedNodes = SharedList<Uuid>(std::move(removed))};
    });
}

}  // namespace

// Removed nodes A, B, C, D with links A to B and B to C give two branches: A with [A, B, C], and D
// with [D]. Branches with a top come first, in the order of the removed ids, followed by nodes
// that no top reaches.
std::vector<RecycledBranch> trashBranches(const EditMindmapState& state) {
    const auto removed = removedNodesOf(state);
    // Each id's first removed node, found by a search over the sorted ids, and
    // the marks per place: the recycle bin asks this after every change, and
    // a hash node per removed id cost more than the walk itself.
    std::vector<std::pair<Uuid, std::size_t>> places;
    places.reserve(removed.size());
    for (std::size_t i = 0; i < removed.size(); ++i) places.emplace_back(removed[i]->id(), i);
    // Pairs sort by id and then by place, so the lower bound lands on the first occurrence of a
    // repeated id. For [A, B, A] the order is (A,0), (A,2), (B,1), and A resolves to 0.
    std::sort(places.begin(), places.end());
    const auto placeOf = [&](const Uuid& id) -> std::optional<std::size_t> {
        const auto at = std::lower_bound(places.begin(), places.end(), id,
                                         [](const auto& place, const Uuid& key) { return place.first < key; });
        if (at == places.end() || at->first != id) return std::nullopt;
        return at->second;
    };
    // Maps each place to the first place of the same id. Both mark lists are read through it, so
    // repeated ids share one mark.
    std::vector<std::size_t> firstOf(removed.size());
    std::vector<bool> isChild(removed.size(), false);
    for (std::size_t i = 0; i < removed.size(); ++i) {
        firstOf[i] = *placeOf(removed[i]->id());
        for (const auto& child : removed[i]->childrenIds())
            if (const auto at = placeOf(child)) isChild[*at] = true;
    }

    std::vector<RecycledBranch> branches;
    std::vector<bool> visited(removed.size(), false);
    // Collects parents before children. The mark is set before descending, which ends cycles and
    // gives a shared child to the first branch that reaches it: if A and B both hold C, the result
    // is [A, C] and [B]. The lambda receives itself as a parameter because it cannot name itself.
    const auto collect = [&](const auto& self, std::size_t at, std::vector<NodePtr>& into) -> void {
        if (visited[firstOf[at]]) return;
        visited[firstOf[at]] = true;
        into.push_back(removed[at]);
        for (const auto& child : removed[at]->childrenIds())
            if (const auto found = placeOf(child)) self(self, *found, into);
    };
    for (std::size_t i = 0; i < removed.size(); ++i) {
        if (isChild[firstOf[i]]) continue;
        RecycledBranch branch{.top = removed[i]};
        collect(collect, i, branch.nodes);
        // A repeated top id finds itself already visited and collects nothing, so its empty branch
        // is dropped.
        if (!branch.nodes.empty()) branches.push_back(std::move(branch));
    }
    // In a cycle every node is some removed node's child, so the loop above finds no top for it. X
    // and Y pointing at each other end up here as two branches, [X] and [Y], and stay visible in
    // the trash.
    for (std::size_t i = 0; i < removed.size(); ++i)
        if (!visited[firstOf[i]]) {
            visited[firstOf[i]] = true;
            branches.push_back({.top = removed[i], .nodes = {removed[i]}});
        }
    return branches;
}

// The node may sit anywhere in the branch; the whole branch is returned, not just the part below
// it. A node outside the trash comes back alone.
std::vector<NodePtr> recycledBranchOf(const EditMindmapState& state, const NodePtr& node) {
    for (auto& branch : trashBranches(state)) {
        if (branch.top->id() == node->id()) return std::move(branch.nodes);
        for (const auto& member : branch.nodes)
            if (member->id() == node->id()) return std::move(branch.nodes);
    }
    return {node};
}

std::optional<RecycleRestorePlan> buildRestorePlan(const EditMindmapState& state, const NodePtr& node) {
    const auto nodes = recycledBranchOf(state, node);
    if (nodes.empty()) return std::nullopt;
    std::vector<Uuid> ids;
    for (const auto& member : nodes) ids.push_back(member->id());
    const auto& removed = state.snapshot().removedNodes();
    // When none of the ids is in the trash the plan repeats the current list, which
    // restoreTrashBranch recognises by its unchanged size.
    return RecycleRestorePlan{removedWithout(removed, ids).value_or(removed.vector())};
}

// The new list is computed from the `state` passed in and then written whole, so that state must
// be the notifier's current one; ids removed since it was taken would be lost from the trash.
bool restoreTrashBranch(EditMindmapNotifier& notifier, const EditMindmapState& state, const NodePtr& node) {
    const auto plan = buildRestorePlan(state, node);
    if (!plan || plan->removedNodes.size() == state.snapshot().removedNodes().size()) return false;
    return applyRemovedNodes(notifier, plan->removedNodes);
}

// Breadth-first, each id once, so shared children and cycles do no harm: A to B and C, both to D,
// gives [A, B, C, D]. The starting id is included even if `nodes` lacks it, whereas unknown
// children are skipped.
std::vector<Uuid> subtreeIdsOf(const NodeList& nodes, const Uuid& nodeId) {
    std::vector<Uuid> ids;
    std::unordered_set<Uuid> seen;
    std::deque<Uuid> queue{nodeId};
    while (!queue.empty()) {
        const Uuid id = queue.front();
        queue.pop_front();
        if (!seen.insert(id).second) continue;
        ids.push_back(id);
        if (const auto* node = nodes.find(id))
            for (const auto& child : (*node)->childrenIds())
                if (nodes.contains(child)) queue.push_back(child);
    }
    return ids;
}

// The subtree may include nodes that are not in the trash; they have no effect, because only ids
// found in the removed list are dropped. The list is read inside the callback, from the state
// being edited.
bool removeBranchFromTrash(EditMindmapNotifier& notifier, const NodePtr& node) {
    return notifier.applyStructureEdit([&](const EditMindmapState& state) -> std::optional<StructureEdit> {
        const auto& snapshot = state.snapshot();
        if (snapshot.removedNodes().empty()) return std::nullopt;
        auto kept = removedWithout(snapshot.removedNodes(), subtreeIdsOf(snapshot.nodes(), node->id()));
        if (!kept) return std::nullopt;
        return StructureEdit{.removedNodes = SharedList<Uuid>(std::move(*kept))};
    });
}

TrashMoveOutcome moveBranchToTrash(EditMindmapNotifier& notifier, const NodePtr& node, const NodePtr& parent) {
    const auto state = notifier.requireEditState(QStringLiteral("moveBranchToTrash"));
    // With a second parent the node is still in use elsewhere, so it is refused before any plan is
    // built and nothing changes.
    if (state.mindMapIndex().parents(node->id()).size() > 1) return TrashMoveOutcome::referencedElsewhere;
    // The root order is taken without the detached ids, as every structure
    // edit takes it; the changed ids would drop edited roots from it.
    const auto plan = buildBranchRemovalPlan(state, notifier.detachedNodeIds(), node, parent);
    if (!plan) return TrashMoveOutcome::nothingRemovable;
    // Earlier trash entries keep their places and the branch is appended: [X] plus removable A and
    // B becomes [X, A, B].
    std::vector<Uuid> removed = state.snapshot().removedNodes().vector();
    for (const auto& member : plan->removable) removed.push_back(member->id());
    notifier.applyStructureEdit([&](const EditMindmapState&) -> std::optional<StructureEdit> {
        return StructureEdit::fromRemovalPlan(*plan, SharedList<Uuid>(removed));
    });
    return TrashMoveOutcome::moved;
}

// Does not look at the staging library itself, so the answer means what the name says only for an
// id the caller knows to be staged.
bool isOnlyInPasteBoard(const EditMindmapState& state, const Uuid& nodeId) {
    const auto& snapshot = state.snapshot();
    const auto has = [&nodeId](const SharedList<Uuid>& ids) {
        return std::find(ids.begin(), ids.end(), nodeId) != ids.end();
    };
    return state.mindMapIndex().parents(nodeId).empty() && !has(snapshot.rootNodeOrder()) && !has(snapshot.removedNodes());
}

bool applyReturnedEditSpectrum(EditMindmapNotifier& notifier, const EditSpectrumPtr& answer) {
    if (!answer || !answer->spectrum()) return false;
    const auto current = notifier.requireEditState(QStringLiteral("applyReturnedEditSpectrum"));
    // The snapshot is built from a deep copy, so the new edit state does not share the spectrum
    // object held by the answer.
    const auto copied = answer->spectrum()->deepCopy();
    const auto flows = copied->solutionFlows().value_or(std::vector<FlowPtr>{});
    // The changed and pending ids start empty because the content now equals the server's. The
    // detached parent ids are the one part carried over from the current snapshot.
    auto snapshot = MindmapSnapshot::create({.nodes = NodeList(copied->nodes()),
                                             .removedNodes = answer->removedNodes(),
                                             .rootNodeOrder = copied->rootNodeOrder(),
                                             .hasRootOrder = hasStructure(*answer, copied->rootNodeOrder()),
                                             .changedNodeIds = IdSet(),
                                             .pendingNodeIds = IdSet(),
                                             .problemContentNodeRefs = answer->problemContentNodeRef(),
                                             .removedProblemContentIds = answer->removedProblemContentIds(),
                                             .detachedParentIds = current.snapshot().detachedParentIds(),
                                             .solutionFlows = FlowList(flows)});
    // This snapshot becomes the whole history, so the steps before it can no longer be undone. The
    // staged ids are not part of it; the caller replaces them when this returns true.
    notifier.resetHistory({std::move(snapshot)}, true,
                          {.spectrum = copied->copyWith({.solutionFlows = flows}),
                           .violationMarkers = SharedList<MarkerPtr>(answer->violationMarkers())});
    return true;
}

}  // namespace editor
