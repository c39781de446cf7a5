/*
 * Pins the text that claims give for the conditions and the evidence items built from clues. The
 * tests share one clue list, kClues, so an expected string can be traced from an item through its
 * clue id to the clue's own text. The first tests go from a claim to indented lines and then to a
 * stored delta. The later ones go from a clue to an item, and then refresh items whose clue is
 * present or gone.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/condition_text.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;
using Relation = models::SolutionEvidenceRelation;

// Clue 50 has plain text with spaces around it; clue 51 has a plain text and a rich content that
// differ. The expected lines show 甲 and 乙 [[math:x]], so text is trimmed and rich content wins
// over plain.
const Ledger kClues{clue({.id = 50, .text = QStringLiteral(" 甲 ")}),
                    clue({.id = 51, .text = QStringLiteral("旧"), .content = text(QStringLiteral("乙 [[math:x]]"))})};

TEST(SolutionFlowConditionText, LinesOfAClaim) {
    const auto c = claim({stage({evidence(50, {}, {}, QStringLiteral(" 已知 ")), evidence(51)},
                                std::vector{stage({evidence(std::nullopt, QStringLiteral("  "))}, std::nullopt, Relation::any)})});
    // The child stage is numbered under its parent, 1 and then 1.1, and sits two spaces deeper.
    // The qualifier is trimmed before it goes into brackets, and an item with a blank premise and
    // no clue still gets a placeholder line.
    EXPECT_EQ(conditionLinesOfClaim(c.get(), kClues), QStringLiteral("复合条件 1（满足所有）\n"
                                                                      "  - 甲 (已知)\n"
                                                                      "  - 乙 [[math:x]]\n"
                                                                      "  复合条件 1.1（满足任意）\n"
                                                                      "    - （空命中条件）"));
    EXPECT_EQ(conditionLinesOfClaim(nullptr, kClues), QString());
    EXPECT_EQ(conditionLinesOfClaim(claim({}).get(), kClues), QString());
}

TEST(SolutionFlowConditionText, OnlyTheFirstClaimMakesTheText) {
    const auto first = claim({stage({evidence(50)})});
    const auto second = claim({stage({evidence(51)})});
    EXPECT_EQ(conditionTextOfClaims({first, second}, kClues),
              QStringLiteral("[{\"insert\":\"复合条件 1（满足所有）\\n  - 甲\\n\"}]"));
    // There is no fall-through: the first claim has no stages, so no text results although the
    // second claim would give a line.
    EXPECT_EQ(conditionTextOfClaims({claim({}), second}, kClues), std::nullopt);
    EXPECT_EQ(conditionTextOfClaims({}, kClues), std::nullopt);
}

TEST(SolutionFlowConditionText, ItemTexts) {
    // A clue that is not in the list: the item's own premise, rich first, and
    // no qualifier.
    EXPECT_EQ(evidenceClueText(*evidence(77, QStringLiteral("纯"), text(QStringLiteral("富")), QStringLiteral("q")), kClues),
              QStringLiteral("富"));
    EXPECT_EQ(evidenceClueText(*evidence(77, QStringLiteral(" 纯 ")), kClues), QStringLiteral("纯"));
    EXPECT_EQ(evidenceClueText(*evidence(50, {}, {}, QStringLiteral("   ")), kClues), QStringLiteral("甲"));
}

TEST(SolutionFlowConditionText, EvidenceFromAClue) {
    const auto item = evidenceFromProposition(*kClues[0], QStringLiteral(" 条件 "));
    EXPECT_EQ(item->premiseSource(), models::SolutionEvidencePremiseSource::currentConditions);
    EXPECT_EQ(item->premiseText(), QStringLiteral("甲 (条件)"));
    EXPECT_EQ(item->premiseDelta(), text(QStringLiteral("甲 (条件)")));
    EXPECT_EQ(item->ruleOrActionText(), QString());
    EXPECT_EQ(item->intermediateConclusionText(), QString());
    EXPECT_EQ(item->propositionId(), id(50));
    EXPECT_EQ(item->qualifierText(), QStringLiteral("条件"));
    // A blank qualifier trims to an empty string but stays set, while a missing one stays missing.
    EXPECT_EQ(evidenceFromProposition(*kClues[0], QStringLiteral("  "))->qualifierText(), QString());
    EXPECT_EQ(evidenceFromProposition(*kClues[0], std::nullopt)->qualifierText(), std::nullopt);
    EXPECT_EQ(evidenceFromProposition(*clue({.id = 52}), std::nullopt)->premiseDelta(), std::nullopt);
}

TEST(SolutionFlowConditionText, RefreshingItems) {
    const Claims plain{claim({stage({evidence(std::nullopt, QStringLiteral("x"))})})};
    // The result is empty when no item names a clue, which tells "nothing to refresh" apart from a
    // changed list.
    EXPECT_FALSE(refreshEvidenceClueTexts(plain, kClues));
    EXPECT_FALSE(refreshEvidenceClueTexts({}, kClues));

    const auto untouched = claim({stage({evidence(std::nullopt)})});
    const Claims named{claim({stage({evidence(std::nullopt)},
                                    std::vector{stage({evidence(50, QStringLiteral("甲"), text(QStringLiteral("甲")))})})}),
                       claim({stage({evidence(77, QStringLiteral("gone"), text(QStringLiteral("gone")), QStringLiteral("q"))})}),
                       untouched};
    const auto refreshed = refreshEvidenceClueTexts(named, kClues);
    ASSERT_TRUE(refreshed);
    EXPECT_EQ((*refreshed)[2], untouched);
    const auto& rebuilt = *(*refreshed)[0]->stages()[0]->childStages()->at(0)->evidences()[0];
    EXPECT_EQ(rebuilt.premiseSource(), models::SolutionEvidencePremiseSource::currentConditions);
    EXPECT_EQ(rebuilt.ruleOrActionText(), QString());  // every named item is rebuilt
    // Clue 77 is not in the list: its item loses id, qualifier and premise but keeps its rule
    // text, unlike the rebuilt item above.
    const auto& emptied = *(*refreshed)[1]->stages()[0]->evidences()[0];
    EXPECT_EQ(emptied.propositionId(), std::nullopt);
    EXPECT_EQ(emptied.qualifierText(), std::nullopt);
    EXPECT_EQ(emptied.premiseDelta(), std::nullopt);
    EXPECT_EQ(emptied.premiseText(), QString());
    EXPECT_EQ(emptied.ruleOrActionText(), QStringLiteral("rule"));
}

}  // namespace
}  // namespace solution_flow::model
