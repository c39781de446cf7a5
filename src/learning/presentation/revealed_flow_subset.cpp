/*
 * Cuts a flow down to what a reveal count shows. The flow is first collapsed, normalized and put
 * into presentation order; the first segments of that order then decide which edges, clues and
 * step labels follow. Both public functions take their order from the same helper, so the last
 * revealed segment matches the end of the subset for the same flow and count.
 */
#include "learning/presentation/revealed_flow_subset.h"

#include "solution_flow/model/flow_ledger_view.h"
#include "solution_flow/model/presentation_order.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/segment_graph.h"
#include "solution_flow/model/solution_steps.h"

#include <algorithm>
#include <unordered_set>

namespace learning {

namespace sf = solution_flow::model;

namespace {

struct Presented {
    FlowPtr flow;
    std::vector<CluePtr> clues;
    std::vector<SegmentPtr> order;
};

// The order is taken from the normalized flow before that flow is moved into the result, so all
// three parts belong together.
Presented presentedOf(const FlowPtr& currentFlow) {
    auto view = sf::normalizeFlowPropositionLedger(sf::collapseEmptyMergeSegments(currentFlow));
    auto order = sf::orderSegmentsForPresentation(view.flow);
    return {std::move(view.flow), std::move(view.clues), std::move(order)};
}

}  // namespace

RevealedFlowSubset revealedFlowSubset(const FlowPtr& currentFlow, int revealedSegmentCount) {
    RevealedFlowSubset subset;
    if (!currentFlow) return subset;
    auto presented = presentedOf(currentFlow);
    // Copied and not moved, because the step labels below still read presented.flow.
    subset.flow = presented.flow;
    const auto& flow = *presented.flow;
    // With 5 segments, a count of 9 gives 5 and a count of -1 gives 0.
    const auto k = static_cast<std::size_t>(std::clamp(revealedSegmentCount, 0, static_cast<int>(presented.order.size())));
    subset.segments.assign(presented.order.begin(), presented.order.begin() + static_cast<std::ptrdiff_t>(k));

    std::unordered_set<Uuid> revealed;
    for (const auto& segment : subset.segments) {
        revealed.insert(segment->id());
        // Zeros are entered up front so that a revealed segment without edges still has a degree
        // entry.
        subset.inDegrees[segment->id()] = 0;
        subset.outDegrees[segment->id()] = 0;
    }
    for (const auto& edge : flow.edges()) {
        // An edge needs both ends revealed, so degrees count visible edges and may grow with the
        // next step.
        if (revealed.contains(edge->fromSegmentId()) && revealed.contains(edge->toSegmentId())) {
            subset.edges.push_back(edge);
            ++subset.inDegrees[edge->toSegmentId()];
            ++subset.outDegrees[edge->fromSegmentId()];
        }
    }
    // With nothing revealed the flow is still set, but clues and labels stay empty, even for clues
    // that touch no segment.
    if (revealed.empty()) return subset;

    std::unordered_set<Uuid> inFlow;
    for (const auto& segment : flow.segments()) inFlow.insert(segment->id());
    // Which segments each clue touches through its references, collected
    // once for the whole flow; an embed inside another clue counts not.
    std::unordered_map<Uuid, std::unordered_set<Uuid>> referencedBy;
    for (const auto& ref : sf::collectPropositionRefs(flow)) {
        // References without a segment, or to one outside this flow, are dropped as well.
        if (ref.source == sf::PropositionRefSourceType::ledgerEmbedRef || !ref.segId || !inFlow.contains(*ref.segId)) continue;
        referencedBy[ref.propId].insert(*ref.segId);
    }
    std::unordered_set<Uuid> listedByRevealed;
    for (const auto& segment : subset.segments)
        for (const auto& id : sf::propositionIdsOf(*segment)) listedByRevealed.insert(id);

    // A clue is shown if a revealed segment lists it, if it links to one, or if a reference ties
    // it to one. The reference lookup comes last and runs only when the first two fail.
    for (const auto& clue : presented.clues) {
        if (!clue) continue;
        bool touches = listedByRevealed.contains(clue->id());
        for (const auto& id : clue->linkedSegmentIds()) touches = touches || revealed.contains(id);
        if (!touches) {
            const auto found = referencedBy.find(clue->id());
            if (found != referencedBy.end())
                touches = std::any_of(found->second.begin(), found->second.end(),
                                      [&](const Uuid& id) { return revealed.contains(id); });
        }
        if (touches) subset.clues.push_back(clue);
    }

    // Labels are computed from the whole flow, so a segment's label does not depend on how many
    // are revealed.
    for (auto& [id, label] : sf::solutionStepLabels(presented.flow))
        if (revealed.contains(id)) subset.stepLabels.emplace(id, std::move(label));
    return subset;
}

std::optional<Uuid> lastRevealedSegmentId(const PresentationState& state) {
    if (!state.currentFlow) return std::nullopt;
    const auto order = presentedOf(state.currentFlow).order;
    // The negative count is raised to 0 before the cast; otherwise it would wrap to a huge value
    // and select the last segment.
    const auto k = std::min(static_cast<std::size_t>(std::max(state.revealedSegmentCount, 0)), order.size());
    if (k == 0) return std::nullopt;
    return order[k - 1]->id();
}

}  // namespace learning
