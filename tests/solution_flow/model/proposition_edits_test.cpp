/*
 * Checks the edits that create, link, rewrite, insert and remove clues in a flow. An edit returns
 * a new flow and leaves its input alone, and one that has nothing to do returns the same flow or
 * no result. Creating a clue also yields an entry that records what was added, and a deletion has
 * its own record of the places that cited the clue. The tests therefore look at the ledger, the
 * segments' clue lists and the embeds in rich text together, since one edit can touch them all.
 */
#include "flow_fixtures.h"

#include "content/format/stored_documents.h"
#include "platform/core/failure.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/proposition_removal.h"
#include "solution_flow/model/stored_delta.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;
using platform::richtext::Selection;

Delta doc(const QString& stored) { return content::format::documentFromStoredText(stored); }

// Segment 1 carries the stem key and segment 2 already lists clue 51, which has no ledger entry
// unless the caller passes one.
FlowPtr twoSegments(std::optional<Ledger> ledger = std::nullopt) {
    return flow({.segments = {segment({.id = 1, .stepKey = stemKey()}), segment({.id = 2, .intros = std::vector{51}})},
                 .edges = chain({1, 2}),
                 .ledger = std::move(ledger)});
}

TEST(SolutionFlowClueEdits, LinkingAClueToASegment) {
    const auto f = twoSegments(Ledger{clue({.id = 50, .linked = {2}, .draft = true}), clue({.id = 51})});
    const auto linked = linkPropositionToSegment(f, id(50), id(1));
    EXPECT_EQ(clueOf(linked, 50)->linkedSegmentIds(), ids({1, 2}));
    // Placing the clue on a segment ends its state as an unplaced draft.
    EXPECT_EQ(clueOf(linked, 50)->isUnplacedDraft(), false);
    EXPECT_EQ(segmentOf(linked, 1).propositionIds(), ids({50}));
    // A segment that already lists the clue: only the clue changes.
    const auto again = linkPropositionToSegment(f, id(51), id(2));
    EXPECT_EQ(again->segments()[1], f->segments()[1]);
    EXPECT_EQ(clueOf(again, 51)->linkedSegmentIds(), ids({2}));
    // An unknown clue or an unknown segment gives back the same flow.
    EXPECT_EQ(linkPropositionToSegment(f, id(77), id(1)), f);
    EXPECT_EQ(linkPropositionToSegment(f, id(50), id(77)), f);
}

TEST(SolutionFlowClueEdits, CreatingFromAFieldAndTheStem) {
    const auto f = twoSegments(Ledger{clue({.id = 51})});
    const auto created = createPropositionFromField(f, doc(QStringLiteral("新线索")), id(2));
    ASSERT_TRUE(created);
    const auto& entry = *created->entry.added();
    // Clues made from a field ask for their embeds to be captured; those made from the stem,
    // further down, do not.
    EXPECT_TRUE(entry.captureEmbeds);
    EXPECT_EQ(entry.segmentId, id(2));
    EXPECT_TRUE(entry.placements.empty());
    EXPECT_EQ(created->proposition->text(), QStringLiteral("新线索"));
    EXPECT_EQ(created->proposition->linkedSegmentIds(), ids({2}));
    // Only a link is set here. The origin segment is recorded for clues that come from the stem.
    EXPECT_FALSE(created->proposition->originSegmentId());
    EXPECT_EQ(ledgerOf(*created->flow).back(), created->proposition);
    EXPECT_TRUE(containsId(propositionIdsOf(*created->flow->segments()[1]), entry.propositionId));

    // Blank text or a missing segment creates nothing.
    EXPECT_FALSE(createPropositionFromField(f, doc(QStringLiteral("  ")), id(2)));
    EXPECT_FALSE(createPropositionFromField(f, doc(QStringLiteral("x")), std::nullopt));
    // The flag lets an empty document through, but the clue then has no content at all, not an
    // empty one.
    const auto empty = createPropositionFromField(f, doc(QString()), id(2), /*allowEmpty=*/true);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->proposition->contentDelta(), std::nullopt);

    const auto stem = createStemProposition(f, doc(QStringLiteral("题干线索")), id(1));
    ASSERT_TRUE(stem);
    EXPECT_EQ(stem->proposition->originSegmentId(), id(1));
    EXPECT_FALSE(stem->entry.added()->captureEmbeds);
    EXPECT_FALSE(createStemProposition(f, doc(QStringLiteral("x")), id(2)));  // not the stem segment
    EXPECT_FALSE(createStemProposition(f, doc(QStringLiteral("x")), std::nullopt));
}

TEST(SolutionFlowClueEdits, StemClueDrafts) {
    // "ab" + formula + "cd" + image + "ef\n"
    Delta stemDoc;
    // An embed takes one position: a and b are at 0 and 1, the formula at 2, c and d at 3 and 4,
    // the image at 5, e and f at 6 and 7, the line break at 8.
    stemDoc.insert(QStringLiteral("ab"))
        .insertEmbed(Json{{"custom", "{\"math\":\"x^2\"}"}})
        .insert(QStringLiteral("cd"), Json{{"bold", true}})
        .insertEmbed(Json{{"image", "a.png"}})
        .insert(QStringLiteral("ef\n"));
    struct Case {
        Selection selection;
        std::optional<QString> draft;
    };
    // The range {1, 4} covers b, the formula and c, and the formula becomes a marker with its
    // source percent-encoded. The range {6, 3} runs backwards and is read as 3 to 6: c, d and the
    // image, which leaves only a plain placeholder. A collapsed or negative selection gives no
    // draft.
    const Case cases[] = {
        {{1, 4}, QStringLiteral("b[[math:x%5E2]]c")},
        {{6, 3}, QStringLiteral("cd[embed]")},
        {Selection::collapsed(2), std::nullopt},
        {{-1, 3}, std::nullopt},
        {{8, 9}, std::nullopt},  // only the line break
    };
    for (const auto& c : cases)
        EXPECT_EQ(extractStemClueDraft(stemDoc, c.selection), c.draft) << c.selection.base << "-" << c.selection.extent;
    EXPECT_EQ(sliceDocument(stemDoc, 3, 5).ops().at(0).attributes(), (Json{{"bold", true}}));
    // The range holds no line break, yet the slice ends with one, so that it forms a complete
    // document.
    EXPECT_TRUE(sliceDocument(stemDoc, 3, 5).ops().back().text().endsWith(QLatin1Char('\n')));

    // A formula marker comes back as a formula.
    const auto f = twoSegments();
    const auto confirmed = confirmStemClueDraft(f, QStringLiteral(" b[[math:x%5E2]]c "), id(1));
    EXPECT_TRUE(confirmed.clearsDraft);
    ASSERT_TRUE(confirmed.created);
    EXPECT_TRUE(confirmed.created->proposition->contentDelta()->contains(QStringLiteral("math")));
    // Clearing the draft and creating a clue are separate results: a blank draft is not cleared,
    // while a draft with text is cleared even where no clue can be made.
    EXPECT_FALSE(confirmStemClueDraft(f, QStringLiteral("  "), id(1)).clearsDraft);
    EXPECT_TRUE(confirmStemClueDraft(f, QStringLiteral("x"), id(2)).clearsDraft);  // the draft goes, no clue
    EXPECT_FALSE(confirmStemClueDraft(f, QStringLiteral("x"), id(2)).created);
}

TEST(SolutionFlowClueEdits, OverlayAddsAnUnplacedDraft) {
    const auto f = twoSegments();
    const auto added = addPropositionFromOverlay(f, doc(QStringLiteral("浮层线索")));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->proposition->isUnplacedDraft(), true);
    EXPECT_TRUE(added->proposition->linkedSegmentIds().empty());
    EXPECT_EQ(ledgerOf(*added->flow).size(), 1u);
    // The entry keeps the flag, so that a redo brings back a draft.
    EXPECT_EQ(added->entry.added()->proposition->isUnplacedDraft(), true);
    EXPECT_FALSE(added->entry.added()->segmentId);
    // Spaces and line breaks alone count as blank.
    EXPECT_FALSE(addPropositionFromOverlay(f, doc(QStringLiteral(" \n \n"))));
}

TEST(SolutionFlowClueEdits, RewritingAClueRebuildsTheItemsThatNameIt) {
    // The stored conditions are out of date on purpose. The evidence names clue 50, so rewriting
    // that clue has to generate the conditions anew.
    const auto named = segment({.id = 2, .conditions = text(QStringLiteral("old")),
                                .claims = {claim({stage({evidence(50, {}, {}, QStringLiteral("q"))})})}});
    const auto f = flow({.segments = {segment({.id = 1}), named},
                         .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("旧"), .content = text(QStringLiteral("旧"))})}});
    const auto rewritten = applyPropositionContent(f, id(50), doc(QStringLiteral("新")));
    EXPECT_EQ(clueOf(rewritten, 50)->text(), QStringLiteral("新"));
    // Segment 1 does not name the clue and is passed on as the same object.
    EXPECT_EQ(rewritten->segments()[0], f->segments()[0]);
    // The line joins the clue's new text with the evidence's own text q in brackets; nothing of
    // "old" is left.
    EXPECT_EQ(segmentOf(rewritten, 2).currentConditionsDelta(),
              QStringLiteral("[{\"insert\":\"复合条件 1（满足所有）\\n  - 新 (q)\\n\"}]"));
    // An empty document removes the content, while the text becomes an empty string.
    const auto blank = applyPropositionContent(f, id(50), doc(QString()));
    EXPECT_EQ(clueOf(blank, 50)->contentDelta(), std::nullopt);
    EXPECT_EQ(clueOf(blank, 50)->text(), QString());
    EXPECT_EQ(applyPropositionContent(f, id(77), doc(QStringLiteral("x"))), f);

    // A clue without content starts from its text, trimmed; with no text either, it starts from an
    // empty document.
    EXPECT_EQ(initialPropositionDocument(*clue({.text = QStringLiteral(" 标题 ")})), doc(QStringLiteral("标题")));
    EXPECT_EQ(initialPropositionDocument(*clue({})), doc(QString()));
}

TEST(SolutionFlowClueEdits, InsertingAnExistingClue) {
    const auto f = twoSegments(Ledger{clue({.id = 50, .text = QStringLiteral("a"), .linked = {1}}), clue({.id = 51})});
    // The clue passed in is a separate object with the same id, not the ledger's own entry. The
    // target returned is the entry in the new flow's ledger.
    const auto needsLink = insertExistingProposition(f, clue({.id = 50, .text = QStringLiteral("a"), .linked = {1}}), id(2));
    ASSERT_TRUE(needsLink);
    EXPECT_TRUE(needsLink->linked);
    EXPECT_EQ(needsLink->target, clueOf(needsLink->flow, 50) ? ledgerOf(*needsLink->flow)[0] : nullptr);
    // Clue 50 already has a link to segment 1, and that link alone decides: the flow stays the
    // same although the segment does not list the clue.
    const auto linked = insertExistingProposition(f, ledgerOf(*f)[0], id(1));
    EXPECT_FALSE(linked->linked);
    EXPECT_EQ(linked->flow, f);
    EXPECT_FALSE(insertExistingProposition(f, ledgerOf(*f)[1], id(1)));  // no text
    EXPECT_FALSE(insertExistingProposition(f, ledgerOf(*f)[0], std::nullopt));
}

TEST(SolutionFlowClueRemoval, RemovingAClueAndEverythingThatCitesIt) {
    // Clue 50 is cited in each way at once: as an evidence item, inside that item's premise, in a
    // derivation, in the lists of both segments and in the content of clue 51.
    const auto f = flow({.segments = {segment({.id = 1,
                                               .conditions = text(QStringLiteral("stale")),
                                               .claims = {claim({stage({evidence(50, {}, delta({50}), QStringLiteral("q")),
                                                                        evidence(51)})})},
                                               .derivation = delta({QStringLiteral("a"), 50}),
                                               .intros = std::vector{50}}),
                                      segment({.id = 2, .derivation = delta({51}), .intros = std::vector{51, 50}})},
                         .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("P")}),
                                          clue({.id = 51, .text = QStringLiteral("Q"), .content = delta({50})})}});
    const auto removed = removePropositionFromFlow(f, id(50));
    const auto& first = segmentOf(removed, 1);
    EXPECT_EQ(first.derivationDelta(), delta({QStringLiteral("a")}));
    // The list held only clue 50, so it becomes unset instead of empty; segment 2 still lists 51.
    EXPECT_EQ(first.propositionIds(), std::nullopt);
    // The evidence item keeps its place in the stage and only loses its clue and premise, so the
    // items after it keep their index.
    const auto& item = *first.matchClaims()[0]->stages()[0]->evidences()[0];
    EXPECT_EQ(item.propositionId(), std::nullopt);
    EXPECT_EQ(item.premiseText(), QString());
    // The emptied item adds no line, so the rebuilt conditions name Q alone.
    EXPECT_EQ(first.currentConditionsDelta(), QStringLiteral("[{\"insert\":\"复合条件 1（满足所有）\\n  - Q\\n\"}]"));
    EXPECT_EQ(segmentOf(removed, 2).propositionIds(), ids({51}));
    // The embed was all the content of clue 51; what remains is a document with a single line
    // break, not a missing one.
    EXPECT_EQ(clueOf(removed, 51)->contentDelta(), QStringLiteral("[{\"insert\":\"\\n\"}]"));
    EXPECT_TRUE(findPropositionRefs(*removed, id(50)).empty());
    // The last clue goes: no ledger at all.
    EXPECT_FALSE(removePropositionFromFlow(removePropositionFromFlow(f, id(50)), id(51))->propositionLedger());
    EXPECT_EQ(removePropositionFromFlow(f, id(77)), f);
}

TEST(SolutionFlowClueRemoval, TheDeletionRecord) {
    // Clue 50 is the second item of the outer stage and the only item of a stage nested in it. It
    // is also embedded in the premise of the item naming 51.
    const auto f = flow({.segments = {segment({.id = 1,
                                               .claims = {claim({stage({evidence(51, {}, delta({50})), evidence(50)},
                                                                       std::vector{stage({evidence(50)})})})},
                                               .derivation = delta({QStringLiteral("ab"), 50}),
                                               .intros = std::vector{50}}),
                                      segment({.id = 2})},
                         .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("P"), .content = delta({50})}),
                                          clue({.id = 51, .text = QStringLiteral("Q"), .content = delta({50})})}});
    const auto entry = buildPropositionDeletedEntry(*f, id(50));
    EXPECT_EQ(entry.proposition, ledgerOf(*f)[0]);
    // Segment 2 does not list the clue and so has no entry in the map.
    EXPECT_EQ(entry.introducingSegmentIds, (std::map<Uuid, bool>{{id(1), true}}));
    ASSERT_EQ(entry.evidenceRecords.size(), 2u);
    // A stage path has one index per level: {0} is the outer stage, and {0, 0} is the first stage
    // nested in it.
    EXPECT_EQ(entry.evidenceRecords[0].stagePath, std::vector{0});
    EXPECT_EQ(entry.evidenceRecords[0].evidenceIndex, 1);
    EXPECT_EQ(entry.evidenceRecords[1].stagePath, (std::vector{0, 0}));
    // Derivation, the premise of the item naming 51, the content of 51; not
    // its own content.
    ASSERT_EQ(entry.placements.size(), 3u);
    EXPECT_EQ(entry.placements[0].fieldKind, PropositionRefFieldKind::derivation);
    // The text "ab" is operation 0 and the embed operation 1. The embed sits at offset 2, after
    // two characters, and the text before it is kept as its anchor.
    EXPECT_EQ(entry.placements[0].opIndex, 1);
    EXPECT_EQ(entry.placements[0].offset, 2);
    EXPECT_EQ(entry.placements[0].anchorText, QStringLiteral("ab"));
    EXPECT_EQ(entry.placements[1].fieldKind, PropositionRefFieldKind::premiseDelta);
    EXPECT_EQ(entry.placements[1].claimIndex, 0);
    EXPECT_EQ(entry.placements[1].evidenceIndex, 0);
    // A placement in another clue's content is owned by the ledger and carries that clue's id as
    // text.
    EXPECT_EQ(entry.placements[2].ownerKind, PropositionEmbedOwnerKind::ledger);
    EXPECT_EQ(entry.placements[2].ownerId, idText(51));

    // A deletion record for an unknown clue is an error, unlike removal, which returns the flow
    // unchanged. FAIL catches the case where nothing is thrown.
    try {
        (void)buildPropositionDeletedEntry(*f, id(77));
        FAIL() << "no state error";
    } catch (const platform::StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("ledger 中找不到线索 ") + idText(77));
    }
    // A premise embed, two conditions, the derivation, 51's content.
    EXPECT_EQ(propositionRefsBeyondLinks(*f, id(50)).size(), 5u);
    // Being listed by a segment is only a link, so it does not count as a reference here.
    EXPECT_FALSE(hasRefsBeyondLinks(*flow({.segments = {segment({.id = 1, .intros = std::vector{50}})}}), id(50)));
}

}  // namespace
}  // namespace solution_flow::model
