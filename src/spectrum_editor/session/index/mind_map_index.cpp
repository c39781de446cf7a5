#include "spectrum_editor/session/index/mind_map_index.h"

#include "platform/core/failure.h"
#include "spectrum_editor/session/index/graph_walk.h"

#include <unordered_set>

namespace editor {

namespace {

template <class T>
const std::vector<T>& emptyList() {
    static const std::vector<T> empty;
    return empty;
}

// The children of an id in the index, for the walks.
struct ChildrenIn {
    const MindMapIndex& index;
    const std::vector<NodePtr>& operator()(const Uuid& id) const { return index.children(id); }
};

}  // namespace

MindMapIndex MindMapIndex::build(const BuildArgs& args) {
    if (!args.nodes && !args.spectrum)
        throw platform::ArgumentError(QStringLiteral("MindMapIndex.build needs nodes or a spectrum."));
    SharedList<NodePtr> nodes = args.nodes ? SharedList<NodePtr>(*args.nodes) : SharedList<NodePtr>(args.spectrum->nodes());
    const std::vector<Uuid> rootOrder =
        args.rootOrder ? *args.rootOrder : args.spectrum ? args.spectrum->rootNodeOrder() : std::vector<Uuid>{};
    return buildFrom(std::move(nodes), rootOrder, args.strictRoots);
}

MindMapIndex MindMapIndex::build(const NodeList& nodes, const std::vector<Uuid>& rootOrder, bool strictRoots) {
    return buildFrom(nodes.items(), rootOrder, strictRoots);
}

MindMapIndex MindMapIndex::buildFrom(SharedList<NodePtr> nodes, const std::vector<Uuid>& rootOrder, bool strictRoots) {
    MindMapIndex index;
    index.nodes_ = std::move(nodes);
    index.slots_.reserve(index.nodes_.size());
    for (const auto& node : index.nodes_) index.slots_[node->id()].node = node;

    for (const auto& parent : index.nodes_) {
        const auto& childIds = parent->childrenIds();
        Slot& parentSlot = index.slots_[parent->id()];
        for (std::size_t j = 0; j < childIds.size(); ++j) {
            const auto child = index.slots_.find(childIds[j]);
            if (child == index.slots_.end())
                throw platform::StateError(QStringLiteral("MindMapIndex: parent %1 references missing child %2.")
                                               .arg(parent->id().toString(), childIds[j].toString()));
            parentSlot.children.push_back(child->second.node);
            child->second.parents.push_back(parentSlot.node);
            parentSlot.edges.push_back({childIds[j], parent->id(), static_cast<int>(j) + 1});
        }
    }

    const auto isParentless = [&](const Uuid& id) {
        const auto at = index.slots_.find(id);
        return at != index.slots_.end() && at->second.parents.empty();
    };
    for (const auto& id : rootOrder)
        if (isParentless(id))
            index.roots_.push_back({id, std::nullopt, static_cast<int>(index.roots_.size()) + 1});
    if (index.roots_.empty() && !strictRoots)
        for (const auto& node : index.nodes_)
            if (isParentless(node->id()))
                index.roots_.push_back({node->id(), std::nullopt, static_cast<int>(index.roots_.size()) + 1});

    for (const auto& node : index.nodes_)
        for (const auto& problem : node->problems()) {
            std::optional<Uuid> contentId = problem->contentId();
            if (!contentId && problem->content()) contentId = problem->content()->id();
            if (contentId) index.nodeIdByContentId_[*contentId] = node->id();
        }
    return index;
}

NodePtr MindMapIndex::node(const Uuid& id) const {
    const auto at = slots_.find(id);
    return at == slots_.end() ? nullptr : at->second.node;
}

const std::vector<NodePtr>& MindMapIndex::children(const Uuid& id) const {
    const auto at = slots_.find(id);
    return at == slots_.end() ? emptyList<NodePtr>() : at->second.children;
}

const std::vector<NodePtr>& MindMapIndex::parents(const Uuid& id) const {
    const auto at = slots_.find(id);
    return at == slots_.end() ? emptyList<NodePtr>() : at->second.parents;
}

const std::vector<MindMapEdge>& MindMapIndex::edges(const Uuid& parentId) const {
    const auto at = slots_.find(parentId);
    return at == slots_.end() ? emptyList<MindMapEdge>() : at->second.edges;
}

std::optional<Uuid> MindMapIndex::nodeIdForContent(const Uuid& contentId) const {
    const auto at = nodeIdByContentId_.find(contentId);
    if (at == nodeIdByContentId_.end()) return std::nullopt;
    return at->second;
}

std::optional<std::pair<NodePtr, int>> MindMapIndex::findProblemSlot(const Uuid& contentId) const {
    const auto nodeId = nodeIdForContent(contentId);
    if (!nodeId) return std::nullopt;
    const NodePtr holder = node(*nodeId);
    if (!holder) return std::nullopt;
    const auto& problems = holder->problems();
    for (std::size_t i = 0; i < problems.size(); ++i) {
        std::optional<Uuid> id = problems[i]->contentId();
        if (!id && problems[i]->content()) id = problems[i]->content()->id();
        if (id == contentId) return std::pair{holder, static_cast<int>(i)};
    }
    return std::nullopt;
}

MindMapIndex MindMapIndex::subtree(const NodePtr& root) const {
    std::vector<NodePtr> taken;
    std::unordered_set<Uuid> inside;
    walkBreadthFirst(root->id(), ChildrenIn{*this}, [&](const Uuid& id) {
        const NodePtr found = id == root->id() && !contains(id) ? root : node(id);
        taken.push_back(found);
        inside.insert(id);
        return true;
    });
    for (auto& member : taken) {
        const auto& ids = member->childrenIds();
        bool reachesOut = false;
        for (const auto& id : ids)
            if (!inside.contains(id)) reachesOut = true;
        if (!reachesOut) continue;
        std::vector<Uuid> kept;
        for (const auto& id : ids)
            if (inside.contains(id)) kept.push_back(id);
        member = member->copyWith({.childrenIds = std::move(kept)});
    }
    return buildFrom(SharedList<NodePtr>(std::move(taken)), {root->id()}, true);
}

bool reachesNode(const models::ServerNode& from, const models::ServerNode& target, const MindMapIndex& index) {
    bool reached = false;
    walkBreadthFirst(from.id(), ChildrenIn{index}, [&](const Uuid& id) {
        reached = id == target.id();
        return !reached;
    });
    return reached;
}

}  // namespace editor
