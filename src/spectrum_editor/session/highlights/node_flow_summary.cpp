/*
 * Builds a node card's flow data in one pass: the chosen flow is collapsed first, and the check
 * report, step labels and edge counts are all taken from that collapsed flow, so they agree with
 * each other.
 */
#include "spectrum_editor/session/highlights/node_flow_summary.h"

namespace editor {

NodeFlowSummary buildNodeFlowSummary(const SolutionFlowSources& sources,
                                     const std::optional<std::unordered_set<Uuid>>& knownIds, bool allowTokenTargets) {
    const SolutionFlowLogic& logic = solutionFlowLogic();
    NodeFlowSummary summary;
    const FlowPtr chosen = logic.resolveSolutionFlowSource(sources).flow;
    // Without a flow the report stays unset and the maps stay empty.
    if (!chosen) return summary;
    summary.flow = logic.collapseEmptyMergeSegments(chosen);
    summary.report = logic.validateSolutionFlow(knownIds, summary.flow, allowTokenTargets);
    summary.stepLabels = logic.solutionStepLabels(summary.flow);
    for (const auto& segment : summary.flow->segments()) {
        // Each segment starts at zero, so one without edges still has an entry. The edge loop
        // relies on these entries: an end that names no segment of the flow is skipped, not added.
        summary.incomingCounts.emplace(segment->id(), 0);
        summary.outgoingCounts.emplace(segment->id(), 0);
    }
    for (const auto& edge : summary.flow->edges()) {
        if (const auto to = summary.incomingCounts.find(edge->toSegmentId()); to != summary.incomingCounts.end())
            ++to->second;
        if (const auto from = summary.outgoingCounts.find(edge->fromSegmentId()); from != summary.outgoingCounts.end())
            ++from->second;
    }
    return summary;
}

}  // namespace editor
