/*
 * Brings a flow to normal form in a fixed order: first its embeds and propositions, then its
 * edges, then its segment roles. The edge and role steps both read one graph built after the
 * proposition steps. Retyping alters no degree, so that graph stays valid for the roles.
 */
#include "spectrum_editor/session/flows/solution_flow_normalization.h"

#include "spectrum_editor/session/flows/default_solution_flow.h"
#include "spectrum_editor/session/flows/solution_flow_graph.h"
#include "spectrum_editor/session/services/solution_flow_logic.h"

#include <algorithm>

namespace editor {

FlowPtr normalizeSolutionFlow(const FlowPtr& input, bool repair) {
    const SolutionFlowLogic& logic = solutionFlowLogic();
    FlowPtr flow = logic.normalizeFlowPropositionEmbeds(input);
    flow = repair ? logic.normalizePropositionLedger(flow) : logic.pruneUnreferencedPropositions(flow);
    if (flow->segments().empty()) return defaultSolutionFlow(flow->scopeKind(), flow->scopeRefId());

    const auto graph = SolutionFlowGraph::build(flow->segments(), flow->edges());
    std::vector<EdgePtr> edges;
    edges.reserve(graph.edges.size());
    for (const auto& edge : graph.edges) edges.push_back(retypeEdge(edge, graph));

    const auto& segments = flow->segments();
    const auto start = std::find_if(segments.begin(), segments.end(),
                                    [&](const SegmentPtr& segment) { return hasNoIncomingEdges(*segment, graph); });
    // The fallback serves a flow where every segment has an incoming edge, such as a ring. Calling
    // front() relies on the early return for a flow without segments.
    const Uuid startId = (start == segments.end() ? segments.front() : *start)->id();
    std::vector<SegmentPtr> roles;
    roles.reserve(segments.size());
    for (const auto& segment : segments) roles.push_back(normalizeSegmentRole(segment, startId, graph));

    // An edge or segment that already fits comes back as the same pointer, so an unchanged flow
    // compares equal and is not copied. A dropped edge makes the sizes differ.
    if (edges == flow->edges() && roles == segments) return flow;
    return flow->copyWith({.segments = std::move(roles), .edges = std::move(edges)});
}

}  // namespace editor
