#include "spectrum_editor/views/workspace/logic/structure_draft_id_sets.h"

#include "spectrum_editor/session/state/mindmap_snapshot.h"

#include <unordered_map>
#include <unordered_set>

namespace workspace {

namespace {

using editor::IdSet;
using editor::NodePtr;
using editor::Uuid;

// The node and child id sets of the node list seen last, with how often each
// id occurs in it (an id may be listed by several parents, a node twice), so
// that an edit of a few records changes the sets by what those records
// changed instead of sorting every id of the map again. Only membership and
// the sorted ids are read of these sets, so the order in which ids joined
// does not matter. Used on the UI thread only; the list seen last is held,
// so none of its records' addresses can be taken by another.
class NodeAndChildIdsMemo {
public:
    using List = std::vector<NodePtr>;

    struct Sets {
        IdSet nodeIds;
        IdSet childIds;
    };

    const Sets& of(const std::shared_ptr<const List>& list) {
        if (list == last_) return sets_;
        if (!last_ || !list || !update(*last_, *list)) rebuild(list ? *list : List{});
        last_ = list;
        return sets_;
    }

private:
    // Beyond this many changed places a fresh build is cheaper.
    static constexpr std::size_t kMaxChangedPlaces = 64;

    using Counts = std::unordered_map<Uuid, int>;

    void rebuild(const List& nodes) {
        nodeCounts_.clear();
        childCounts_.clear();
        std::vector<Uuid> nodeIds;
        std::vector<Uuid> childIds;
        nodeIds.reserve(nodes.size());
        for (const auto& node : nodes) {
            nodeIds.push_back(node->id());
            ++nodeCounts_[node->id()];
            for (const auto& child : node->childrenIds()) {
                childIds.push_back(child);
                ++childCounts_[child];
            }
        }
        sets_ = {IdSet::of(nodeIds), IdSet::of(childIds)};
    }

    // False when too much changed.
    bool update(const List& before, const List& after) {
        const std::size_t common = std::min(before.size(), after.size());
        const std::size_t longer = std::max(before.size(), after.size());
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < common; ++i)
            if (before[i].get() != after[i].get()) {
                changed.push_back(i);
                if (changed.size() > kMaxChangedPlaces) return false;
            }
        if (changed.size() + (longer - common) > kMaxChangedPlaces) return false;
        std::unordered_set<Uuid> touchedNodes, touchedChildren;
        const auto count = [](Counts& counts, std::unordered_set<Uuid>& touched, const Uuid& id, int by) {
            counts[id] += by;
            touched.insert(id);
        };
        const auto take = [&](const NodePtr& node, int by) {
            count(nodeCounts_, touchedNodes, node->id(), by);
            for (const auto& child : node->childrenIds()) count(childCounts_, touchedChildren, child, by);
        };
        for (const std::size_t i : changed) {
            if (before[i]->id() == after[i]->id() && before[i]->childrenIds() == after[i]->childrenIds()) continue;
            take(before[i], -1);
            take(after[i], +1);
        }
        for (std::size_t i = common; i < before.size(); ++i) take(before[i], -1);
        for (std::size_t i = common; i < after.size(); ++i) take(after[i], +1);
        sets_.nodeIds = applied(sets_.nodeIds, nodeCounts_, touchedNodes);
        sets_.childIds = applied(sets_.childIds, childCounts_, touchedChildren);
        return true;
    }

    // The set with the touched ids in it exactly when they still occur.
    static IdSet applied(const IdSet& set, Counts& counts, const std::unordered_set<Uuid>& touched) {
        std::vector<Uuid> joined, left;
        for (const auto& id : touched) {
            const auto found = counts.find(id);
            const bool occurs = found != counts.end() && found->second > 0;
            if (found != counts.end() && found->second <= 0) counts.erase(found);
            if (occurs && !set.contains(id)) joined.push_back(id);
            if (!occurs && set.contains(id)) left.push_back(id);
        }
        if (joined.empty() && left.empty()) return set;
        return set.withoutAll(IdSet::of(left)).withAll(joined);
    }

    std::shared_ptr<const List> last_;
    Counts nodeCounts_;
    Counts childCounts_;
    Sets sets_;
};

}  // namespace

StructureDraftIdSets StructureDraftIdSets::of(const editor::MindmapSnapshot& snapshot) {
    static NodeAndChildIdsMemo memo;
    const auto& sets = memo.of(snapshot.nodes().items().owner());
    return {sets.nodeIds, sets.childIds, IdSet::of(snapshot.rootNodeOrder().vector()),
            IdSet::of(snapshot.removedNodes().vector())};
}

}  // namespace workspace
