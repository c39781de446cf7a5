#pragma once

#include "spectrum_editor/session/common/node_list.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/common/shared_list.h"
#include "spectrum_editor/session/index/id_slot_table.h"
#include "spectrum_editor/session/index/mind_map_edge.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace editor {

// The structure of a list of nodes: a node by id, its children and parents,
// the ordered edges under a parent, the ordered roots, and the node that
// holds a problem content. Built once and never changed; a node may have
// several parents, and a cycle builds without error.
class MindMapIndex {
public:
    struct BuildArgs {
        // Default: the spectrum's nodes. One of the two must be given.
        std::optional<std::vector<NodePtr>> nodes;
        // Default: the spectrum's root order, or empty without a spectrum.
        std::optional<std::vector<Uuid>> rootOrder;
        // True: an empty or useless root order gives no roots instead of
        // every parentless node.
        bool strictRoots = false;
        SpectrumPtr spectrum;
    };

    // A platform::StateError "MindMapIndex: parent <id> references missing
    // child <id>." when a child id names no node; an ArgumentError when
    // neither nodes nor a spectrum is given.
    [[nodiscard]] static MindMapIndex build(const BuildArgs& args);
    // The same over a snapshot's node list, sharing it.
    [[nodiscard]] static MindMapIndex build(const NodeList& nodes, const std::vector<Uuid>& rootOrder,
                                            bool strictRoots);

    // The nodes the index was built from.
    [[nodiscard]] const SharedList<NodePtr>& nodes() const { return nodes_; }
    // nodesById: with duplicate ids the last node wins.
    [[nodiscard]] NodePtr node(const Uuid& id) const;
    [[nodiscard]] bool contains(const Uuid& id) const { return slotOf_.find(id).has_value(); }
    // childrenById, parentsById, edgesByParent: empty for an id that is no
    // key.
    [[nodiscard]] const std::vector<NodePtr>& children(const Uuid& id) const;
    [[nodiscard]] const std::vector<NodePtr>& parents(const Uuid& id) const;
    [[nodiscard]] const std::vector<MindMapEdge>& edges(const Uuid& parentId) const;
    [[nodiscard]] const std::vector<MindMapEdge>& roots() const { return roots_; }
    // nodeIdByContentId: a content held by several nodes maps to the last.
    // Built on the first lookup (the structure's users rarely need it).
    [[nodiscard]] std::optional<Uuid> nodeIdForContent(const Uuid& contentId) const;

    [[nodiscard]] const std::vector<NodePtr>& parentsOf(const models::ServerNode& node) const {
        return parents(node.id());
    }
    [[nodiscard]] const std::vector<NodePtr>& childrenOf(const models::ServerNode& node) const {
        return children(node.id());
    }

    // The node holding a problem content and the place of that problem in
    // its problem list.
    [[nodiscard]] std::optional<std::pair<NodePtr, int>> findProblemSlot(const Uuid& contentId) const;

    // The branch under `root`, breadth-first over the children, each node
    // once; a node whose children reach outside the branch is copied with
    // only the ids inside. Its only root is `root`.
    [[nodiscard]] MindMapIndex subtree(const NodePtr& root) const;

private:
    struct Slot {
        NodePtr node;  // none at the place of a later node of a repeated id
        std::uint32_t childCount = 0;
        std::uint32_t parentCount = 0;
        std::vector<NodePtr> children;
        std::vector<NodePtr> parents;
        std::vector<MindMapEdge> edges;
    };

    static MindMapIndex buildFrom(SharedList<NodePtr> nodes, const std::vector<Uuid>& rootOrder, bool strictRoots);
    [[nodiscard]] const Slot* slot(const Uuid& id) const;

    SharedList<NodePtr> nodes_;
    IdSlotTable slotOf_;
    std::vector<Slot> slots_;
    std::vector<MindMapEdge> roots_;
    mutable std::shared_ptr<const std::unordered_map<Uuid, Uuid>> nodeIdByContentId_;
};

// Whether `target` lies on or below `from`: breadth-first over the index's
// children, each node once.
[[nodiscard]] bool reachesNode(const models::ServerNode& from, const models::ServerNode& target,
                               const MindMapIndex& index);

}  // namespace editor
