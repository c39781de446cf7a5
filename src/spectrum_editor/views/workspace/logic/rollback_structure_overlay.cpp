#include "spectrum_editor/views/workspace/logic/rollback_structure_overlay.h"

#include "spectrum_editor/session/index/id_slot_table.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace workspace {

using editor::NodePtr;
using editor::Uuid;

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// Asks for a node a few places ahead while the walk reads another, so that
// the waits for nodes far apart in memory overlap.
void prefetchAhead(const std::vector<NodePtr>& nodes, std::size_t i) {
    constexpr std::size_t kAhead = 16;
    if (i + kAhead < nodes.size()) __builtin_prefetch(nodes[i + kAhead].get());
}

// What the walks need of one node of an input list, read once: the walks
// then work on flat arrays instead of going back to nodes far apart in
// memory.
struct NodeRead {
    std::uint32_t slot;
    std::uint32_t childCount;
    const Uuid* children;
};
using NodeReads = std::vector<NodeRead>;

// Every id of the three structures gets a small number, in the order current,
// previous, synced: the order in which the merged structure first meets
// them. What the build knows of an id lies in flat arrays under that number,
// so the walks probe one table and allocate almost nothing per node.
class Slots {
public:
    explicit Slots(const RollbackStructureOverlay::Inputs& in)
        : table_(in.currentNodes.size() + in.previousNodes.size() + in.syncedNodes.size()),
          current(number(in.currentNodes)),
          previous(number(in.previousNodes)),
          synced(number(in.syncedNodes)) {}

    [[nodiscard]] std::uint32_t count() const { return count_; }
    [[nodiscard]] std::uint32_t of(const Uuid& id) const {
        const auto slot = table_.find(id);
        return slot ? *slot : kNone;
    }

private:
    NodeReads number(const std::vector<NodePtr>& nodes) {
        NodeReads reads(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            prefetchAhead(nodes, i);
            const auto& node = *nodes[i];
            const auto& children = node.childrenIds();
            const auto slot = table_.insert(node.id(), count_);
            if (slot == count_) ++count_;
            reads[i] = {slot, static_cast<std::uint32_t>(children.size()), children.data()};
        }
        return reads;
    }

    editor::IdSlotTable table_;
    std::uint32_t count_ = 0;

public:
    const NodeReads current;
    const NodeReads previous;
    const NodeReads synced;
};

// One structure a ghost is looked up in: a node and a parent per slot, later
// entries replacing earlier ones.
struct Structure {
    std::vector<const NodePtr*> node;
    std::vector<const NodeRead*> read;
    std::vector<std::uint32_t> parent;

    explicit Structure(std::uint32_t count) : node(count, nullptr), read(count, nullptr), parent(count, kNone) {}

    void layOver(const NodeReads& reads, const std::vector<NodePtr>& nodes) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            node[reads[i].slot] = &nodes[i];
            read[reads[i].slot] = &reads[i];
        }
    }
    void addParentsOf(const Slots& ids, const NodeRead& read) {
        for (std::uint32_t j = 0; j < read.childCount; ++j)
            if (const auto slot = ids.of(read.children[j]); slot != kNone) parent[slot] = read.slot;
    }
};

// What the overlay shows, in the order nodes joined, with the roots.
class ShownTree {
public:
    ShownTree(const Slots& ids, const editor::IdMap& formerParents, const std::vector<Uuid>& roots)
        : ids_(ids),
          formerParents_(formerParents),
          roots_(roots),
          shownAt_(ids.count(), kNone),
          isRoot_(ids.count(), false),
          adding_(ids.count(), false),
          hasExtra_(ids.count(), false) {
        for (const auto& id : roots_)
            if (const auto slot = ids.of(id); slot != kNone) isRoot_[slot] = true;
    }

    void put(const NodePtr& node, const NodeRead& read) {
        if (shownAt_[read.slot] != kNone) return;
        shownAt_[read.slot] = static_cast<std::uint32_t>(shown_.size());
        shown_.push_back({&node, &read});
    }

    void addGhost(const Uuid& start, const Structure& from) {
        struct Frame {
            std::uint32_t slot;
            std::uint32_t parent;
            bool parentVisited = false;
        };
        std::vector<Frame> stack;
        const auto open = [&](std::uint32_t slot) {
            if (slot == kNone || shownAt_[slot] != kNone || !from.node[slot]) return;
            std::uint32_t parent = from.parent[slot];
            if (parent == kNone) {
                if (const auto former = formerParents_.value((*from.node[slot])->id())) parent = ids_.of(*former);
            }
            // A parent still being added closes a cycle: no parent then. A
            // parent known by id only is no node either.
            if (parent == slot || (parent != kNone && adding_[parent])) parent = kNone;
            if (parent == kNone) {
                putGhostRoot(from, slot);
                return;
            }
            adding_[slot] = true;
            stack.push_back({slot, parent});
        };
        open(ids_.of(start));
        while (!stack.empty()) {
            if (!stack.back().parentVisited) {
                stack.back().parentVisited = true;
                open(stack.back().parent);
                continue;
            }
            const Frame frame = stack.back();
            stack.pop_back();
            adding_[frame.slot] = false;
            if (shownAt_[frame.parent] != kNone) {
                hasExtra_[frame.parent] = true;
                extraChildren_.push_back({frame.parent, (*from.node[frame.slot])->id()});
                putGhost(from, frame.slot);
            } else {
                putGhostRoot(from, frame.slot);
            }
        }
    }

    [[nodiscard]] RollbackStructureOverlay finish() {
        const auto isShown = [&](const Uuid& id) {
            const auto slot = ids_.of(id);
            return slot != kNone && shownAt_[slot] != kNone;
        };
        // The ghosts a parent gained, in the order they joined it.
        std::stable_sort(extraChildren_.begin(), extraChildren_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<NodePtr> nodes;
        nodes.reserve(shown_.size());
        for (const auto& [node, read] : shown_) {
            const Uuid* children = read->children;
            const Uuid* end = children + read->childCount;
            if (!hasExtra_[read->slot] && std::all_of(children, end, isShown)) {
                nodes.push_back(*node);
                continue;
            }
            // Ghosts join after the children the node lists; every id kept
            // is shown.
            std::vector<Uuid> kept;
            std::copy_if(children, end, std::back_inserter(kept), isShown);
            if (hasExtra_[read->slot]) {
                auto at = std::lower_bound(extraChildren_.begin(), extraChildren_.end(), read->slot,
                                           [](const auto& entry, std::uint32_t slot) { return entry.first < slot; });
                for (; at != extraChildren_.end() && at->first == read->slot; ++at)
                    if (std::find(children, end, at->second) == end) kept.push_back(at->second);
            }
            nodes.push_back((*node)->copyWith({.childrenIds = std::move(kept)}));
        }
        return {editor::MindMapIndex::build(editor::NodeList(std::move(nodes)), roots_, true),
                editor::IdSet::of(ghosts_)};
    }

private:
    struct Shown {
        const NodePtr* node;
        const NodeRead* read;
    };

    // Shown as a root at the end of the roots.
    void putGhostRoot(const Structure& from, std::uint32_t slot) {
        if (!isRoot_[slot]) {
            isRoot_[slot] = true;
            roots_.push_back((*from.node[slot])->id());
        }
        putGhost(from, slot);
    }

    void putGhost(const Structure& from, std::uint32_t slot) {
        put(*from.node[slot], *from.read[slot]);
        ghosts_.push_back((*from.node[slot])->id());
    }

    const Slots& ids_;
    const editor::IdMap& formerParents_;
    std::vector<Uuid> roots_;
    std::vector<Shown> shown_;
    std::vector<std::uint32_t> shownAt_;
    std::vector<bool> isRoot_;
    std::vector<bool> adding_;
    std::vector<bool> hasExtra_;
    // (parent slot, ghost id) in the order the ghosts joined.
    std::vector<std::pair<std::uint32_t, Uuid>> extraChildren_;
    std::vector<Uuid> ghosts_;
};

}  // namespace

RollbackStructureOverlay RollbackStructureOverlay::build(const Inputs& in) {
    const Slots ids(in);
    ShownTree shown(ids, in.formerParents, in.currentRootOrder);
    const bool anyDetached = !in.detachedIds.empty();
    for (std::size_t i = 0; i < in.currentNodes.size(); ++i)
        if (!anyDetached || !in.detachedIds.contains(in.currentNodes[i]->id()))
            shown.put(in.currentNodes[i], ids.current[i]);

    Structure previous(ids.count());
    previous.layOver(ids.previous, in.previousNodes);
    for (const auto& read : ids.previous) previous.addParentsOf(ids, read);
    for (const auto& id : in.syncRemovedIds) shown.addGhost(id, previous);

    // Merged in the order current, previous, synced: the last node of an id
    // wins. The parents follow the merged nodes in the order they first
    // appear (the ids' order), and the previous structure's parents win.
    Structure merged(ids.count());
    merged.layOver(ids.current, in.currentNodes);
    merged.layOver(ids.previous, in.previousNodes);
    merged.layOver(ids.synced, in.syncedNodes);
    for (const NodeRead* read : merged.read) merged.addParentsOf(ids, *read);
    for (std::uint32_t slot = 0; slot < ids.count(); ++slot)
        if (previous.parent[slot] != kNone) merged.parent[slot] = previous.parent[slot];

    for (const auto& id : in.lostIds) shown.addGhost(id, merged);
    return shown.finish();
}

}  // namespace workspace
