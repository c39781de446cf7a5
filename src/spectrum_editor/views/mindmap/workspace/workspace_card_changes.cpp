/*
 * Compares the inputs of two map builds and gathers the ids of the cards that may look different.
 * Checks on values shared by the whole map come first, and a difference there ends the comparison
 * without a result. After them, selection, sessions, draft id sets and records each add to one
 * set, where repeated ids merge. The result may name a card that turns out the same.
 */
#include "spectrum_editor/views/mindmap/workspace/workspace_card_changes.h"

#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/mindmap/workspace/node_warning_source.h"

namespace workspace {

using editor::IdSet;
using editor::Uuid;

namespace {

// Adds the ids that are in just one of the sets: {1, 2} against {2, 3} adds 1 and 3.
void addDifference(std::unordered_set<Uuid>& into, const IdSet& a, const IdSet& b) {
    if (a.sameAs(b)) return;
    for (const auto& id : a)
        if (!b.contains(id)) into.insert(id);
    for (const auto& id : b)
        if (!a.contains(id)) into.insert(id);
}

void addChildren(std::unordered_set<Uuid>& into, const editor::NodePtr& node) {
    if (node) into.insert(node->childrenIds().begin(), node->childrenIds().end());
}

// Every node of `from` whose record `to` does not hold, with its children
// in both.
void addChangedRecords(std::unordered_set<Uuid>& into, const editor::MindMapIndex& from,
                       const editor::MindMapIndex& to) {
    for (const auto& node : from.nodes()) {
        if (!node) continue;
        const auto other = to.node(node->id());
        // A node missing from `to` differs as well; addChildren then skips the null record.
        if (other == node) continue;
        into.insert(node->id());
        addChildren(into, node);
        addChildren(into, other);
    }
}

}  // namespace

// An empty set is not the same answer as no value: it means that no further card has to be built
// again.
std::optional<std::unordered_set<Uuid>> workspaceCardChanges(const WorkspaceMindmapNodeInputs& built,
                                                            const WorkspaceMindmapNodeInputs& now) {
    // These tests must stay ahead of the dereferences of editState, index and draftIdSets below.
    if (built.rollbackView || now.rollbackView || !built.editState || !now.editState || !built.index ||
        !now.index || !built.draftIdSets || !now.draftIdSets)
        return std::nullopt;
    if (!(built.capabilities == now.capabilities) || built.dualLayout != now.dualLayout ||
        built.flags != now.flags || built.remarks != now.remarks ||
        built.rollback.isRollbackMode != now.rollback.isRollbackMode)
        return std::nullopt;
    const auto& before = *built.editState;
    const auto& after = *now.editState;
    if (before.spectrum() != after.spectrum() || before.isSavedLocally() != after.isSavedLocally() ||
        built.sync.ready != now.sync.ready || built.sync.rollback != now.sync.rollback)
        return std::nullopt;

    // What a card's warnings read beside its node and children.
    if (nodeWarningSource() &&
        (!before.snapshot().problemContentNodeRefs().sameAs(after.snapshot().problemContentNodeRefs()) ||
         !before.snapshot().solutionFlows().sameAs(after.snapshot().solutionFlows()) ||
         !before.violationMarkers().sameAs(after.violationMarkers()) ||
         built.problemIdMapping != now.problemIdMapping))
        return std::nullopt;

    std::unordered_set<Uuid> changed;
    // Both the old and the new selection count: one card loses its selected look and the other
    // gains it.
    for (const auto* selection : {&built.selection, &now.selection})
        if (*selection) changed.insert((*selection)->nodeId);
    // A session's draft is judged against the state's node: both stacks'
    // nodes are judged again.
    for (const auto* sessions : {&built.sync.sessions, &now.sync.sessions})
        for (const auto& session : *sessions)
            if (session) changed.insert(session->nodeId());
    addDifference(changed, before.snapshot().changedNodeIds(), after.snapshot().changedNodeIds());
    addDifference(changed, before.snapshot().pendingNodeIds(), after.snapshot().pendingNodeIds());
    const auto& setsBefore = *built.draftIdSets;
    const auto& setsAfter = *now.draftIdSets;
    // Which nodes are in the snapshot and which are listed as children
    // changes only with records, which are compared below.
    addDifference(changed, setsBefore.rootIds, setsAfter.rootIds);
    addDifference(changed, setsBefore.removedIds, setsAfter.removedIds);
    // The same index object holds the same records and roots, so the walk over all nodes is
    // skipped.
    if (built.index != now.index) {
        // One pass sees only the nodes of its first index, so the second, with the indexes
        // swapped, is what finds added nodes.
        addChangedRecords(changed, *built.index, *now.index);
        addChangedRecords(changed, *now.index, *built.index);
        std::vector<Uuid> rootsBefore, rootsAfter;
        for (const auto& edge : built.index->roots()) rootsBefore.push_back(edge.childId);
        for (const auto& edge : now.index->roots()) rootsAfter.push_back(edge.childId);
        // The comparison keeps order: roots A, B against B, A have the same members, yet both are
        // added because their places changed.
        if (rootsBefore != rootsAfter) {
            changed.insert(rootsBefore.begin(), rootsBefore.end());
            changed.insert(rootsAfter.begin(), rootsAfter.end());
        }
    }
    return changed;
}

}  // namespace workspace
