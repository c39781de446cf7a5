#include "spectrum_editor/views/workspace/logic/understanding_path.h"

#include "spectrum_editor/session/index/mind_map_index.h"

#include <cstdint>
#include <vector>

namespace workspace {

using editor::NodePtr;
using editor::models::ServerNodeKind;

std::vector<NodePtr> rootNodesInOrder(const editor::MindMapIndex& index) {
    std::vector<NodePtr> roots;
    roots.reserve(index.roots().size());
    for (const auto& edge : index.roots())
        if (auto node = index.node(edge.childId)) roots.push_back(std::move(node));
    return roots;
}

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// From a node record to its place in the index's node list: one flat table,
// sized once. Within one index a node id has one record, so the record
// stands for the id.
class PlaceOfRecord {
public:
    explicit PlaceOfRecord(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < 2 * count) capacity <<= 1;
        entries_.assign(capacity, {nullptr, kNone});
        mask_ = capacity - 1;
    }

    void insert(const void* record, std::uint32_t place) {
        for (std::size_t at = hash(record) & mask_;; at = (at + 1) & mask_) {
            if (!entries_[at].record || entries_[at].record == record) {
                entries_[at] = {record, place};  // a later place of a record wins, as in the index
                return;
            }
        }
    }

    [[nodiscard]] std::uint32_t find(const void* record) const {
        for (std::size_t at = hash(record) & mask_;; at = (at + 1) & mask_) {
            if (entries_[at].record == record) return entries_[at].place;
            if (!entries_[at].record) return kNone;
        }
    }

private:
    static std::size_t hash(const void* record) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(record) >> 4) * 0x9E3779B97F4A7C15ULL >> 20);
    }

    struct Entry {
        const void* record;
        std::uint32_t place;
    };
    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
};

// The index's structure as small numbers in flat arrays, read in the order
// of the node list. Read that way, with the nodes a few places ahead asked
// for early, the waits for records far apart in memory overlap; the walk
// then touches no record at all, so its time grows with the nodes and not
// with how many of them still fit the caches.
struct CompactStructure {
    std::vector<bool> listed;  // not a section or a directory
    std::vector<std::uint32_t> firstChild;
    std::vector<std::uint32_t> children;
    PlaceOfRecord place;

    explicit CompactStructure(const editor::MindMapIndex& index)
        : listed(index.nodes().size()), firstChild(index.nodes().size() + 1), place(index.nodes().size()) {
        const auto& nodes = index.nodes();
        const std::size_t count = nodes.size();
        constexpr std::size_t kAhead = 16;
        std::vector<const std::vector<NodePtr>*> childLists(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) {
                const auto* ahead = reinterpret_cast<const char*>(nodes[i + kAhead].get());
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            const auto& node = *nodes[i];
            const auto kind = node.kind();
            listed[i] = kind != ServerNodeKind::section && kind != ServerNodeKind::directory;
            place.insert(&node, static_cast<std::uint32_t>(i));
            childLists[i] = &index.childrenOf(node);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) __builtin_prefetch(childLists[i + kAhead]->data());
            firstChild[i] = static_cast<std::uint32_t>(children.size());
            for (const auto& child : *childLists[i]) children.push_back(place.find(child.get()));
        }
        firstChild[count] = static_cast<std::uint32_t>(children.size());
    }
};

}  // namespace

std::vector<UnderstandingPathEntry> buildUnderstandingPath(const editor::MindMapIndex& index) {
    const CompactStructure structure(index);
    const auto& nodes = index.nodes();
    struct Frame {
        std::uint32_t place;
        int depth;
        std::uint32_t nextChild;
    };
    std::vector<UnderstandingPathEntry> path;
    std::vector<bool> visited(nodes.size());
    std::vector<Frame> stack;
    const auto visit = [&](std::uint32_t place, int depth) {
        if (place == kNone || visited[place]) return;
        visited[place] = true;
        stack.push_back({place, depth, structure.firstChild[place]});
    };
    for (const auto& root : rootNodesInOrder(index)) {
        visit(structure.place.find(root.get()), 0);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.nextChild < structure.firstChild[top.place + 1]) {
                const int depth = top.depth + 1;
                visit(structure.children[top.nextChild++], depth);
                continue;
            }
            const Frame done = top;
            stack.pop_back();
            // The entry shares the node list's ownership, as the index's own
            // pointers do: copying it writes one counter the walk already
            // holds instead of one beside every scattered node.
            if (structure.listed[done.place])
                path.push_back({NodePtr(nodes.owner(), nodes[done.place].get()), done.depth});
        }
    }
    return path;
}

QString understandingPathHeader(int entryCount) {
    return QStringLiteral("共 %1 个题型节点（后序遍历，跳过精讲/导学与重复）").arg(entryCount);
}

std::optional<QString> understandingPathDepthText(int depth) {
    if (depth < 1) return std::nullopt;
    return QStringLiteral("深度: %1").arg(depth);
}

std::optional<QString> understandingPathProblemCountText(const editor::models::ServerNode& node) {
    if (node.problems().empty()) return std::nullopt;
    return QStringLiteral("%1 题").arg(node.problems().size());
}

}  // namespace workspace
