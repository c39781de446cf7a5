/*
 * Collects the visible ids by giving a depth-first walk three callbacks: the children of an id,
 * the test for ids to skip, and the collector.
 */
#include "spectrum_editor/session/state/visible_nodes.h"

#include "spectrum_editor/session/index/graph_walk.h"

namespace editor {

IdSet collectVisibleNodeIds(const NodeList& nodes, const IdSet& stagedIds, const IdSet& removedIds,
                            const std::vector<Uuid>& rootOrder) {
    if (nodes.empty() || rootOrder.empty()) return {};
    std::vector<Uuid> reached;
    walkDepthFirst(
        rootOrder,
        [&](const Uuid& id) -> const std::vector<Uuid>* {
            // Null stands for an id without a node, which differs from a node with an empty child
            // list.
            const NodePtr* node = nodes.find(id);
            return node ? &(*node)->childrenIds() : nullptr;
        },
        [&](const Uuid& id) { return removedIds.contains(id) || stagedIds.contains(id); },
        [&](const Uuid& id) { reached.push_back(id); });
    return IdSet::of(reached);
}

}  // namespace editor
