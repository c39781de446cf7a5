#pragma once

#include "protocol/models/object_storage.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

#include <random>
#include <vector>

// The record shapes the spectrum builders share: seeded ids, a problem's
// flow whose segments follow each other, and a draft with nothing pasted,
// removed or marked yet.
namespace testing_support::records {

using ContentPtr = protocol::models::Ptr<protocol::models::ProblemContent>;
using FlowPtr = protocol::models::Ptr<protocol::models::SolutionFlow>;
using NodePtr = protocol::models::Ptr<protocol::models::ServerNode>;
using ProblemPtr = protocol::models::Ptr<protocol::models::Problem>;
using CosIndexPtr = protocol::models::Ptr<protocol::models::CosIndex>;

// A version-4 id from `random`: the same ids for the same seed.
[[nodiscard]] protocol::Uuid seededUuid(std::mt19937& random);

// The flow of the problem content `contentId`: its segments in order, each
// joined to the one before by a "next" edge.
[[nodiscard]] protocol::models::Ptr<protocol::models::SolutionFlow> problemFlow(
    const protocol::Uuid& flowId, const protocol::Uuid& contentId,
    std::vector<protocol::models::Ptr<protocol::models::SolutionSegment>> segments,
    std::vector<protocol::models::Ptr<protocol::models::SolutionFlowNodeRef>> refs,
    std::vector<protocol::models::Ptr<protocol::models::SolutionProposition>> ledger);

// The fields of a draft of `spectrum` with empty paste, removal, reference
// and marker lists; the caller adds what its draft holds before `create`.
[[nodiscard]] protocol::models::EditSpectrum::Fields freshDraft(
    std::int64_t id, std::int64_t spectrumId, protocol::models::Ptr<protocol::models::Spectrum> spectrum,
    const protocol::Uuid& ownerId);

}  // namespace testing_support::records
