/*
 * Checks what happens to clue links when an edited segment replaces its old form in a flow. The
 * old and new forms are compared by the clues they embed, and the result carries the new flow plus
 * the ids of clues that lost their last reference. A link is held on two sides, in the segment's
 * list of introduced clues and in the clue's list of linked segments, and both have to agree after
 * the edit. The last test covers the comparisons that decide whether an edit records a snapshot.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/segment_replacement.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// Segment 1 embeds clue 52 in each flow built here, so 52 stays cited whatever happens to the
// edited segment.
FlowPtr flowWith(const SegmentPtr& edited, Ledger ledger) {
    return flow({.segments = {segment({.id = 1, .derivation = delta({52})}), edited}, .ledger = std::move(ledger)});
}

TEST(SolutionFlowSegmentReplacement, LinksFollowTheEmbeds) {
    const Ledger ledger{clue({.id = 50, .linked = {2}}), clue({.id = 51}), clue({.id = 52, .linked = {1, 2}})};
    struct Case {
        const char* name;
        SegmentPtr old;
        SegmentPtr replacement;
        // Unset means that the segment has no list at all, which is not the same as an empty list.
        std::optional<std::vector<int>> intros;
        // Clues that the edit left without any reference in the flow.
        std::vector<int> orphans;
    };
    // The replacement may arrive with an outdated list of introduced clues. When the last embed of
    // 50 goes, it still brings 50 in, and the result has no list. Going from two embeds of 50 to
    // one removes an embed but not the link, since one is left.
    const Case cases[] = {
        {"typing changes nothing", segment({.id = 2, .derivation = delta({QStringLiteral("a"), 50}), .intros = std::vector{50}}),
         segment({.id = 2, .derivation = delta({QStringLiteral("ab"), 50}), .intros = std::vector{50}}), std::vector{50}, {}},
        {"a new embed links the clue", segment({.id = 2}), segment({.id = 2, .derivation = delta({51})}), std::vector{51}, {}},
        {"an embed of an id not in the ledger links nothing", segment({.id = 2}), segment({.id = 2, .derivation = delta({77})}),
         std::nullopt, {}},
        {"one of two embeds removed keeps the link",
         segment({.id = 2, .derivation = delta({50, 50}), .intros = std::vector{50}}),
         segment({.id = 2, .derivation = delta({50}), .intros = std::vector{50}}), std::vector{50}, {}},
        {"the last embed removed unlinks and orphans it",
         segment({.id = 2, .derivation = delta({50}), .intros = std::vector{50}}), segment({.id = 2, .intros = std::vector{50}}),
         std::nullopt, {50}},
        {"a premise embed keeps the link",
         segment({.id = 2, .claims = {claim({stage({evidence(std::nullopt, {}, delta({50}))})})}, .derivation = delta({50}),
                  .intros = std::vector{50}}),
         segment({.id = 2, .claims = {claim({stage({evidence(std::nullopt, {}, delta({50}))})})}, .intros = std::vector{50}}),
         std::vector{50}, {}},
        // Introductions are no references: 52 is still introduced by segment 1
        // but only its embed there keeps it from being an orphan.
        {"still cited elsewhere", segment({.id = 2, .derivation = delta({52}), .intros = std::vector{52}}),
         segment({.id = 2, .intros = std::vector{52}}), std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = replaceSegmentInFlow(flowWith(c.old, ledger), c.old, c.replacement);
        std::optional<std::vector<int>> intros;
        // The list is created only when the segment has one, so that an absent list can't pass for
        // an empty one.
        if (const auto& list = segmentOf(result.flow, 2).propositionIds()) {
            intros.emplace();
            for (const auto& i : *list) intros->push_back(numberOf(i));
        }
        EXPECT_EQ(intros, c.intros);
        std::vector<int> orphans;
        for (const auto& i : result.orphanIds) orphans.push_back(numberOf(i));
        EXPECT_EQ(orphans, c.orphans);
    }
}

// A condition that names a clue counts as a reference but not as an embed. Clue 50 therefore loses
// its link when the embed goes, but is no orphan.
TEST(SolutionFlowSegmentReplacement, AClueCitedOnlyByAConditionLosesTheLink) {
    const auto old = segment({.id = 2, .claims = {claim({stage({evidence(50)})})}, .derivation = delta({50}), .intros = std::vector{50}});
    const auto replacement = segment({.id = 2, .claims = {claim({stage({evidence(50)})})}, .intros = std::vector{50}});
    const auto result = replaceSegmentInFlow(flowWith(old, Ledger{clue({.id = 50, .linked = {2}})}), old, replacement);
    EXPECT_FALSE(segmentOf(result.flow, 2).propositionIds());
    EXPECT_TRUE(clueOf(result.flow, 50)->linkedSegmentIds().empty());  // an empty list, not absent
    EXPECT_TRUE(result.orphanIds.empty());                              // the condition still names it
    // With no old segment to compare against, nothing counts as removed.
    EXPECT_TRUE(replaceSegmentInFlow(flowWith(old, {}), nullptr, replacement).orphanIds.empty());
}

TEST(SolutionFlowSegmentReplacement, OnlyClaimEditsRecordASnapshot) {
    // The derivation stays "d" in the claim-only edit, so the claims are the sole difference.
    // Changing the text to "e" as well rules the snapshot out.
    const auto base = segment({.id = 2, .derivation = text(QStringLiteral("d"))});
    const auto claimOnly = segment({.id = 2, .claims = {claim({}, 901)}, .derivation = text(QStringLiteral("d"))});
    const auto claimAndText = segment({.id = 2, .claims = {claim({}, 901)}, .derivation = text(QStringLiteral("e"))});
    EXPECT_TRUE(replacementRecordsSnapshot(base.get(), *claimOnly));
    EXPECT_FALSE(replacementRecordsSnapshot(base.get(), *claimAndText));
    EXPECT_FALSE(replacementRecordsSnapshot(base.get(), *base));
    EXPECT_FALSE(replacementRecordsSnapshot(nullptr, *claimOnly));
    // A missing old segment counts as different, though it records no snapshot.
    EXPECT_TRUE(segmentsDiffer(nullptr, *base));
    // The two differ in their conditions text alone, which this comparison does not count.
    EXPECT_FALSE(segmentsDiffer(base.get(), *segment({.id = 2, .conditions = text(QStringLiteral("c")),
                                                      .derivation = text(QStringLiteral("d"))})));
    // Each right-hand id cancels one occurrence, the earliest: the first 1 and the 3 go, and 2 and
    // the second 1 stay in order.
    EXPECT_EQ(multisetDifference(ids({1, 2, 1, 3}), ids({1, 3})), ids({2, 1}));
}

}  // namespace
}  // namespace solution_flow::model
