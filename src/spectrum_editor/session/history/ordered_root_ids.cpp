/*
 * Reduces a stored root order to its live, unique ids and, when nothing is left and the caller
 * permits it, derives the roots from the child links instead. currentRootOrder runs the same
 * routine with a snapshot's order but the caller's node list.
 */
#include "spectrum_editor/session/history/ordered_root_ids.h"

#include "spectrum_editor/session/state/mindmap_snapshot.h"

#include <unordered_set>

namespace editor {

SharedList<Uuid> orderedRootIds(const NodeList& nodes, const SharedList<Uuid>& rootOrder, bool fallbackAllowed,
                                const IdSet& excluded, const IdSet& removed) {
    std::vector<Uuid> kept;
    std::unordered_set<Uuid> seen;
    bool unchanged = true;
    for (const auto& id : rootOrder) {
        // `excluded` plays no part here: a detached id stays in a given order unless it is also
        // removed or has no node.
        if (!nodes.contains(id) || removed.contains(id) || !seen.insert(id).second) {
            unchanged = false;
            continue;
        }
        kept.push_back(id);
    }
    if (unchanged) {
        if (!rootOrder.empty() || !fallbackAllowed) return rootOrder;
    } else if (!kept.empty() || !fallbackAllowed) {
        return SharedList<Uuid>(std::move(kept));
    }

    // Children of excluded nodes are not collected, so a node whose only parent is excluded
    // becomes a root itself.
    std::unordered_set<Uuid> children;
    for (const auto& node : nodes)
        if (!excluded.contains(node->id())) children.insert(node->childrenIds().begin(), node->childrenIds().end());
    std::vector<Uuid> roots;
    std::unordered_set<Uuid> taken;
    for (const auto& node : nodes) {
        const Uuid id = node->id();
        if (!excluded.contains(id) && !children.contains(id) && taken.insert(id).second) roots.push_back(id);
    }
    return SharedList<Uuid>(std::move(roots));
}

SharedList<Uuid> currentRootOrder(const MindmapSnapshot& snapshot, const NodeList& nodes, const IdSet& detachedIds) {
    const IdSet removed = IdSet::of(snapshot.removedNodes().vector());
    return orderedRootIds(nodes, snapshot.rootNodeOrder(), !snapshot.hasRootOrder(), detachedIds.withAll(removed.ids()),
                          removed);
}

}  // namespace editor
