/*
 * Rebuilds a deleted or detached branch from one stored layer on top of the current structure. The
 * missing nodes go in first, then their links, then the layer's links inside the branch, and last
 * the link that hangs the branch root under a parent or among the roots. All of this happens in a
 * working structure that records rewritten child lists apart from the nodes, so a refusal at any
 * link leaves the state untouched. Only when every link is in are the node list and the edit
 * built.
 */
#include "spectrum_editor/session/edits/branch_restore.h"

#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"
#include "spectrum_editor/session/history/problem_content_ref_ops.h"
#include "spectrum_editor/session/index/graph_walk.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace editor {

namespace {

// Points at the node vector it was made from, which has to outlive it. The vector is kept beside
// the id map because the parent search depends on its order.
struct Layer {
    std::unordered_map<Uuid, NodePtr> byId;  // the first node of each id
    const std::vector<NodePtr>* nodes = nullptr;
    std::vector<Uuid> rootOrder;
};

Layer layerOf(const std::vector<NodePtr>& nodes, std::vector<Uuid> rootOrder) {
    Layer layer{.nodes = &nodes, .rootOrder = std::move(rootOrder)};
    for (const auto& node : nodes) layer.byId.emplace(node->id(), node);
    return layer;
}

bool holds(const std::vector<NodePtr>& nodes, const Uuid& id) {
    return std::any_of(nodes.begin(), nodes.end(), [&](const NodePtr& node) { return node->id() == id; });
}

// The structure being built: the current nodes, the appended ones, and the
// child lists the restore has rewritten so far.
class Structure {
public:
    explicit Structure(const NodeList& current) : current_(current) {}

    void append(const NodePtr& node) { appended_.emplace(node->id(), node); }
    [[nodiscard]] bool contains(const Uuid& id) const { return current_.contains(id) || appended_.contains(id); }
    // Rewritten lists come first, since they replace what the node records say. An id without a
    // node has no children, which lets walks pass over dangling links.
    [[nodiscard]] const std::vector<Uuid>& childrenOf(const Uuid& id) const {
        static const std::vector<Uuid> none;
        if (const auto at = children_.find(id); at != children_.end()) return at->second;
        if (const NodePtr* node = current_.find(id)) return (*node)->childrenIds();
        if (const auto at = appended_.find(id); at != appended_.end()) return at->second->childrenIds();
        return none;
    }
    void setChildren(const Uuid& id, std::vector<Uuid> children) { children_[id] = std::move(children); }

    // The walk stops at the target, so the flag keeps the result of the last id visited. The start
    // is visited too: a node reaches itself, and linking it to itself is refused.
    [[nodiscard]] bool reaches(const Uuid& from, const Uuid& target) const {
        bool reached = false;
        walkBreadthFirst(
            from, [&](const Uuid& id) -> const std::vector<Uuid>& { return childrenOf(id); },
            [&](const Uuid& id) {
                reached = id == target;
                return !reached;
            });
        return reached;
    }

    // A link that is not there yet: refused when it would close a cycle.
    [[nodiscard]] bool link(const Uuid& parent, const Uuid& child, int index) {
        const auto& children = childrenOf(parent);
        // A link already present adds no new path, so it is only moved to the index and needs no
        // cycle check. For a new one, with A above B, linking A under B fails because A reaches B.
        const bool present = std::find(children.begin(), children.end(), child) != children.end();
        if (!present && reaches(child, parent)) return false;
        setChildren(parent, childIdsWithChildAt(children, child, index));
        return true;
    }

    [[nodiscard]] NodeList build(const std::vector<NodePtr>& appendOrder) const {
        std::vector<NodePtr> nodes = current_.vector();
        nodes.insert(nodes.end(), appendOrder.begin(), appendOrder.end());
        std::unordered_set<Uuid> rewritten;
        for (auto& node : nodes) {
            const auto at = children_.find(node->id());
            // Where an id occurs twice, only its first node takes the rewritten list. Nodes whose
            // list did not change keep their record without a copy.
            if (at == children_.end() || !rewritten.insert(node->id()).second) continue;
            if (at->second != node->childrenIds()) node = node->copyWith({.childrenIds = at->second});
        }
        return NodeList(std::move(nodes));
    }

private:
    const NodeList& current_;
    std::unordered_map<Uuid, NodePtr> appended_;
    std::unordered_map<Uuid, std::vector<Uuid>> children_;
};

}  // namespace

SnapshotLayers SnapshotLayers::of(const EditMindmapState& state, const models::EditSpectrum* loaded) {
    SnapshotLayers layers{.baselineNodes = state.spectrum()->nodes(),
                          .baselineRootOrder = state.spectrum()->rootNodeOrder()};
    // Without a loaded record the previous layer stays unset, and restores fall back to the
    // baseline.
    if (loaded) {
        layers.previousNodes = loaded->previousNodes();
        layers.previousRootOrder = loaded->previousRootOrder();
    }
    return layers;
}

std::variant<BranchRestore, BranchRestoreRefusal> restoreBranchEdit(const EditMindmapState& state,
                                                                    const SnapshotLayers& layers,
                                                                    const IdSet& detachedIds, const Uuid& nodeId) {
    const bool inPrevious = layers.previousNodes && holds(*layers.previousNodes, nodeId);
    if (!inPrevious && !holds(layers.baselineNodes, nodeId)) return BranchRestoreRefusal::notInAnyLayer;
    // One layer serves the whole restore: nodes, links and root position are not mixed between the
    // two.
    const Layer layer = inPrevious
                            ? layerOf(*layers.previousNodes, layers.previousRootOrder.value_or(std::vector<Uuid>{}))
                            : layerOf(layers.baselineNodes, layers.baselineRootOrder);

    // The branch, breadth-first through the layer; each id once, so a cycle
    // in the layer ends.
    std::vector<Uuid> branch;
    walkBreadthFirst(
        nodeId,
        [&](const Uuid& id) -> const std::vector<Uuid>& {
            static const std::vector<Uuid> none;
            const auto at = layer.byId.find(id);
            return at == layer.byId.end() ? none : at->second->childrenIds();
        },
        [&](const Uuid& id) {
            // A child id the layer has no node for is left out, so the lookups by branch id below
            // always succeed.
            if (layer.byId.contains(id)) branch.push_back(id);
            return true;
        });
    const std::unordered_set<Uuid> inBranch(branch.begin(), branch.end());

    const auto& snapshot = state.snapshot();
    Structure structure(snapshot.nodes());
    std::vector<NodePtr> appended;
    // All missing nodes are appended before any child list is filtered, as a node may list one
    // that is appended after it.
    for (const auto& id : branch)
        if (!structure.contains(id)) {
            appended.push_back(layer.byId.at(id));
            structure.append(appended.back());
        }
    // An appended node keeps only the children that name a node of the list.
    // Its links go in one at a time, each checked against what is in so far.
    std::vector<std::vector<Uuid>> appendedChildren;
    for (const auto& node : appended) {
        std::vector<Uuid> kept;
        for (const auto& child : node->childrenIds())
            if (structure.contains(child)) kept.push_back(child);
        appendedChildren.push_back(std::move(kept));
        // Emptied so that the stored list does not count as already linked. Otherwise the checks
        // below would walk links that have not been checked yet.
        structure.setChildren(node->id(), {});
    }
    for (std::size_t i = 0; i < appended.size(); ++i)
        for (const auto& child : appendedChildren[i]) {
            auto children = structure.childrenOf(appended[i]->id());
            if (std::find(children.begin(), children.end(), child) != children.end()) continue;
            // If the layer has A listing B and B listing A, the link from A goes in first; the one
            // from B is then refused, because A already reaches B.
            if (structure.reaches(child, appended[i]->id())) return BranchRestoreRefusal::wouldCloseCycle;
            children.push_back(child);
            structure.setChildren(appended[i]->id(), std::move(children));
        }
    // The layer's links inside the branch, at their layer places.
    for (const auto& id : branch) {
        // For appended nodes this mostly settles positions, as their links are in already. For
        // nodes that were still in the current list it puts back the links they have lost.
        const auto& layerChildren = layer.byId.at(id)->childrenIds();
        for (std::size_t j = 0; j < layerChildren.size(); ++j)
            if (inBranch.contains(layerChildren[j]) && !structure.link(id, layerChildren[j], static_cast<int>(j)))
                return BranchRestoreRefusal::wouldCloseCycle;
    }

    // The branch root's place: its layer parent (the last that lists it),
    // else the parent it was detached from, else the roots.
    std::optional<Uuid> parentId;
    NodePtr layerParent;
    // There is no early exit, so with several parents in the layer the last one in node order is
    // used.
    for (const auto& candidate : *layer.nodes) {
        const auto& children = candidate->childrenIds();
        if (std::find(children.begin(), children.end(), nodeId) != children.end()) {
            parentId = candidate->id();
            layerParent = candidate;
        }
    }
    if (!parentId) parentId = snapshot.detachedParentIds().value(nodeId);

    SharedList<Uuid> rootOrder = currentRootOrder(snapshot, snapshot.nodes(), detachedIds);
    // A parent may be known by id and still have no node, neither in the current list nor in the
    // branch; the node then becomes a root. It takes its index from the layer's root order, or one
    // past the current end if it was not a root there.
    if (!parentId || !structure.contains(*parentId)) {
        const auto at = std::find(layer.rootOrder.begin(), layer.rootOrder.end(), nodeId);
        const int index = at == layer.rootOrder.end() ? static_cast<int>(rootOrder.size() + 1)
                                                      : static_cast<int>(at - layer.rootOrder.begin());
        rootOrder = insertIdAt(rootOrder, nodeId, index);
    } else {
        // The index is the length of the layer parent's child list, 3 for three children, wherever
        // the node stood among them. Under a parent known only from the detachment it is 0.
        const int index = layerParent ? static_cast<int>(layerParent->childrenIds().size()) : 0;
        if (!structure.link(*parentId, nodeId, index)) return BranchRestoreRefusal::wouldCloseCycle;
        // Now a child, the node must not stay listed as a root as well.
        rootOrder = removeIdFrom(rootOrder, nodeId);
    }

    const NodeList nodes = structure.build(appended);
    std::vector<Uuid> removed;
    for (const auto& id : snapshot.removedNodes())
        if (!inBranch.contains(id)) removed.push_back(id);
    SharedList<ContentRefPtr> refs = snapshot.problemContentNodeRefs();
    // Read from the built list, so the references follow the nodes as restored. Each pass starts
    // from the result of the one before.
    for (const auto& id : branch)
        if (const NodePtr* node = nodes.find(id)) refs = rebuildProblemContentRefs(refs, **node);
    return BranchRestore{.edit = {.nodes = nodes,
                                  .rootNodeOrder = std::move(rootOrder),
                                  .removedNodes = SharedList<Uuid>(std::move(removed)),
                                  .changedNodeIds = snapshot.changedNodeIds().withAll(branch),
                                  .problemContentNodeRefs = std::move(refs)},
                         .branchIds = branch};
}

}  // namespace editor
