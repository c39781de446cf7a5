#pragma once

#include "platform/json/json.h"
#include "protocol/models/solution_flow.h"
#include "protocol/uuid.h"

#include <QString>

#include <optional>
#include <random>

// Hand-made problem flows that show every kind of card: the seeded physics
// spectrum carries them, and the canvas tests and renders use them.
//
// The showcase flow has 15 segments: a stem-analysis head with its
// explanation and three stem clues, two parallel steps, two narrative
// segments, an empty merge segment, formulas and a small table in
// derivations, one clue cited in three segments and in another clue's
// content, one match claim linked to a child problem and one bound by token.
namespace testing_support {

struct ShowcaseFlowInputs {
    QString contentId;                    // the problem content the flow belongs to
    std::optional<protocol::Uuid> childProblemId;  // the claim's linked child
    std::uint32_t seed = 20261227;
};

// Ids the tests look up.
struct ShowcaseFlow {
    protocol::models::Ptr<protocol::models::SolutionFlow> flow;
    protocol::Uuid stemSegment;
    protocol::Uuid parallelA;
    protocol::Uuid parallelB;
    protocol::Uuid emptyMerge;
    protocol::Uuid linkedClaimSegment;
    protocol::Uuid tokenClaimSegment;
    protocol::Uuid citedClue;  // cited in three segments and in another clue
    protocol::Uuid hostClue;   // whose content cites it
};

[[nodiscard]] ShowcaseFlow buildShowcaseFlow(const ShowcaseFlowInputs& inputs);

// A small flow with a warning: a clue that no segment places.
[[nodiscard]] protocol::models::Ptr<protocol::models::SolutionFlow> buildWarningFlow(const QString& contentId,
                                                                                    std::uint32_t seed = 20261228);

// The flow with every segment introducing each clue it cites (in its texts,
// its evidence items and their premises), so that a seeded flow passes the
// save check.
[[nodiscard]] protocol::models::Ptr<protocol::models::SolutionFlow> introduceCitedClues(
    const protocol::models::Ptr<protocol::models::SolutionFlow>& flow);

// The insert of a clue card showing `words` (the stored clue embed).
[[nodiscard]] platform::json::Json clueEmbedInsert(const protocol::Uuid& id, const QString& words);

}  // namespace testing_support
