/*
 * Counts the edges that end in each segment of a flow and takes the one segment with a count of
 * zero as the head. The stem-analysis test then compares a segment with that head; its
 * two-argument form recounts the whole flow on every call.
 */
#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <unordered_map>

namespace editor {

std::optional<Uuid> solutionFlowHeadOrder(const models::SolutionFlow& flow) {
    std::unordered_map<Uuid, int> incoming;
    for (const auto& segment : flow.segments()) incoming.emplace(segment->id(), 0);
    for (const auto& edge : flow.edges()) {
        // An edge from outside the flow is skipped, so its target can still be the head.
        if (!incoming.contains(edge->fromSegmentId())) continue;
        if (const auto to = incoming.find(edge->toSegmentId()); to != incoming.end()) ++to->second;
    }
    std::optional<Uuid> head;
    int heads = 0;
    for (const auto& [id, count] : incoming)
        if (count == 0) {
            head = id;
            ++heads;
        }
    // A ring of all segments leaves no zero count and two separate chains leave two; both give
    // none, as does a flow without segments.
    if (heads != 1) return std::nullopt;
    return head;
}

bool isStemAnalysisSegment(const models::SolutionFlow& flow, const models::SolutionSegment& segment) {
    return isStemAnalysisSegment(flow, segment, solutionFlowHeadOrder(flow));
}

bool isStemAnalysisSegment(const models::SolutionFlow& flow, const models::SolutionSegment& segment,
                           const std::optional<Uuid>& head) {
    return flow.scopeKind() == models::SolutionFlowScopeKind::problem &&
           segment.type() == models::SolutionSegmentType::logical && segment.stepKey() &&
           segment.stepKey()->startsWith(QStringLiteral("stem-analysis:")) && head && segment.id() == *head;
}

}  // namespace editor
