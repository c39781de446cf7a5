#pragma once

#include "solution_flow/model/flow_records.h"

#include <QString>

#include <vector>

// An edited segment put into the flow, with the clue links that its embeds
// added or removed: a newly cited clue becomes linked to the segment, a clue
// it no longer cites is unlinked, and a clue cited nowhere any more is
// reported as an orphan for the page to ask about.
namespace solution_flow::model {

struct SegmentReplacement {
    FlowPtr flow;
    std::vector<Uuid> orphanIds;
};

// The ids of the clues the segment embeds (segment texts and evidence
// premises), in reference order, repeats kept.
[[nodiscard]] std::vector<Uuid> embedCitedPropositionIds(const models::SolutionSegment& segment);
// The elements of a left after each element of b cancelled one equal
// element of it, in a's order.
[[nodiscard]] std::vector<Uuid> multisetDifference(const std::vector<Uuid>& a, const std::vector<Uuid>& b);

// `old` is the segment as the page last built it (null when it had none).
[[nodiscard]] SegmentReplacement replaceSegmentInFlow(const FlowPtr& flow, const SegmentPtr& old,
                                                      const SegmentPtr& replacement);
// The clue no longer linked to the segment and the segment no longer
// introducing it (an emptied list absent; an emptied link list stays an
// empty list). The same flow when either is missing.
[[nodiscard]] FlowPtr unlinkPropositionFromSegment(const FlowPtr& flow, const Uuid& clueId, const Uuid& segmentId);
[[nodiscard]] bool segmentStillCitesProposition(const models::SolutionSegment& segment, const Uuid& clueId);

// Old is none, or its derivation, output or narrative text, to-do count or
// introductions differ (conditions and claims are not compared).
[[nodiscard]] bool segmentsDiffer(const models::SolutionSegment* old, const models::SolutionSegment& replacement);
// The JSON text of the claims, as two claim lists are compared.
[[nodiscard]] QString claimsText(const Claims& claims);
// An edit that changes only the match claims is recorded as a structure
// snapshot before it is applied; text edits are not.
[[nodiscard]] bool replacementRecordsSnapshot(const models::SolutionSegment* old,
                                              const models::SolutionSegment& replacement);

}  // namespace solution_flow::model
