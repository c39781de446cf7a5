#pragma once

#include "protocol/models/solution_flow.h"

#include <cstdint>

// A large problem flow built the same way for the same seed: the fixture of
// the solution-flow benchmark, of the check time guard and of the property
// tests' random flows. Segments in layers (parallel segments of a layer share
// a step key) with about four edges per segment, all pointing to later layers
// (so the graph is acyclic), a few duplicated; a stem-analysis head, the only
// segment no edge reaches; some
// narrative segments and a few empty merge segments; derivation and output
// texts of 100 to 400 bytes of Chinese with up to three clue embeds each
// (premises shorter, with at most one);
// first claims with evidence stages two deep; a ledger of half as many clues
// as segments, some citing others in their content.
namespace testing_support {

struct SeededFlowSpec {
    int segments = 100;
    std::uint32_t seed = 20261221;
    // Edges per segment on average; 4 gives the 4N edges of the benchmark.
    int edgesPerSegment = 4;
};

[[nodiscard]] protocol::models::Ptr<protocol::models::SolutionFlow> buildSeededFlow(const SeededFlowSpec& spec = {});

}  // namespace testing_support
