/*
 * Checks how a flow's clue ledger is kept in step with its segments: pruning drops clues that
 * nothing refers to, reconciling makes clue links and segment introductions agree, and a filter
 * trims introduction lists. The helpers turn ids back into fixture numbers, so results compare as
 * plain integer lists with their order. Several checks compare FlowPtr or segment pointers rather
 * than contents, which pins down that an operation with nothing to change hands back its input.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/proposition_ledger.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

std::vector<int> ledgerIds(const FlowPtr& f) {
    std::vector<int> out;
    for (const auto& c : ledgerOf(*f)) out.push_back(numberOf(c->id()));
    return out;
}

// Keeps an absent introduction list (nullopt) apart from an empty one, because pruning is expected
// to leave no list at all once the last introduction goes.
std::optional<std::vector<int>> introsOf(const FlowPtr& f, int segmentNumber) {
    const auto& ids = segmentOf(f, segmentNumber).propositionIds();
    if (!ids) return std::nullopt;
    std::vector<int> out;
    for (const auto& i : *ids) out.push_back(numberOf(i));
    return out;
}

std::vector<int> linksOf(const FlowPtr& f, int clueNumber) {
    std::vector<int> out;
    for (const auto& i : clueOf(f, clueNumber)->linkedSegmentIds()) out.push_back(numberOf(i));
    return out;
}

TEST(SolutionFlowLedger, PruneWithoutALedgerDropsEveryIntroduction) {
    // An absent ledger and an empty one both mean that clue 50 is unknown, so the introduction
    // must go in both runs.
    for (const auto& ledger : {std::optional<Ledger>(), std::optional<Ledger>(Ledger{})}) {
        const auto f = flow({.segments = {segment({.id = 1, .intros = std::vector{50}}), segment({.id = 2})},
                             .ledger = ledger});
        const auto pruned = pruneUnreferencedPropositions(f);
        EXPECT_EQ(introsOf(pruned, 1), std::nullopt);
        // Pruning must not turn an absent ledger into an empty one, or the reverse.
        EXPECT_EQ(pruned->propositionLedger().has_value(), ledger.has_value());
    }
}

TEST(SolutionFlowLedger, PruneKeepsWhatSomethingReferences) {
    const auto f = flow({.segments = {segment({.id = 1, .derivation = delta({52}), .intros = std::vector{51, 50}})},
                         .ledger = Ledger{
                             clue({.id = 50, .text = QStringLiteral("introduced")}),
                             clue({.id = 51, .text = QStringLiteral("gone"), .linked = {1}}),
                             clue({.id = 52, .text = QStringLiteral("embedded")}),
                             clue({.id = 53, .text = QStringLiteral("own embed"), .content = delta({53})}),
                             clue({.id = 54, .text = QStringLiteral("draft"), .draft = true, .content = delta({54})}),
                             clue({.id = 55, .text = QStringLiteral("only linked"), .linked = {1}}),
                             clue({.id = 56, .text = QStringLiteral("in another clue"), .content = delta({57})}),
                             clue({.id = 57, .text = QStringLiteral("cited by 56")}),
                         }});
    // 51 is introduced, so it stays; 53 cites only itself, 55 is only
    // linked, and 56 is cited by nothing.
    const auto pruned = pruneUnreferencedPropositions(f);
    // 54 cites only itself, like 53, but stays because it is a draft. 57 stays although its one
    // citing clue, 56, is dropped in the same call: references are taken from the ledger as it was
    // before the removal.
    EXPECT_EQ(ledgerIds(pruned), (std::vector{50, 51, 52, 54, 57}));
    // The list was written as 51, 50 and must come back that way; pruning does not sort it.
    EXPECT_EQ(introsOf(pruned, 1), (std::vector{51, 50}));
}

TEST(SolutionFlowLedger, PruneDropsIntroductionsOfPrunedClues) {
    const auto f = flow({.segments = {segment({.id = 1, .intros = std::vector{51, 50}})},
                         .ledger = Ledger{clue({.id = 50})}});
    // 51 has no ledger entry, so {51, 50} shrinks to {50}; 50 itself survives because segment 1
    // introduces it.
    const auto pruned = pruneUnreferencedPropositions(f);
    EXPECT_EQ(introsOf(pruned, 1), std::vector{50});
}

TEST(SolutionFlowLedger, PruneAndReconcileHandBackAFlowInNormalForm) {
    // Introduction and link name each other here, 50 in segment 1 and segment 1 in clue 50, so
    // none of the three operations finds anything to change.
    const auto f = flow({.segments = {segment({.id = 1, .intros = std::vector{50}})},
                         .ledger = Ledger{clue({.id = 50, .linked = {1}})}});
    EXPECT_EQ(pruneUnreferencedPropositions(f), f);
    EXPECT_EQ(reconcilePropositionLinks(f), f);
    EXPECT_EQ(normalizePropositionLedger(f), f);
}

TEST(SolutionFlowLedger, ReconcileMakesLinksAndIntroductionsAgree) {
    // Each segment starts with a different mismatch: 1 introduces a clue that lacks the link, 2 is
    // linked but introduces nothing, 3 uses 52 only in a condition, and 4 uses 53 while also
    // introducing an unknown 99.
    const auto f = flow({.segments = {segment({.id = 1, .intros = std::vector{50}}),
                                      segment({.id = 2}),
                                      segment({.id = 3, .claims = {claim({stage({evidence(52)})})}}),
                                      segment({.id = 4, .derivation = delta({53}), .intros = std::vector{99, 53}})},
                         .ledger = Ledger{clue({.id = 50}), clue({.id = 51, .linked = {2, 77}}), clue({.id = 52}),
                                          clue({.id = 53})}});
    const auto r = reconcilePropositionLinks(f);
    EXPECT_EQ(linksOf(r, 50), std::vector{1});
    EXPECT_EQ(introsOf(r, 2), std::vector{51});
    EXPECT_EQ(linksOf(r, 51), std::vector{2});  // the missing segment goes
    // A use alone is enough: the condition on 52 gives segment 3 the introduction and clue 52 the
    // link back.
    EXPECT_EQ(introsOf(r, 3), std::vector{52});
    EXPECT_EQ(linksOf(r, 52), std::vector{3});
    EXPECT_EQ(introsOf(r, 4), std::vector{53});  // 99 is no ledger clue
    // Already in normal form: the same flow.
    EXPECT_EQ(reconcilePropositionLinks(r), r);
}

TEST(SolutionFlowLedger, ReconcileClearsTheDraftFlagOfPlacedDraftsOnly) {
    // 50 sits in a segment's derivation and so counts as placed. 51 is embedded only in the
    // content of ledger clue 52, which is not a place in the flow, so it remains a draft.
    const auto f = flow({.segments = {segment({.id = 1, .derivation = delta({50})})},
                         .ledger = Ledger{clue({.id = 50, .draft = true}), clue({.id = 51, .draft = true}),
                                          clue({.id = 52, .content = delta({51})})}});
    const auto r = reconcilePropositionLinks(f);
    EXPECT_EQ(clueOf(r, 50)->isUnplacedDraft(), false);
    EXPECT_EQ(clueOf(r, 51)->isUnplacedDraft(), true);
}

TEST(SolutionFlowLedger, FilterKeepsUnchangedSegmentsAndLists) {
    const Segments segments{segment({.id = 1, .intros = std::vector{51, 50}}), segment({.id = 2})};
    // The second argument names the ids to keep, and its order has no bearing on the order of the
    // lists.
    const auto kept = filterSegmentPropositionIds(segments, {id(50), id(51)});
    EXPECT_EQ(kept[0], segments[0]);  // unsorted but whole: unchanged
    const auto filtered = filterSegmentPropositionIds(segments, {id(50)});
    // Only the segment that loses an id is replaced; segment 2, which has no list, passes through
    // as the same object.
    EXPECT_NE(filtered[0], segments[0]);
    EXPECT_EQ(filtered[1], segments[1]);
    EXPECT_EQ(filtered[0]->propositionIds(), std::optional(ids({50})));
}

}  // namespace
}  // namespace solution_flow::model
