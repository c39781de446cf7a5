/*
 * Turns a flat list of nodes into a graph of children, parents, ordered edges and roots, and
 * answers lookups on it. Both public builds and subtree end in buildFrom, which gives each
 * distinct id a slot number through slotOf_ and keeps that id's data in slots_ under the same
 * number. Lookups by id go through slot(), so an unknown id gives an empty result rather than an
 * error. The map from contents to nodes stands apart: it is filled by the first content lookup and
 * reused afterwards.
 */
#include "spectrum_editor/session/index/mind_map_index.h"

#include "platform/core/failure.h"
#include "spectrum_editor/session/index/graph_walk.h"

#include <unordered_set>

namespace editor {

namespace {

template <class T>
const std::vector<T>& emptyList() {
    // The lookups return references, so the empty answer has to outlive the call; one static list
    // per element type serves them.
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
    SharedList<NodePtr> nodes(args.nodes ? *args.nodes : args.spectrum->nodes());
    // A root order that is given but empty still counts as given: the spectrum's own order is then
    // not consulted.
    const std::vector<Uuid> rootOrder = args.rootOrder  ? *args.rootOrder
                                        : args.spectrum ? args.spectrum->rootNodeOrder()
                                                        : std::vector<Uuid>{};
    return buildFrom(std::move(nodes), rootOrder, args.strictRoots);
}

MindMapIndex MindMapIndex::build(const NodeList& nodes, const std::vector<Uuid>& rootOrder, bool strictRoots) {
    return buildFrom(nodes.items(), rootOrder, strictRoots);
}

MindMapIndex MindMapIndex::buildFrom(SharedList<NodePtr> nodes, const std::vector<Uuid>& rootOrder, bool strictRoots) {
    MindMapIndex index;
    index.nodes_ = std::move(nodes);
    const std::size_t count = index.nodes_.size();

    // One pass reads what the build needs of each node (nodes lie scattered
    // between their contents); the rest works on flat arrays.
    struct Read {
        Uuid id;
        // Points into the node's own id list, which stays in place because index.nodes_ holds the
        // nodes throughout the build.
        const Uuid* children;
        std::size_t childCount;
        std::uint32_t slot;
    };
    std::vector<Read> reads(count);
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < count; ++i) {
        // Asks for the nodes a few places ahead while this one is read, so
        // that the waits for far-apart memory overlap.
        if (i + kAhead < count) {
            const auto* ahead = reinterpret_cast<const char*>(index.nodes_[i + kAhead].get());
            __builtin_prefetch(ahead);
            // Asks for the following 64 bytes too, the next cache line on common machines. A
            // prefetch is only a hint, so it cannot change the result.
            __builtin_prefetch(ahead + 64);
        }
        const auto& node = *index.nodes_[i];
        reads[i] = {node.id(), node.childrenIds().data(), node.childrenIds().size(), 0};
    }
    // Slot s belongs to the s-th distinct id, in node order.
    index.slotOf_ = IdSlotTable(count);
    std::uint32_t slotCount = 0;
    // insert answers with the number already held by the id, or with the offered one when the id
    // is new. Ids A, B, A get slots 0, 1, 0 and leave slotCount at 2.
    for (auto& read : reads)
        if ((read.slot = index.slotOf_.insert(read.id, slotCount)) == slotCount) ++slotCount;

    // The index's node pointers share the node list's ownership instead of
    // each node's own: copying them writes one counter the index already
    // holds, not a counter beside every scattered node.
    const auto& owner = index.nodes_.owner();
    index.slots_.resize(slotCount);
    // Every slot must have its node before the lists are filled, since a parent may name a child
    // that stands later in the list.
    for (std::size_t i = 0; i < count; ++i)
        index.slots_[reads[i].slot].node = NodePtr(owner, index.nodes_[i].get());  // the last node of an id wins

    // Count, then fill lists of their final size: each list is allocated once.
    std::vector<std::uint32_t> childSlots;
    // A repeated id has one slot, so the counts of its nodes add up there. A child id without a
    // slot ends the build before any index is returned.
    for (const auto& read : reads)
        for (std::size_t j = 0; j < read.childCount; ++j) {
            const auto child = index.slotOf_.find(read.children[j]);
            if (!child)
                throw platform::StateError(QStringLiteral("MindMapIndex: parent %1 references missing child %2.")
                                               .arg(read.id.toString(), read.children[j].toString()));
            // Remembers the slot found, so that the filling pass below needs no second lookup by
            // id.
            childSlots.push_back(static_cast<std::uint32_t>(*child));
            ++index.slots_[read.slot].childCount;
            ++index.slots_[*child].parentCount;
        }
    for (auto& slot : index.slots_) {
        slot.children.reserve(slot.childCount);
        slot.edges.reserve(slot.childCount);
        slot.parents.reserve(slot.parentCount);
    }
    // Runs through childSlots in the order it was written. Both passes must visit reads and their
    // children alike, or children would be joined to the wrong parents.
    std::size_t edge = 0;
    for (const auto& read : reads) {
        Slot& parent = index.slots_[read.slot];
        for (std::size_t j = 0; j < read.childCount; ++j) {
            Slot& child = index.slots_[childSlots[edge++]];
            parent.children.push_back(child.node);
            child.parents.push_back(parent.node);
            // The place is counted from 1: children B and C of A give the edges B under A at 1 and
            // C under A at 2.
            parent.edges.push_back({read.children[j], read.id, static_cast<int>(j) + 1});
        }
    }

    // An id that names no node is not parentless, so unknown ids in the root order are passed
    // over.
    const auto isParentless = [&](const Uuid& id) {
        const Slot* found = index.slot(id);
        return found && found->parents.empty();
    };
    // Places count accepted roots only. With the order X, A, B, where X is unknown and A has a
    // parent, B becomes the root at place 1.
    for (const auto& id : rootOrder)
        if (isParentless(id)) index.roots_.push_back({id, std::nullopt, static_cast<int>(index.roots_.size()) + 1});
    // The fallback needs the given order to have produced no root at all; one accepted id is
    // enough to keep the other parentless nodes out. If every node has a parent, as in a closed
    // cycle, the roots stay empty here too.
    if (index.roots_.empty() && !strictRoots)
        for (const auto& read : reads)
            if (isParentless(read.id))
                index.roots_.push_back({read.id, std::nullopt, static_cast<int>(index.roots_.size()) + 1});
    return index;
}

const MindMapIndex::Slot* MindMapIndex::slot(const Uuid& id) const {
    const auto at = slotOf_.find(id);
    return at ? &slots_[*at] : nullptr;
}

NodePtr MindMapIndex::node(const Uuid& id) const {
    const Slot* found = slot(id);
    return found ? found->node : nullptr;
}

const std::vector<NodePtr>& MindMapIndex::children(const Uuid& id) const {
    const Slot* found = slot(id);
    return found ? found->children : emptyList<NodePtr>();
}

const std::vector<NodePtr>& MindMapIndex::parents(const Uuid& id) const {
    const Slot* found = slot(id);
    return found ? found->parents : emptyList<NodePtr>();
}

const std::vector<MindMapEdge>& MindMapIndex::edges(const Uuid& parentId) const {
    const Slot* found = slot(parentId);
    return found ? found->edges : emptyList<MindMapEdge>();
}

std::optional<Uuid> MindMapIndex::nodeIdForContent(const Uuid& contentId) const {
    // A const lookup may fill the map because the member is mutable. Copies of the index made
    // after this share the same map.
    if (!nodeIdByContentId_) {
        auto byContent = std::make_shared<std::unordered_map<Uuid, Uuid>>();
        for (const auto& node : nodes_)
            for (const auto& problem : node->problems()) {
                // The problem's own content id comes first and the embedded content's id stands in
                // when it is missing. A problem with neither is not entered.
                std::optional<Uuid> id = problem->contentId();
                if (!id && problem->content()) id = problem->content()->id();
                if (id) (*byContent)[*id] = node->id();
            }
        nodeIdByContentId_ = std::move(byContent);
    }
    const auto at = nodeIdByContentId_->find(contentId);
    if (at == nodeIdByContentId_->end()) return std::nullopt;
    return at->second;
}

// Finds the holder through the map, then scans its problems with the same id rule the map was
// built with; changing one means changing the other. The place is counted from 0 and is the first
// match: contents P, Q, Q give 1 for Q.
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

// Collects the branch through this index's child lists, then builds a new index over the collected
// nodes. This index stays as it is.
MindMapIndex MindMapIndex::subtree(const NodePtr& root) const {
    std::vector<NodePtr> taken;
    std::unordered_set<Uuid> inside;
    walkBreadthFirst(root->id(), ChildrenIn{*this}, [&](const Uuid& id) {
        // A root known here is taken from the index, not from the argument. An unknown root is
        // taken as passed, and since the index has no children for it, the branch is that node
        // alone.
        const NodePtr found = id == root->id() && !contains(id) ? root : node(id);
        taken.push_back(found);
        inside.insert(id);
        return true;
    });
    // buildFrom throws on a child id without a node, so ids outside the branch must go first. An
    // unknown root with children B and C is replaced by a copy with none; members that stay inside
    // keep their pointer.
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
        // Holds the answer for the node visited last, so the walk must stop at a match or the next
        // visit would overwrite it. Nodes are compared by id, not by pointer.
        reached = id == target.id();
        return !reached;
    });
    return reached;
}

}  // namespace editor
