/*
 * Reorders nodes and edits id lists for the structure edits by building new lists beside the old
 * ones. The node operations find their target by id through indexOf and swap in a copied record,
 * while the id operations work on plain sequences. Insert positions all pass through one clamp,
 * and they count in the list after the moved id was taken out.
 */
#include "spectrum_editor/session/edits/node_list_ops.h"

#include <algorithm>
#include <unordered_set>

namespace editor {

namespace {

// The sign is tested before the cast: -1 as std::size_t would be huge and land at the end instead
// of the front.
std::size_t clampIndex(int index, std::size_t size) {
    if (index < 0) return 0;
    return std::min(static_cast<std::size_t>(index), size);
}

}  // namespace

NodeList nodesForIds(const NodeList& nodes, const std::vector<Uuid>& ids) {
    std::vector<NodePtr> ordered;
    ordered.reserve(nodes.size());
    // Holds positions rather than ids, so a repeated id places its node once and a second node
    // with the same id still follows in the loop below. Nodes [A, B, C] with ids [C, X, A, C] give
    // [C, A, B].
    std::unordered_set<std::size_t> taken;
    for (const auto& id : ids)
        if (const auto at = nodes.indexOf(id); at && taken.insert(*at).second) ordered.push_back(nodes[*at]);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!taken.contains(i)) ordered.push_back(nodes[i]);
    // Each position was added exactly once, so both ranges have equal length, which this form of
    // std::equal needs.
    if (std::equal(ordered.begin(), ordered.end(), nodes.begin())) return nodes;
    return NodeList(std::move(ordered));
}

NodeList removeChildIdFromNode(const NodeList& nodes, const Uuid& parentId, const Uuid& childId) {
    const auto at = nodes.indexOf(parentId);
    if (!at) return nodes;
    const NodePtr& parent = nodes[*at];
    std::vector<Uuid> children = parent->childrenIds();
    const auto child = std::find(children.begin(), children.end(), childId);
    if (child == children.end()) return nodes;
    children.erase(child);
    return nodes.replacedAt(*at, parent->copyWith({.childrenIds = std::move(children)}));
}

SharedList<Uuid> removeIdFrom(const SharedList<Uuid>& ids, const Uuid& id) {
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end()) return ids;
    std::vector<Uuid> rest(ids.begin(), at);
    rest.insert(rest.end(), std::next(at), ids.end());
    return SharedList<Uuid>(std::move(rest));
}

NodeList replaceOrAppendNode(const NodeList& nodes, const NodePtr& node) { return nodes.replacedOrAppended(node); }

SharedList<Uuid> insertIdAt(const SharedList<Uuid>& ids, const Uuid& id, int index) {
    std::vector<Uuid> rest;
    rest.reserve(ids.size() + 1);
    // Drops all occurrences, unlike childIdsWithChildAt. Moving A to index 2 in [A, B, C] first
    // leaves [B, C], then gives [B, C, A].
    for (const auto& other : ids)
        if (other != id) rest.push_back(other);
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(clampIndex(index, rest.size())), id);
    return SharedList<Uuid>(std::move(rest));
}

std::vector<Uuid> childIdsWithChildAt(const std::vector<Uuid>& children, const Uuid& childId, int index) {
    std::vector<Uuid> result = children;
    if (const auto at = std::find(result.begin(), result.end(), childId); at != result.end()) result.erase(at);
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(clampIndex(index, result.size())), childId);
    return result;
}

NodeList insertChildIdInParent(const NodeList& nodes, const Uuid& parentId, const Uuid& childId, int index) {
    const auto at = nodes.indexOf(parentId);
    if (!at) return nodes;
    const NodePtr& parent = nodes[*at];
    auto children = childIdsWithChildAt(parent->childrenIds(), childId, index);
    // A child already at the wanted place yields an equal list, so the parent isn't copied.
    if (children == parent->childrenIds()) return nodes;
    return nodes.replacedAt(*at, parent->copyWith({.childrenIds = std::move(children)}));
}

}  // namespace editor
