/*
 * Sorts segments into layers, each as deep as the longest path found to it from a start. It walks
 * the graph from the segments without incoming edges, queues a segment once its incoming edges are
 * used up, and finally sorts by depth and list position.
 */
#include "solution_flow/model/presentation_order.h"

#include "solution_flow/model/segment_graph.h"

#include <algorithm>
#include <unordered_map>

namespace solution_flow::model {

Segments orderSegmentsForPresentation(const FlowPtr& flow) {
    const FlowPtr collapsed = collapseEmptyMergeSegments(flow);
    const Segments& segments = collapsed->segments();
    if (segments.size() <= 1) return segments;
    const auto index = SegmentGraphIndex::build(segments, collapsed->edges());
    // A copy, because the walk counts it down.
    std::unordered_map<Uuid, int> remaining = index.graph.inDegree;
    std::unordered_map<Uuid, int> depth;
    std::vector<Uuid> queue;
    for (const auto& segment : segments)
        if (remaining[segment->id()] == 0) {
            queue.push_back(segment->id());
            depth.try_emplace(segment->id(), 0);
        }
    // Happens when every segment has an incoming edge, as in a cycle; the first listed one then
    // serves as the start.
    if (queue.empty()) {
        queue.push_back(segments.front()->id());
        depth[segments.front()->id()] = 0;
    }
    // The queue grows while it is walked; the fallback start is walked a
    // second time when its count reaches 0 later.
    for (std::size_t at = 0; at < queue.size(); ++at) {
        const Uuid id = queue[at];
        const int d = depth.contains(id) ? depth[id] : 0;
        for (const auto& edge : index.graph.outgoingOf(id)) {
            const Uuid target = edge->toSegmentId();
            // A deeper path replaces a shallower one. With edges A to B, A to C and B to C, C gets
            // 1 from A and then 2 from B.
            if (const auto known = depth.find(target); known == depth.end() || known->second < d + 1)
                depth[target] = d + 1;
            // A count passes 0 only once on its way down, so this line queues a segment at most
            // once and the walk ends even on a cycle.
            if (--remaining[target] == 0) queue.push_back(target);
        }
    }
    int deepest = 0;
    for (const auto& [id, d] : depth) deepest = std::max(deepest, d);
    std::vector<std::pair<int, std::size_t>> keys(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto known = depth.find(segments[i]->id());
        // Segments the walk did not reach each get a layer of their own after the deepest: with
        // deepest at 2, two of them get 3 and 4.
        keys[i] = {known != depth.end() ? known->second : ++deepest, i};
    }
    std::vector<std::size_t> order(segments.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The position in the key makes all keys distinct, so equal depths keep list order without a
    // stable sort.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    Segments out;
    out.reserve(segments.size());
    for (const auto i : order) out.push_back(segments[i]);
    return out;
}

}  // namespace solution_flow::model
