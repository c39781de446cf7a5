/*
 * Looks up where a node stands among the roots or under a parent, and builds the edit that puts it
 * at another index there. Nodes handed in serve mainly for their ids: the lookup and the edit take
 * children and roots from the state, so a caller's older copy does not decide the answer. The move
 * runs through the notifier, which supplies the state that the edit is built from.
 */
#include "spectrum_editor/views/workspace/logic/sibling_order.h"

#include "platform/core/failure.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>
#include <vector>

namespace workspace {

using editor::EditMindmapState;
using editor::NodePtr;
using editor::Uuid;

namespace {

int indexIn(const std::vector<Uuid>& ids, const Uuid& id) {
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
}

// The node's parents in the index; none when the structure does not build
// (a child id naming no node), so a bad structure answers "no place".
std::vector<NodePtr> parentsOf(const EditMindmapState& state, const Uuid& id) {
    try {
        return state.mindMapIndex().parents(id);
    } catch (const platform::StateError&) {
        return {};
    }
}

SiblingPosition underParent(const NodePtr& node, const NodePtr& parent) {
    const auto& children = parent->childrenIds();
    return {indexIn(children, node->id()), parent, static_cast<int>(children.size())};
}

}  // namespace

// The order of the lookups decides the answer for a node that is both a root and a listed child.
// Without a hint the root place wins; with one, the hinted parent comes first, then a sole parent,
// and the roots last.
SiblingPosition siblingPositionOf(const EditMindmapState& state, const NodePtr& given, const NodePtr& parentHint) {
    const NodePtr node = state.findNodeOr(given->id(), given);
    const auto& roots = state.snapshot().rootNodeOrder().vector();
    const int rootCount = static_cast<int>(roots.size());
    if (!parentHint) {
        if (const int at = indexIn(roots, node->id()); at >= 0) return {at, nullptr, rootCount};
        const auto parents = parentsOf(state, node->id());
        if (parents.size() != 1) return {};
        return underParent(node, parents.front());
    }
    const NodePtr parent = state.findNodeOr(parentHint->id(), parentHint);
    // The hint holds only while the parent's current version still lists the node; after a move
    // elsewhere the search goes on without it.
    if (indexIn(parent->childrenIds(), node->id()) >= 0) return underParent(node, parent);
    const auto parents = parentsOf(state, node->id());
    if (parents.size() == 1) return underParent(node, parents.front());
    if (const int at = indexIn(roots, node->id()); at >= 0) return {at, nullptr, rootCount};
    // Here the hinted parent and its child count are returned although the node was not found, so
    // a miss shows in the index of -1, not in an empty parent.
    return {-1, parent, static_cast<int>(parent->childrenIds().size())};
}

// Both branches return an edit, even when the node already stands at the index.
std::optional<editor::StructureEdit> moveNodeAmongSiblingsEdit(const EditMindmapState& state,
                                                               const editor::IdSet& detachedIds, int index,
                                                               const Uuid& nodeId, const NodePtr& parent) {
    const auto& snapshot = state.snapshot();
    const editor::NodeList nodes = snapshot.nodes();
    editor::StructureEdit edit;
    if (!parent) {
        const auto roots = editor::currentRootOrder(snapshot, nodes, detachedIds);
        edit.nodes = nodes;
        edit.rootNodeOrder = editor::insertIdAt(roots, nodeId, index);
        edit.changedNodeIds = snapshot.changedNodeIds().with(nodeId);
        return edit;
    }
    const auto at = nodes.indexOf(parent->id());
    // The children are read from the snapshot's node, not from the passed parent. A parent absent
    // from the snapshot, or one not listing the node, leaves the node list as it is, yet both ids
    // are still marked changed.
    const bool listsNode = at && indexIn(nodes[*at]->childrenIds(), nodeId) >= 0;
    edit.nodes = listsNode ? editor::insertChildIdInParent(nodes, parent->id(), nodeId, index) : nodes;
    edit.changedNodeIds = snapshot.changedNodeIds().with(nodeId).with(parent->id());
    return edit;
}

void moveNodeAmongSiblings(editor::EditMindmapNotifier& notifier, int index, const Uuid& nodeId,
                           const NodePtr& parent) {
    notifier.applyStructureEdit([&](const EditMindmapState& state) {
        // The detached ids come from the same state as the edit, so the root order is worked out
        // from matching data.
        return moveNodeAmongSiblingsEdit(state, editor::detachedNodeIds(state, notifier.currentPastedNodeIds()), index,
                                         nodeId, parent);
    });
}

}  // namespace workspace
