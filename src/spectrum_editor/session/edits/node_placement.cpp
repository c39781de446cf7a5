/*
 * Checks whether a node may go under a parent and builds the structure edits that place it. The
 * child-placing edits share withNodePlaced, which updates the node and its parent in one pass.
 * Root order is then worked out against the resulting node list: a node that gained a parent
 * leaves it, and one placed at the top is inserted. The edits don't run validateNodePlacement
 * themselves, so a caller has to do so beforehand.
 */
#include "spectrum_editor/session/edits/node_placement.h"

#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"
#include "spectrum_editor/session/history/problem_content_ref_ops.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>
#include <map>

namespace editor {

PlacementCheck validateNodePlacement(const models::ServerNode& node, const MindMapIndex& index,
                                     const models::ServerNode* parent) {
    if (!parent) return {};
    if (parent->id() == node.id()) return {false, QStringLiteral("不可以让节点指向自身")};
    const auto& children = parent->childrenIds();
    // The direct child list is searched for a duplicate, while reachesNode looks for a cycle;
    // either one refuses with the same message.
    if (std::find(children.begin(), children.end(), node.id()) != children.end() || reachesNode(node, *parent, index))
        return {false, QStringLiteral("存在循环引用或重复子节点")};
    return {};
}

namespace {

// The node put in (in place of the node of its id, else appended), then the
// child id placed in the first node with the parent's id, as two list steps
// would do them, with one copy of the node list.
NodeList withNodePlaced(const NodeList& nodes, const NodePtr& node, const Uuid* parentId, int index) {
    // Keyed by position in the original list, so node and parent can both change before the list
    // is copied once.
    std::map<std::size_t, NodePtr> changed;
    std::vector<NodePtr> appends;
    if (const auto at = nodes.indexOf(node->id()))
        changed[*at] = node;
    else
        appends.push_back(node);
    if (parentId) {
        NodePtr* parent = nullptr;
        if (const auto at = nodes.indexOf(*parentId)) {
            // try_emplace keeps an entry that is already there. If the parent sits at the position
            // just replaced by the node, the child goes into the new record, not the old one.
            const auto held = changed.try_emplace(*at, nodes[*at]).first;
            parent = &held->second;
        } else if (!appends.empty() && appends.front()->id() == *parentId) {
            parent = &appends.front();
        }
        // With a parent id that no node has, the node is still put in, but no child list names it.
        if (parent) {
            auto children = childIdsWithChildAt((*parent)->childrenIds(), node->id(), index);
            if (children != (*parent)->childrenIds())
                *parent = (*parent)->copyWith({.childrenIds = std::move(children)});
        }
    }
    std::vector<std::pair<std::size_t, NodePtr>> replacements;
    // Entries still pointing to the same record are left out, so an unchanged node causes no
    // replacement.
    for (auto& [at, item] : changed)
        if (item != nodes[at]) replacements.emplace_back(at, std::move(item));
    return nodes.edited(replacements, appends);
}

}  // namespace

StructureEdit insertChildAtEdit(const EditMindmapState& state, const IdSet& detachedIds, int position,
                                const NodePtr& node, const models::ServerNode& parent) {
    const auto& snapshot = state.snapshot();
    const Uuid parentId = parent.id();
    const NodeList nodes = withNodePlaced(snapshot.nodes(), node, &parentId, position - 1);
    // The root order is derived from the new nodes and the node's id then removed, because it now
    // hangs under a parent.
    return {.nodes = nodes,
            .rootNodeOrder = removeIdFrom(currentRootOrder(snapshot, nodes, detachedIds), node->id()),
            .changedNodeIds = snapshot.changedNodeIds().withAll({node->id(), parent.id()}),
            .pendingNodeIds = snapshot.pendingNodeIds().with(node->id()),
            .problemContentNodeRefs = rebuildProblemContentRefs(snapshot.problemContentNodeRefs(), *node)};
}

StructureEdit placeExistingNodeEdit(const EditMindmapState& state, const IdSet& detachedIds,
                                    const models::ServerNode* parent, const NodePtr& node, int position) {
    const auto& snapshot = state.snapshot();
    const Uuid parentId = parent ? parent->id() : Uuid();
    // A null id pointer means no parent. Position 1 becomes index 0, and position 0 becomes -1,
    // which the clamp also turns into 0.
    const NodeList nodes = withNodePlaced(snapshot.nodes(), node, parent ? &parentId : nullptr, position - 1);
    SharedList<Uuid> rootOrder;
    if (parent) {
        rootOrder = removeIdFrom(currentRootOrder(snapshot, nodes, detachedIds), node->id());
    } else {
        // insertIdAt removes the id before inserting it, so a node that was already a root moves
        // instead of appearing twice.
        rootOrder = insertIdAt(currentRootOrder(snapshot, nodes, detachedIds), node->id(), position - 1);
    }
    return {.nodes = nodes,
            .rootNodeOrder = std::move(rootOrder),
            .pendingNodeIds = snapshot.pendingNodeIds().with(node->id())};
}

StructureEdit addParentAboveEdit(const EditMindmapState& state, const IdSet& detachedIds, const NodePtr& newParent,
                                 const models::ServerNode& root, const std::optional<MindMapEdge>& rootEntry) {
    const auto& snapshot = state.snapshot();
    const std::vector<Uuid> onlyRoot{root.id()};
    // Whatever children the new parent arrived with are replaced by the root alone; a record that
    // already lists just the root is reused.
    const NodePtr parent =
        newParent->childrenIds() == onlyRoot ? newParent : newParent->copyWith({.childrenIds = onlyRoot});
    const NodeList nodes = snapshot.nodes().appended(parent);
    const SharedList<Uuid> order = currentRootOrder(snapshot, nodes, detachedIds);
    // The index is taken before the root is removed, so the parent lands in the same slot: in [A,
    // R, B], R is at 1, removal leaves [A, B], and inserting P at 1 gives [A, P, B].
    const auto at = std::find(order.begin(), order.end(), root.id());
    int index = 0;
    if (at != order.end())
        index = static_cast<int>(at - order.begin());
    else
        index = rootEntry ? rootEntry->order - 1 : static_cast<int>(order.size());
    return {.nodes = nodes,
            .rootNodeOrder = insertIdAt(removeIdFrom(order, root.id()), parent->id(), index),
            .changedNodeIds = snapshot.changedNodeIds().withAll({parent->id(), root.id()}),
            .pendingNodeIds = snapshot.pendingNodeIds().with(parent->id()),
            .problemContentNodeRefs = rebuildProblemContentRefs(snapshot.problemContentNodeRefs(), *parent)};
}

}  // namespace editor
