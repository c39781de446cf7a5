/*
 * Checks that normalizing brings a flow and its ledger into agreement. Clues with no place on an
 * existing segment leave the ledger, segments stop listing ids the ledger lacks, and a flow that
 * already agrees comes back untouched. The view carries both the flow and the kept clues, so the
 * tests compare the two.
 */
#include "solution_flow/model/flow_ledger_view.h"

#include "flow_fixtures.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// Keeps ledger order, so comparing the numbers also checks the order of the clues.
std::vector<int> clueNumbers(const Ledger& clues) {
    std::vector<int> numbers;
    for (const auto& clue : clues) numbers.push_back(numberOf(clue->id()));
    return numbers;
}

TEST(NormalizeFlowPropositionLedger, AFlowWithEveryCluePlacedComesBackAsTheSameObject) {
    // Segment 2 does not list clue 51; the clue's own link to an existing segment is enough to
    // keep it.
    const auto placed = flow({.segments = {segment({.id = 1, .intros = std::vector{50}}), segment({.id = 2})},
                              .ledger = Ledger{clue({.id = 50, .linked = {1}}), clue({.id = 51, .linked = {2}})}});
    const auto view = normalizeFlowPropositionLedger(placed);
    EXPECT_EQ(view.flow, placed);
    EXPECT_EQ(clueNumbers(view.clues), (std::vector{50, 51}));
}

TEST(NormalizeFlowPropositionLedger, WithoutALedgerSegmentsStopListingClues) {
    const auto stale = flow({.segments = {segment({.id = 1, .intros = std::vector{50, 51}}), segment({.id = 2})}});
    const auto view = normalizeFlowPropositionLedger(stale);
    ASSERT_NE(view.flow, stale);
    EXPECT_FALSE(segmentOf(view.flow, 1).propositionIds()) << "no id left: none";
    EXPECT_EQ(view.flow->segments()[1], stale->segments()[1]) << "an unchanged segment is shared";
    EXPECT_FALSE(view.flow->propositionLedger());
    EXPECT_TRUE(view.clues.empty());
}

TEST(NormalizeFlowPropositionLedger, AnUnplacedClueLeavesTheLedger) {
    // No segment has number 77, so the only link of clue 51 leads nowhere.
    const auto withStray = flow({.segments = {segment({.id = 1, .intros = std::vector{50}})},
                                 .ledger = Ledger{clue({.id = 50, .linked = {1}}), clue({.id = 51, .linked = {77}})}});
    const auto view = normalizeFlowPropositionLedger(withStray);
    EXPECT_EQ(clueNumbers(view.clues), (std::vector{50}));
    ASSERT_TRUE(view.flow->propositionLedger());
    EXPECT_EQ(clueNumbers(*view.flow->propositionLedger()), (std::vector{50}));
    EXPECT_EQ(segmentOf(view.flow, 1).propositionIds(), ids({50}));

    const auto allStray = flow({.segments = {segment({.id = 1})}, .ledger = Ledger{clue({.id = 51, .linked = {77}})}});
    EXPECT_FALSE(normalizeFlowPropositionLedger(allStray).flow->propositionLedger()) << "an empty kept list: none";
    // A null flow is valid input and yields a view with a null flow.
    EXPECT_FALSE(normalizeFlowPropositionLedger(nullptr).flow);
}

}  // namespace
}  // namespace solution_flow::model
