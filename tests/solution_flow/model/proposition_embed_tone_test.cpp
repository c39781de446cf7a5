// The tone of a clue embed by its place among the flow's clue embeds.
#include "flow_fixtures.h"

#include "solution_flow/model/proposition_embed_tone.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;
using Field = PropositionRefFieldKind;
using Tone = PropositionEmbedTone;

// Clue 50 starts in segment 1, where it is embedded twice; segment 2 embeds
// it again and embeds 51 in its output for the first time; clue 52's
// content embeds 50.
FlowPtr twoStepFlow() {
    return flow({.segments = {segment({.id = 1,
                                       .stepKey = QStringLiteral("s1"),
                                       .derivation = delta({QStringLiteral("a"), 50, QStringLiteral("b"), 50})}),
                              segment({.id = 2, .stepKey = QStringLiteral("s2"), .derivation = delta({50}),
                                       .output = delta({51})})},
                 .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("P")}),
                                  clue({.id = 51, .text = QStringLiteral("Q")}),
                                  clue({.id = 52, .text = QStringLiteral("R"), .content = delta({50})})}});
}

TEST(PropositionEmbedTone, TheFirstEmbedOfAClueInTheFlowIsItsOriginAndLaterOnesReuseIt) {
    const auto f = twoStepFlow();
    const PropositionEmbedToneIndex index(*f);
    struct Case {
        int segment;  // 0: none
        std::optional<Field> field;
        QString clueId;
        int ordinal;
        std::optional<Tone> tone;
    };
    const std::vector<Case> cases = {
        {1, Field::derivation, idText(50), 0, Tone::origin},
        {1, Field::derivation, idText(50), 1, Tone::reuse},
        {2, Field::derivation, idText(50), 0, Tone::reuse},
        {2, Field::output, idText(51), 0, Tone::origin},
        {2, Field::output, idText(51).toUpper(), 0, Tone::origin},
        // No such embed in the flow, or in another field: it cannot be placed.
        {2, Field::output, idText(51), 1, Tone::fallback},
        {2, Field::narrative, idText(51), 0, Tone::fallback},
        {9, Field::derivation, idText(50), 0, Tone::fallback},
        // A clue's own content names no host here, so its embeds stay unplaced.
        {0, Field::ledgerContent, idText(50), 0, Tone::fallback},
        // Not a card of a flow field, no id, an id that is no clue id, no place.
        {1, std::nullopt, idText(50), 0, std::nullopt},
        {1, Field::derivation, QString(), 0, std::nullopt},
        {1, Field::derivation, QStringLiteral("abc"), 0, std::nullopt},
        {1, Field::derivation, idText(50), -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.segment) + " " + c.clueId.toStdString() + " " +
                     std::to_string(c.ordinal));
        const PropositionEmbedCardContext context{
            .flow = f, .segmentId = c.segment ? std::optional(id(c.segment)) : std::nullopt, .fieldKind = c.field};
        EXPECT_EQ(propositionCardToneForEmbed(context, c.clueId, c.ordinal), c.tone);
        EXPECT_EQ(propositionCardToneForEmbed(context, c.clueId, c.ordinal, index), c.tone);
    }
    EXPECT_EQ(propositionCardToneForEmbed({.fieldKind = Field::derivation}, idText(50), 0), Tone::fallback);
}

TEST(PropositionEmbedTone, AnEmbedInAClueContentHasNoSegmentAndTheLedgerSource) {
    const auto f = twoStepFlow();
    const auto ref = propositionEmbedRefOf({.flow = f, .segmentId = id(1), .fieldKind = Field::ledgerContent},
                                           idText(50), 0);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->segId, std::nullopt);
    EXPECT_EQ(ref->source, PropositionRefSourceType::ledgerEmbedRef);
    EXPECT_EQ(ref->stepKey, QStringLiteral("s1"));
    const auto premise = propositionEmbedRefOf({.flow = f, .segmentId = id(2), .fieldKind = Field::premiseDelta},
                                               idText(51), 3);
    ASSERT_TRUE(premise);
    EXPECT_EQ(premise->segId, id(2));
    EXPECT_EQ(premise->source, PropositionRefSourceType::premiseEmbedRef);
    EXPECT_EQ(premise->deltaOcc, 3);
    EXPECT_EQ(segmentStepKeyById(*f, id(7)), QString());
}

}  // namespace
}  // namespace solution_flow::model
