/*
 * Puts the same damaged text into every text field of a small flow and runs the model's operations
 * over it: validation, labels, normalisation, grouping, removal with undo and redo, and embed
 * placement. The first block asks only that nothing throws; the checks after it pin down what the
 * text functions return.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/flow_history.h"
#include "solution_flow/model/proposition_block_embed.h"
#include "solution_flow/model/proposition_embed_normalization.h"
#include "solution_flow/model/proposition_ledger.h"
#include "solution_flow/model/proposition_picker.h"
#include "solution_flow/model/proposition_reference_groups.h"
#include "solution_flow/model/proposition_removal.h"
#include "solution_flow/model/solution_steps.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// Stored texts as they may come from an older client, another tool or a
// damaged cache: each gets every operation's neutral answer, and nothing
// throws.
std::vector<QString> badTexts() {
    QString deep;
    // Arrays nested 700 deep and never closed, so the text is both invalid and a strain on a
    // parser that recurses.
    for (int i = 0; i < 700; ++i) deep += QLatin1Char('[');
    QString manyKeys = QStringLiteral("{");
    // Well-formed JSON with 1200 unrelated keys, "k0" to "k1199", ahead of an empty ops list.
    for (int i = 0; i < 1200; ++i) manyKeys += QStringLiteral("\"k%1\":0,").arg(i);
    manyKeys += QStringLiteral("\"ops\":[]}");
    return {QString(),
            QStringLiteral("   "),
            QStringLiteral("legacy plain text [[math:x]]"),
            QStringLiteral("{not json"),
            QStringLiteral("{\"ops\":5}"),
            QStringLiteral("[1,\"two\",null]"),
            deep,
            manyKeys,
            QStringLiteral("[{\"insert\":{\"proposition\":\"{\\\"id\\\":\\\"zzz\\\"}\"}}]"),
            QStringLiteral("[{\"insert\":{\"custom\":\"{broken\"}}]"),
            QStringLiteral("[{\"retain\":1e308},{\"insert\":{\"proposition\":{\"id\":5}}},{\"delete\":-2}]"),
            QStringLiteral("[{\"insert\":\"a\",\"retain\":3}]")};
}

TEST(SolutionFlowBadInput, EveryOperationGivesItsNeutralAnswer) {
    for (const auto& bad : badTexts()) {
        // Names the failing text in the output, cut to 40 characters because two of them are far
        // longer.
        SCOPED_TRACE(bad.left(40).toStdString());
        // Clue 50 is used as evidence and as an intro, so its removal below has references to
        // clear as well as the ledger entry.
        const auto f = flow({.segments = {segment({.id = 1, .conditions = bad,
                                                   .claims = {claim({stage({evidence(50, bad, bad)})})},
                                                   .derivation = bad, .output = bad, .narrative = bad,
                                                   .intros = std::vector{50}}),
                                          segment({.id = 2, .role = Role::merge, .derivation = bad})},
                             .edges = chain({1, 2}),
                             .ledger = Ledger{clue({.id = 50, .text = bad, .content = bad})}});
        EXPECT_NO_THROW({
            (void)validateSolutionFlow(f, FlowValidationOptions{});
            (void)solutionStepLabels(f);
            (void)normalizePropositionLedger(normalizeFlowPropositionEmbeds(f));
            (void)buildPropositionReferenceGroups(f, propositionRefsBeyondLinks(*f, id(50)));
            (void)groupPropositionsBySource(*f, ledgerOf(*f), QStringLiteral("x"), {});
            FlowStructureHistory history;
            history.push(buildPropositionDeletedEntry(*f, id(50)));
            const auto undone = history.popUndo(removePropositionFromFlow(f, id(50)));
            (void)history.popRedo(undone->flow);
        });
        // None of the texts embeds proposition 50, so stripping it has to hand the text back
        // unchanged, not an empty result.
        EXPECT_EQ(stripPropositionEmbeds(bad, {idText(50)}), std::optional(bad));
        EXPECT_EQ(normalizePropositionEmbedsInDeltaJson(bad), bad);
        // A placement never drops the author's text.
        PropositionEmbedPlacement placement{.ownerId = idText(1), .embedOp = Json{{"insert", directEmbed(51)}}};
        const auto placed = placeRecordedEmbed(bad, placement);
        // Even a text that cannot be parsed gets a placement, so the recorded embed is not lost.
        ASSERT_TRUE(placed);
        // Only the words before the math marker are looked for, so the marker itself may be stored
        // in another form.
        if (bad.startsWith(QStringLiteral("legacy")))
            EXPECT_TRUE(placed->text.contains(QStringLiteral("legacy plain text")));
    }
}

}  // namespace
}  // namespace solution_flow::model
