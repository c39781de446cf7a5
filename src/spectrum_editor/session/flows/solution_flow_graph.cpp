/*
 * Indexes the edges between solution segments and derives edge types and segment roles from them.
 * build filters the edges and fills degrees and adjacency lists together, and the later functions
 * read the finished graph. Since types depend on degrees, the graph has to be built again after
 * segments or edges change. Retyping returns the original record when nothing differs.
 */
#include "spectrum_editor/session/flows/solution_flow_graph.h"

#include <unordered_set>
#include <utility>

namespace editor {

using models::SolutionSegmentEdgeType;
using models::SolutionSegmentRole;

namespace {

// Direction counts: A to B and B to A are different pairs, and the multiplication makes their
// hashes differ as a rule.
struct PairHash {
    std::size_t operator()(const std::pair<Uuid, Uuid>& pair) const noexcept {
        const std::hash<Uuid> hash;
        return hash(pair.first) * 31 ^ hash(pair.second);
    }
};

// The lookups return references, so a missing segment needs an empty list that outlives the call.
const std::vector<EdgePtr>& noEdges() {
    static const std::vector<EdgePtr> empty;
    return empty;
}

}  // namespace

SolutionFlowGraph SolutionFlowGraph::build(const std::vector<SegmentPtr>& segments, const std::vector<EdgePtr>& edges) {
    SolutionFlowGraph graph;
    // Segments without edges get entries too, which also lets the loop below use inDegree as the
    // set of known ids.
    for (const auto& segment : segments) {
        graph.inDegree.emplace(segment->id(), 0);
        graph.outDegree.emplace(segment->id(), 0);
        graph.outgoing.try_emplace(segment->id());
        graph.incoming.try_emplace(segment->id());
    }
    std::unordered_set<std::pair<Uuid, Uuid>, PairHash> seen;
    for (const auto& edge : edges) {
        const Uuid from = edge->fromSegmentId();
        const Uuid to = edge->toSegmentId();
        if (!graph.inDegree.contains(from) || !graph.inDegree.contains(to)) continue;
        // Only the first edge of a pair is kept, whatever its type. Two edges from A to B
        // therefore give B an in-degree of 1, and B isn't mistaken for a merge.
        if (!seen.emplace(from, to).second) continue;
        graph.edges.push_back(edge);
        ++graph.outDegree[from];
        ++graph.inDegree[to];
        graph.outgoing[from].push_back(edge);
        graph.incoming[to].push_back(edge);
    }
    return graph;
}

// An unknown segment reads as 0, the same as one without incoming edges.
int SolutionFlowGraph::inDegreeOf(const Uuid& segmentId) const {
    const auto at = inDegree.find(segmentId);
    return at == inDegree.end() ? 0 : at->second;
}

int SolutionFlowGraph::outDegreeOf(const Uuid& segmentId) const {
    const auto at = outDegree.find(segmentId);
    return at == outDegree.end() ? 0 : at->second;
}

const std::vector<EdgePtr>& SolutionFlowGraph::outgoingOf(const Uuid& segmentId) const {
    const auto at = outgoing.find(segmentId);
    return at == outgoing.end() ? noEdges() : at->second;
}

const std::vector<EdgePtr>& SolutionFlowGraph::incomingOf(const Uuid& segmentId) const {
    const auto at = incoming.find(segmentId);
    return at == incoming.end() ? noEdges() : at->second;
}

SolutionSegmentEdgeType normalizeEdgeType(const models::SolutionSegmentEdge& edge, const SolutionFlowGraph& graph) {
    // Merge is tested before branch, so it wins where both fit. With A to B, A to C and D to C,
    // both edges into C are merges and A to B is a branch.
    if (graph.inDegreeOf(edge.toSegmentId()) > 1) return SolutionSegmentEdgeType::merge;
    if (graph.outDegreeOf(edge.fromSegmentId()) >= 2) return SolutionSegmentEdgeType::branch;
    return SolutionSegmentEdgeType::next;
}

EdgePtr retypeEdge(const EdgePtr& edge, const SolutionFlowGraph& graph) {
    const auto type = normalizeEdgeType(*edge, graph);
    if (edge->edgeType() == type) return edge;
    return edge->copyWith({.edgeType = type});
}

SegmentPtr normalizeSegmentRole(const SegmentPtr& segment, const Uuid& startSegmentId, const SolutionFlowGraph&) {
    // The three rules for the other segments (one incoming edge from a fork,
    // a main or merge segment, a branch segment) all end in branch, so only
    // the start tells the roles apart.
    const SolutionSegmentRole role =
        segment->id() == startSegmentId ? SolutionSegmentRole::main : SolutionSegmentRole::branch;
    if (segment->role() == role) return segment;
    return segment->copyWith({.role = role});
}

// Also true for a segment the graph doesn't know; an edge from a segment to itself makes it false.
bool hasNoIncomingEdges(const models::SolutionSegment& segment, const SolutionFlowGraph& graph) {
    return graph.inDegreeOf(segment.id()) == 0;
}

}  // namespace editor
