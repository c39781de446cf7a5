/*
 * Turns segments and edges into a top-down column of cards. Segments sharing a step key are
 * gathered into groups, and edges between groups order them by depth, provided exactly one group
 * has no incoming edge. layoutSteps then gives each group a band and stacks its cards with fixed
 * gaps. Null entries are skipped, as are edges naming an unknown segment.
 */
#include "solution_flow/canvas/step_layout.h"

#include <QHash>

#include <algorithm>
#include <cstdint>

namespace solution_flow::canvas {

QString stepGroupKey(const models::SolutionSegment& segment) {
    const QString trimmed = segment.stepKey().value_or(QString()).trimmed();
    // A key of nothing but spaces counts as none, so such segments fall back to their ids instead
    // of merging under one blank key.
    return trimmed.isEmpty() ? segment.id().toString() : trimmed;
}

namespace {

// The first index of every segment id (a duplicated id keeps its first),
// in one flat table: the layout looks every segment and edge end up in it.
editor::IdSlotTable firstIndexTable(const SegmentList& segments) {
    editor::IdSlotTable table(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i]) (void)table.insert(segments[i]->id(), static_cast<std::uint32_t>(i));
    return table;
}

// `firstIndex` must be built from this same `segments` list, since its values index `groupAt`
// unchecked. For groups A, B, C in input order with edges A to C and C to B, the result is A, C,
// B.
std::vector<StepGroup> groupSteps(const SegmentList& segments, const EdgeList& edges,
                                  const editor::IdSlotTable& firstIndex) {
    std::vector<StepGroup> groups;
    QHash<QString, std::uint32_t> groupOfKey;  // one past the group's index
    groupOfKey.reserve(qsizetype(segments.size()));
    // The group of the segment at each first index.
    std::vector<std::uint32_t> groupAt(segments.size(), 0);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i]) continue;
        QString key = stepGroupKey(*segments[i]);
        auto& slot = groupOfKey[key];
        // A new key reads as 0 here, which is why the map stores the index plus one.
        if (slot == 0) {
            groups.push_back({std::move(key), {}, static_cast<int>(i)});
            slot = static_cast<std::uint32_t>(groups.size());
        }
        const std::uint32_t group = slot - 1;
        groups[group].segmentIds.push_back(segments[i]->id());
        groupAt[i] = group;
    }
    if (edges.empty() || groups.empty()) return groups;

    const std::size_t n = groups.size();
    // Each pair of groups counts once, however many edges join them.
    std::vector<std::uint64_t> pairs;
    pairs.reserve(edges.size());
    for (const auto& edge : edges) {
        if (!edge) continue;
        const auto from = firstIndex.find(edge->fromSegmentId());
        const auto to = firstIndex.find(edge->toSegmentId());
        if (!from || !to || groupAt[*from] == groupAt[*to]) continue;
        // The source sits in the high half, so sorting puts all successors of one group side by
        // side.
        pairs.push_back((std::uint64_t(groupAt[*from]) << 32) | groupAt[*to]);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    // Successors of group g are pairs[start[g] .. start[g + 1]).
    std::vector<std::uint32_t> start(n + 1, 0);
    std::vector<int> inDegree(n, 0);
    for (const auto pair : pairs) {
        // Counting one place ahead lets the running sum below turn counts into offsets: counts 2,
        // 0, 1 make `start` 0, 2, 2, 3.
        ++start[(pair >> 32) + 1];
        ++inDegree[pair & 0xffffffffU];
    }
    for (std::size_t g = 0; g < n; ++g) start[g + 1] += start[g];
    std::size_t roots = 0;
    std::size_t root = 0;
    for (std::size_t g = 0; g < n; ++g)
        if (inDegree[g] == 0) {
            if (roots++ == 0) root = g;
        }
    // Groups are created in order of their first index already.
    if (roots != 1) return groups;

    std::vector<int> depth(n, -1);
    depth[root] = 0;
    std::vector<std::size_t> queue{root};
    queue.reserve(n);
    auto& remaining = inDegree;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const auto g = queue[head];
        for (auto at = start[g]; at < start[g + 1]; ++at) {
            const auto s = std::size_t(pairs[at] & 0xffffffffU);
            // Depth is the longest path from the root: with A to B, A to C and B to C, C gets 2,
            // not 1. A group is queued only after its last predecessor, so its depth is final when
            // read.
            depth[s] = std::max(depth[s], depth[g] + 1);
            if (--remaining[s] == 0) queue.push_back(s);
        }
    }
    int deepest = 0;
    for (const auto d : depth) deepest = std::max(deepest, d);
    // Groups no queued group leads to, such as a cycle cut off from the root, go below all the
    // others.
    for (auto& d : depth)
        if (d < 0) d = deepest + 1;
    std::vector<std::size_t> order(n);
    for (std::size_t g = 0; g < n; ++g) order[g] = g;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (depth[a] != depth[b]) return depth[a] < depth[b];
        return groups[a].firstIndex < groups[b].firstIndex;
    });
    std::vector<StepGroup> out;
    out.reserve(n);
    for (const auto g : order) out.push_back(std::move(groups[g]));
    return out;
}

}  // namespace

std::vector<StepGroup> computeStepGroups(const SegmentList& segments, const EdgeList& edges) {
    return groupSteps(segments, edges, firstIndexTable(segments));
}

StepLayout layoutSteps(const EdgeList& edges, const MeasuredSizes& measured, const SegmentList& segments,
                       double cardWidth) {
    StepLayout layout;
    if (segments.empty()) return layout;
    const auto firstIndex = firstIndexTable(segments);
    layout.cards.list.reserve(segments.size());
    layout.cards.byId = editor::IdSlotTable(segments.size());
    double y = 0;
    for (auto& group : groupSteps(segments, edges, firstIndex)) {
        StepBand band{std::move(group.key), y, {}, group.segmentIds.size() > 1, std::nullopt, y};
        double cursor = y;
        double bottom = y;
        for (const auto& id : group.segmentIds) {
            // A duplicated id is placed once.
            const auto slot = static_cast<std::uint32_t>(layout.cards.list.size());
            // The table answers with the slot it holds for the id, so a differing slot means the
            // card is already placed. Slots must equal positions in `list`, because
            // PlacedCards::find indexes with them.
            if (layout.cards.byId.insert(id, slot) != slot) continue;
            const auto size = measured.find(id);
            const double height = size == measured.end() ? kUnmeasuredHeight : size->second.height();
            layout.cards.list.push_back({segments[*firstIndex.find(id)], QPointF(kCardX, cursor), QSizeF(cardWidth, height)});
            bottom = cursor + height;
            cursor = bottom + kParallelGap;
        }
        band.segmentIds = std::move(group.segmentIds);
        // Two unmeasured cards from y 0 span 0 to 100 and 116 to 216, so the band ends at 240 and
        // the next starts at 288.
        band.end = bottom + kBandTail;
        if (band.parallel) band.parallelEnd = band.end;
        y = band.end + kStepGap;
        layout.bands.push_back(std::move(band));
    }
    layout.railBottom = y;
    return layout;
}

}  // namespace solution_flow::canvas
