#pragma once

#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_refs.h"

#include <optional>
#include <unordered_map>

// Where a clue originates in its flow: the segment whose cards show it in
// the origin tone, and the source section of the clue picker.
namespace solution_flow::model {

// The flow's segments by step: steps in the order of their first segment,
// segments of a step in flow order.
[[nodiscard]] Segments orderedFlowSegments(const models::SolutionFlow& flow);

// The flow's references and segment ranks gathered once, for asking about
// many clues of one flow. The flow must outlive it.
class PropositionOriginResolver {
public:
    explicit PropositionOriginResolver(const models::SolutionFlow& flow);

    // The first rule that finds a segment of the flow: the ledger entry's
    // origin; the stem-analysis segment when it introduces the clue without
    // embedding it; the earliest use (by step, then field, stage path,
    // evidence index, step key), introductions only when there is no use;
    // the earliest linked or introducing segment. None when nothing does.
    [[nodiscard]] std::optional<Uuid> originOf(const Uuid& clueId) const;

    // Negative, zero or positive, as a comes before, with or after b.
    [[nodiscard]] int compareOriginCandidates(const PropositionRef& a, const PropositionRef& b) const;
    // The segment's place in orderedFlowSegments, 2^30 for one not in the flow.
    [[nodiscard]] int rankOf(const std::optional<Uuid>& segmentId) const;

private:
    const models::SolutionFlow& flow_;
    PropositionRefIndex refs_;
    std::unordered_map<Uuid, int> ranks_;
    std::unordered_map<Uuid, const models::SolutionProposition*> ledger_;
    std::optional<Uuid> head_;
};

// originOf, or the fallback when nothing resolves.
[[nodiscard]] std::optional<Uuid> propositionOriginSegmentId(const models::SolutionFlow& flow,
                                                             const models::SolutionProposition& clue,
                                                             const std::optional<Uuid>& fallback = {});

}  // namespace solution_flow::model
