#pragma once

#include "spectrum_editor/session/common/records.h"

#include <unordered_map>
#include <vector>

namespace editor {

// The graph view of a flow's segments and edges: only edges whose two ends
// are segments of the flow, and only the first edge for each (from, to)
// pair, in edge order. Every segment has a degree and an edge list (0 and
// empty without edges).
struct SolutionFlowGraph {
    std::vector<EdgePtr> edges;
    std::unordered_map<Uuid, int> inDegree;
    std::unordered_map<Uuid, int> outDegree;
    std::unordered_map<Uuid, std::vector<EdgePtr>> outgoing;
    std::unordered_map<Uuid, std::vector<EdgePtr>> incoming;

    [[nodiscard]] static SolutionFlowGraph build(const std::vector<SegmentPtr>& segments,
                                                 const std::vector<EdgePtr>& edges);

    // 0 and an empty list for an id that is no segment of the flow.
    [[nodiscard]] int inDegreeOf(const Uuid& segmentId) const;
    [[nodiscard]] int outDegreeOf(const Uuid& segmentId) const;
    [[nodiscard]] const std::vector<EdgePtr>& outgoingOf(const Uuid& segmentId) const;
    [[nodiscard]] const std::vector<EdgePtr>& incomingOf(const Uuid& segmentId) const;
};

// The rules the normalisation applies to one edge and one segment.
// merge when the target's in-degree is above 1, else branch when the
// source's out-degree is 2 or more, else next.
[[nodiscard]] models::SolutionSegmentEdgeType normalizeEdgeType(const models::SolutionSegmentEdge& edge,
                                                                const SolutionFlowGraph& graph);
// The edge itself when its type is already that one.
[[nodiscard]] EdgePtr retypeEdge(const EdgePtr& edge, const SolutionFlowGraph& graph);
// The start segment is main; a segment with exactly one incoming edge whose
// source has more than one outgoing edge is branch; any other main or merge
// segment becomes branch; a branch stays. The segment itself when its role
// is already that one.
[[nodiscard]] SegmentPtr normalizeSegmentRole(const SegmentPtr& segment, const Uuid& startSegmentId,
                                              const SolutionFlowGraph& graph);
[[nodiscard]] bool hasNoIncomingEdges(const models::SolutionSegment& segment, const SolutionFlowGraph& graph);

}  // namespace editor
