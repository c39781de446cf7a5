/*
 * Judges whether a node card warns of a broken place in the tree, and whether a node holds
 * unsynced changes. nodeSurfaceAppearance asks the snapshot first and the displayed index second.
 * Where idSets is null, the same questions are answered from the snapshot's own lists.
 */
#include "spectrum_editor/views/workspace/logic/structure_draft_view.h"

#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/workspace/logic/node_sync_state.h"

#include <algorithm>

namespace workspace {

using editor::Uuid;

namespace {

bool listedIn(const std::vector<Uuid>& ids, const Uuid& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool listedAsChild(const editor::MindmapSnapshot& snapshot, const Uuid& id) {
    return std::any_of(snapshot.nodes().begin(), snapshot.nodes().end(),
                       [&](const editor::NodePtr& node) { return listedIn(node->childrenIds(), id); });
}

}  // namespace

StructureDraftNodeSurfaceAppearance StructureDraftView::nodeSurfaceAppearance(const Uuid& id) const {
    using enum StructureDraftNodeSurfaceAppearance;
    const bool removed = idSets ? idSets->removedIds.contains(id) : listedIn(snapshot.removedNodes().vector(), id);
    if (removed) return destructiveStructural;
    const bool isRoot = idSets ? idSets->rootIds.contains(id) : listedIn(snapshot.rootNodeOrder().vector(), id);
    const bool inSnapshot = idSets ? idSets->nodeIds.contains(id) : static_cast<bool>(snapshot.nodes().indexOf(id));
    // A root needs no parent, so only a non-root can be an orphan. Without idSets this may scan
    // the child lists of all nodes.
    if (inSnapshot && !isRoot) {
        const bool child = idSets ? idSets->childIds.contains(id) : listedAsChild(snapshot, id);
        if (!child) return destructiveStructural;
    }
    if (!index.contains(id) || isRoot) return none;
    const auto& parents = index.parents(id);
    // Each parent is looked up again by id, so the child list read is the one the index holds now.
    // One parent that lists the node is enough; a shown non-root without parents gets the warning,
    // as any_of over nothing is false.
    const bool stillListed = std::any_of(parents.begin(), parents.end(), [&](const editor::NodePtr& parent) {
        const auto current = index.node(parent->id());
        return current && listedIn(current->childrenIds(), id);
    });
    return stillListed ? none : destructiveStructural;
}

bool nodeHasProblemWithoutContent(const editor::models::ServerNode& node) {
    return std::any_of(node.problems().begin(), node.problems().end(),
                       [](const editor::ProblemPtr& problem) { return !problem->contentId(); });
}

bool nodeHasLocalChanges(const editor::EditMindmapState& state, const editor::models::ServerNode& node) {
    const auto& snapshot = state.snapshot();
    if (snapshot.changedNodeIds().contains(node.id()) || snapshot.pendingNodeIds().contains(node.id())) return true;
    // A node known to the baseline counts as changed here only for a problem without a content id.
    if (baselineNodeOf(state, node.id())) return nodeHasProblemWithoutContent(node);
    return true;
}

}  // namespace workspace
