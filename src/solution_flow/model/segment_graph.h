#pragma once

#include "solution_flow/model/flow_records.h"

#include "spectrum_editor/session/flows/solution_flow_graph.h"

#include <unordered_map>
#include <unordered_set>

// The step graph of a flow: its adjacency index and cycle test, and the
// removal of empty merge segments that every view and check applies before
// it reads a flow. The edge and role rules of the save-time normaliser live
// with the editing session (normalizeEdgeType, retypeEdge,
// normalizeSegmentRole, hasNoIncomingEdges, newStemAnalysisStepKey).
namespace solution_flow::model {

using editor::SolutionFlowGraph;

// SolutionFlowGraph with the segment ids in segment order.
struct SegmentGraphIndex {
    std::vector<Uuid> segmentIds;
    std::unordered_map<Uuid, std::size_t> positions;  // first position of each id
    SolutionFlowGraph graph;

    [[nodiscard]] static SegmentGraphIndex build(const Segments& segments, const Edges& edges);

    [[nodiscard]] bool contains(const Uuid& id) const { return positions.contains(id); }
    [[nodiscard]] const Edges& edges() const { return graph.edges; }
};

// The one segment without an incoming edge, or none (no segment, or
// several): solutionFlowHeadOrder of the flow the index was built from.
[[nodiscard]] std::optional<Uuid> headOf(const SegmentGraphIndex& index);

// Kahn's method: fewer segments taken from the queue than there are ids.
[[nodiscard]] bool hasFlowCycle(const SegmentGraphIndex& index);

// Role merge, no match claims, no introductions and four blank texts.
[[nodiscard]] bool isEmptyMergeSegment(const models::SolutionSegment& segment);

// The flow without its empty merge segments, the nearest kept segments on
// both sides of each (across chains of them) joined by next edges; no edge
// twice and none with equal ends. The same flow when there is none.
[[nodiscard]] FlowPtr collapseEmptyMergeSegments(const FlowPtr& flow);

class DeltaTextCache;
[[nodiscard]] FlowPtr collapseEmptyMergeSegments(const FlowPtr& flow, DeltaTextCache& texts);
[[nodiscard]] bool isEmptyMergeSegment(const models::SolutionSegment& segment, DeltaTextCache& texts);

// The key of an edge: source id text, "->", target id text.
[[nodiscard]] QString edgeKey(const models::SolutionSegmentEdge& edge);

}  // namespace solution_flow::model
