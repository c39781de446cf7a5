#pragma once

#include "learning/presentation/presentation_state.h"

#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace learning {

using SegmentPtr = models::Ptr<models::SolutionSegment>;
using EdgePtr = models::Ptr<models::SolutionSegmentEdge>;
using CluePtr = models::Ptr<models::SolutionProposition>;

// What a reveal count makes visible of a flow: the first segments of the
// presentation order and only what belongs to them. Everything else is not
// handed to the canvas at all.
struct RevealedFlowSubset {
    // The flow the subset is cut from: collapsed and with only placed clues.
    FlowPtr flow;
    std::vector<SegmentPtr> segments;  // in presentation order
    std::vector<EdgePtr> edges;        // in the flow's edge order
    std::vector<CluePtr> clues;        // in ledger order
    // Labels of the whole flow, kept for revealed segments only.
    std::unordered_map<Uuid, QString> stepLabels;
    std::unordered_map<Uuid, int> inDegrees;
    std::unordered_map<Uuid, int> outDegrees;
};

// The subset of `currentFlow` for a count (clamped to the segments); empty
// without a flow.
[[nodiscard]] RevealedFlowSubset revealedFlowSubset(const FlowPtr& currentFlow, int revealedSegmentCount);

// The id of the last revealed segment, none when nothing is revealed.
[[nodiscard]] std::optional<Uuid> lastRevealedSegmentId(const PresentationState& state);

}  // namespace learning
