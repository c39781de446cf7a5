#include "spectrum_editor/views/workspace/logic/rollback_structure_overlay.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace workspace {

using editor::NodePtr;
using editor::Uuid;

namespace {

using NodesById = std::unordered_map<Uuid, NodePtr>;
using ParentsById = std::unordered_map<Uuid, Uuid>;

// Later nodes of an id replace earlier ones.
void layOver(NodesById& table, const std::vector<NodePtr>& nodes) {
    for (const auto& node : nodes) table[node->id()] = node;
}

void addChildParents(ParentsById& parents, const NodePtr& node) {
    for (const auto& child : node->childrenIds()) parents[child] = node->id();
}

bool lists(const std::vector<Uuid>& ids, const Uuid& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// What the overlay shows, in the order nodes joined, with the roots.
class ShownTree {
public:
    ShownTree(const editor::IdMap& formerParents, std::vector<Uuid> roots)
        : formerParents_(formerParents), roots_(std::move(roots)) {}

    void put(const NodePtr& node) {
        if (at_.contains(node->id())) return;
        at_.emplace(node->id(), nodes_.size());
        nodes_.push_back(node);
    }

    void addGhost(const Uuid& start, const NodesById& table, const ParentsById& parents) {
        struct Frame {
            Uuid id;
            NodePtr node;
            Uuid parent;
            bool parentVisited = false;
        };
        std::vector<Frame> stack;
        std::unordered_set<Uuid> adding;
        const auto open = [&](const Uuid& id) {
            if (at_.contains(id)) return;
            const auto found = table.find(id);
            if (found == table.end()) return;
            std::optional<Uuid> parent;
            if (const auto p = parents.find(id); p != parents.end()) {
                parent = p->second;
            } else {
                parent = formerParents_.value(id);
            }
            // A parent still being added closes a cycle: no parent then.
            if (parent && (*parent == id || adding.contains(*parent))) parent.reset();
            if (!parent) {
                appendRoot(id);
                putGhost(found->second);
                return;
            }
            adding.insert(id);
            stack.push_back({id, found->second, *parent});
        };
        open(start);
        while (!stack.empty()) {
            if (!stack.back().parentVisited) {
                stack.back().parentVisited = true;
                const Uuid parent = stack.back().parent;
                open(parent);
                continue;
            }
            const Frame frame = stack.back();
            stack.pop_back();
            adding.erase(frame.id);
            if (const auto parentAt = at_.find(frame.parent); parentAt != at_.end()) {
                NodePtr& parent = nodes_[parentAt->second];
                if (!lists(parent->childrenIds(), frame.id)) {
                    auto children = parent->childrenIds();
                    children.push_back(frame.id);
                    parent = parent->copyWith({.childrenIds = std::move(children)});
                }
            } else {
                appendRoot(frame.id);
            }
            putGhost(frame.node);
        }
    }

    [[nodiscard]] RollbackStructureOverlay finish() const {
        std::vector<NodePtr> nodes;
        nodes.reserve(nodes_.size());
        for (const auto& node : nodes_) {
            const auto& children = node->childrenIds();
            if (std::all_of(children.begin(), children.end(), [&](const Uuid& c) { return at_.contains(c); })) {
                nodes.push_back(node);
                continue;
            }
            std::vector<Uuid> kept;
            std::copy_if(children.begin(), children.end(), std::back_inserter(kept),
                         [&](const Uuid& c) { return at_.contains(c); });
            nodes.push_back(node->copyWith({.childrenIds = std::move(kept)}));
        }
        return {editor::MindMapIndex::build(editor::NodeList(std::move(nodes)), roots_, true),
                editor::IdSet::of(ghosts_)};
    }

private:
    void appendRoot(const Uuid& id) {
        if (!lists(roots_, id)) roots_.push_back(id);
    }

    void putGhost(const NodePtr& node) {
        put(node);
        ghosts_.push_back(node->id());
    }

    const editor::IdMap& formerParents_;
    std::vector<Uuid> roots_;
    std::vector<NodePtr> nodes_;
    std::unordered_map<Uuid, std::size_t> at_;
    std::vector<Uuid> ghosts_;
};

}  // namespace

RollbackStructureOverlay RollbackStructureOverlay::build(const Inputs& in) {
    ShownTree shown(in.formerParents, in.currentRootOrder);
    for (const auto& node : in.currentNodes)
        if (!in.detachedIds.contains(node->id())) shown.put(node);

    NodesById previous;
    layOver(previous, in.previousNodes);
    ParentsById previousParents;
    for (const auto& node : in.previousNodes) addChildParents(previousParents, node);

    for (const auto& id : in.syncRemovedIds) shown.addGhost(id, previous, previousParents);

    // Merged in the order current, previous, synced; the parents follow the
    // merged nodes, and the previous structure's parents win.
    std::vector<NodePtr> mergedNodes;
    std::unordered_map<Uuid, std::size_t> mergedAt;
    const auto merge = [&](const std::vector<NodePtr>& nodes) {
        for (const auto& node : nodes) {
            if (const auto at = mergedAt.find(node->id()); at != mergedAt.end()) {
                mergedNodes[at->second] = node;
            } else {
                mergedAt.emplace(node->id(), mergedNodes.size());
                mergedNodes.push_back(node);
            }
        }
    };
    merge(in.currentNodes);
    merge(in.previousNodes);
    merge(in.syncedNodes);
    NodesById merged;
    layOver(merged, mergedNodes);
    ParentsById mergedParents;
    for (const auto& node : mergedNodes) addChildParents(mergedParents, node);
    for (const auto& [child, parent] : previousParents) mergedParents[child] = parent;

    for (const auto& id : in.lostIds) shown.addGhost(id, merged, mergedParents);
    return shown.finish();
}

}  // namespace workspace
