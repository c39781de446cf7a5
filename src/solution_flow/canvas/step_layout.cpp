#include "solution_flow/canvas/step_layout.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_set>

namespace solution_flow::canvas {

QString stepGroupKey(const models::SolutionSegment& segment) {
    const QString trimmed = segment.stepKey().value_or(QString()).trimmed();
    return trimmed.isEmpty() ? segment.id().toString() : trimmed;
}

std::vector<StepGroup> computeStepGroups(const SegmentList& segments, const EdgeList& edges) {
    std::vector<StepGroup> groups;
    std::unordered_map<QString, std::size_t> groupOfKey;
    std::unordered_map<Uuid, std::size_t> groupOfSegment;
    groupOfKey.reserve(segments.size());
    groupOfSegment.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i]) continue;
        const QString key = stepGroupKey(*segments[i]);
        auto [it, added] = groupOfKey.emplace(key, groups.size());
        if (added) groups.push_back({key, {}, static_cast<int>(i)});
        groups[it->second].segmentIds.push_back(segments[i]->id());
        // A duplicated id keeps the group of its first segment.
        groupOfSegment.emplace(segments[i]->id(), it->second);
    }
    if (edges.empty() || groups.empty()) return groups;

    const std::size_t n = groups.size();
    std::vector<std::vector<std::size_t>> successors(n);
    std::vector<int> inDegree(n, 0);
    // Each pair of groups counts once, however many edges join them.
    std::unordered_set<std::uint64_t> pairs;
    pairs.reserve(edges.size());
    for (const auto& edge : edges) {
        if (!edge) continue;
        const auto from = groupOfSegment.find(edge->fromSegmentId());
        const auto to = groupOfSegment.find(edge->toSegmentId());
        if (from == groupOfSegment.end() || to == groupOfSegment.end() || from->second == to->second) continue;
        if (!pairs.insert((std::uint64_t(from->second) << 32) | std::uint64_t(to->second)).second) continue;
        successors[from->second].push_back(to->second);
        ++inDegree[to->second];
    }
    std::vector<std::size_t> roots;
    for (std::size_t g = 0; g < n; ++g)
        if (inDegree[g] == 0) roots.push_back(g);
    // Groups are created in order of their first index already.
    if (roots.size() != 1) return groups;

    std::vector<std::optional<int>> depth(n);
    depth[roots.front()] = 0;
    std::deque<std::size_t> queue{roots.front()};
    auto remaining = inDegree;
    while (!queue.empty()) {
        const auto g = queue.front();
        queue.pop_front();
        for (const auto s : successors[g]) {
            if (!depth[s] || *depth[s] < *depth[g] + 1) depth[s] = *depth[g] + 1;
            if (--remaining[s] == 0) queue.push_back(s);
        }
    }
    int deepest = 0;
    for (const auto& d : depth)
        if (d) deepest = std::max(deepest, *d);
    for (auto& d : depth)
        if (!d) d = deepest + 1;
    std::vector<std::size_t> order(n);
    for (std::size_t g = 0; g < n; ++g) order[g] = g;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (*depth[a] != *depth[b]) return *depth[a] < *depth[b];
        return groups[a].firstIndex < groups[b].firstIndex;
    });
    std::vector<StepGroup> out;
    out.reserve(n);
    for (const auto g : order) out.push_back(std::move(groups[g]));
    return out;
}

StepLayout layoutSteps(const EdgeList& edges, const MeasuredSizes& measured, const SegmentList& segments,
                       double cardWidth) {
    StepLayout layout;
    if (segments.empty()) return layout;
    std::unordered_map<Uuid, models::Ptr<models::SolutionSegment>> segmentOf;
    segmentOf.reserve(segments.size());
    layout.cards.list.reserve(segments.size());
    layout.cards.byId.reserve(segments.size());
    for (const auto& segment : segments)
        if (segment) segmentOf.emplace(segment->id(), segment);
    double y = 0;
    for (auto& group : computeStepGroups(segments, edges)) {
        StepBand band{group.key, y, {}, group.segmentIds.size() > 1, std::nullopt, y};
        double cursor = y;
        double bottom = y;
        for (const auto& id : group.segmentIds) {
            // A duplicated id is placed once.
            if (layout.cards.byId.contains(id)) continue;
            const auto size = measured.find(id);
            const double height = size == measured.end() ? kUnmeasuredHeight : size->second.height();
            layout.cards.byId.emplace(id, layout.cards.list.size());
            layout.cards.list.push_back({segmentOf[id], QPointF(kCardX, cursor), QSizeF(cardWidth, height)});
            bottom = cursor + height;
            cursor = bottom + kParallelGap;
        }
        band.segmentIds = std::move(group.segmentIds);
        band.end = bottom + kBandTail;
        if (band.parallel) band.parallelEnd = band.end;
        y = band.end + kStepGap;
        layout.bands.push_back(std::move(band));
    }
    layout.railBottom = y;
    return layout;
}

}  // namespace solution_flow::canvas
