/*
 * Exercises undo and redo of flow edits. Three kinds of entry go onto the history: a snapshot of
 * the whole flow, an added clue and a deleted clue. Popping takes the current flow and gives back
 * the changed flow plus updates that open text editors have to replay. Snapshots bring back
 * structure but keep current texts, while clue entries put in or take out the clue and its embeds
 * at recorded placements. An entry has to be pushed before the pop that uses it, and a snapshot is
 * taken before the edit it should revert.
 */
#include "flow_fixtures.h"

#include "content/format/stored_documents.h"
#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/flow_history.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/model/proposition_history.h"
#include "solution_flow/model/proposition_ledger.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/proposition_removal.h"
#include "solution_flow/model/segment_plans.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// The tests pass plain words here, not an op list.
Delta doc(const QString& stored) { return content::format::documentFromStoredText(stored); }

// Segment 1 and clue 50 refer to each other, by intro and by link. Each call builds new objects,
// so a test that compares identity has to hold on to one result.
FlowPtr snapshotFlow() {
    return flow({.segments = {segment({.id = 1, .derivation = text(QStringLiteral("old")), .intros = std::vector{50}}),
                              segment({.id = 2})},
                 .edges = chain({1, 2}),
                 .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("old clue"), .linked = {1}})}});
}

TEST(SolutionFlowHistory, KeepsFiftyEntriesAndEmptiesRedoOnPush) {
    FlowStructureHistory history;
    const auto f = snapshotFlow();
    // 51 pushes against a limit of 50. The first entry holds a different, empty flow, so finding f
    // at the front shows that the oldest entry was dropped and not the newest.
    for (int i = 0; i < 51; ++i) history.push(FlowSnapshotEntry{i == 0 ? flow({}) : f});
    EXPECT_EQ(history.undoEntries().size(), 50u);
    EXPECT_EQ(history.undoEntries().front().snapshot()->flow, f);  // the first one pushed is gone
    ASSERT_TRUE(history.popUndo(f));
    EXPECT_TRUE(history.canRedo());
    // A new edit starts a new line of history, so what was undone before can no longer be redone.
    history.push(FlowSnapshotEntry{f});
    EXPECT_FALSE(history.canRedo());
    history.clear();
    EXPECT_FALSE(history.canUndo());
    // Popping an empty history gives no result and does not throw.
    EXPECT_FALSE(history.popUndo(f));
    EXPECT_FALSE(history.popRedo(f));

    FlowStructureHistory small({.limit = 2});
    for (int i = 0; i < 3; ++i) small.push(FlowSnapshotEntry{f});
    EXPECT_EQ(small.undoEntries().size(), 2u);
}

TEST(SolutionFlowHistory, AStructureUndoKeepsCurrentTexts) {
    const auto before = snapshotFlow();
    FlowStructureHistory history;
    history.push(FlowSnapshotEntry{before});
    // After the snapshot: a segment inserted, the old segment retyped, the
    // clue renamed and a new clue added.
    const auto plan = planInsertNextSegment(before->edges(), false, before->segments(), idText(2));
    auto after = applySegmentInsert(before, plan);
    // withParts swaps in whole lists, so the two untouched segments have to be listed again or
    // they would be lost.
    after = withParts(after, {.segments = Segments{after->segments()[0]->copyWith({.derivationDelta = text(QStringLiteral("typed"))}),
                                                   after->segments()[1], after->segments()[2]},
                              .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("renamed"), .linked = {1}}),
                                               clue({.id = 51, .text = QStringLiteral("new")})}});
    const auto undone = history.popUndo(after);
    ASSERT_TRUE(undone);
    // A snapshot step sends nothing to open editors, as the texts they show do not change.
    EXPECT_TRUE(undone->editorUpdates.empty());
    // Segments, edges and ledger membership come from the snapshot, but surviving records keep
    // what they say now: "typed" and "renamed", not "old" and "old clue". Clue 51 was not in the
    // snapshot and goes.
    EXPECT_EQ(undone->flow->segments().size(), 2u);
    EXPECT_EQ(segmentOf(undone->flow, 1).derivationDelta(), text(QStringLiteral("typed")));
    EXPECT_EQ(ledgerOf(*undone->flow).size(), 1u);
    EXPECT_EQ(clueOf(undone->flow, 50)->text(), QStringLiteral("renamed"));
    EXPECT_EQ(edgeTexts(undone->flow), edgeTexts(before));
    // Redo gives back the flow before the undo.
    const auto redone = history.popRedo(undone->flow);
    ASSERT_TRUE(redone);
    // The undo stored the flow it was given, so redo equals restoring that flow over the undone
    // one. The JSON is compared because both sides are newly built.
    EXPECT_EQ(redone->flow->toJsonText(), restoreSnapshot(undone->flow, after)->toJsonText());
    EXPECT_EQ(redone->flow->segments().size(), 3u);
    // Clue 51 is missing from the undone flow, so its text can only come from the recorded one.
    EXPECT_EQ(clueOf(redone->flow, 51)->text(), QStringLiteral("new"));
}

TEST(SolutionFlowHistory, AStructureUndoKeepsUnplacedDrafts) {
    // An overlay addition has no segment, so the new clue is a draft at the end of the ledger.
    auto f = addPropositionFromOverlay(snapshotFlow(), doc(QStringLiteral("草稿")))->flow;
    const Uuid draft = ledgerOf(*f).back()->id();
    FlowStructureHistory history;
    history.push(FlowSnapshotEntry{f});
    const auto plan = planInsertNextSegment(f->edges(), false, f->segments(), idText(2));
    const auto undone = history.popUndo(applySegmentInsert(f, plan));
    // No segment refers to the draft, so it depends on its draft flag to outlive the pruning. Clue
    // 50 stays as segment 1 still refers to it, which makes two.
    const auto pruned = pruneUnreferencedPropositions(undone->flow);
    ASSERT_EQ(ledgerOf(*pruned).size(), 2u);
    EXPECT_EQ(ledgerOf(*pruned).back()->id(), draft);
    EXPECT_EQ(ledgerOf(*pruned).back()->isUnplacedDraft(), true);
}

TEST(SolutionFlowHistory, OverlayAdditionUndoneAndRedoneStaysADraft) {
    const auto start = snapshotFlow();
    const auto added = addPropositionFromOverlay(start, doc(QStringLiteral("浮层")));
    FlowStructureHistory history;
    // The addition returns its own history entry along with the changed flow; the caller has to
    // push it.
    history.push(added->entry);
    const auto undone = history.popUndo(added->flow);
    EXPECT_EQ(ledgerOf(*undone->flow).size(), 1u);
    const auto redone = history.popRedo(undone->flow);
    // Normalizing after the redo shows that the clue came back with its draft flag and is not
    // cleaned away as unreferenced.
    const auto pruned = normalizePropositionLedger(redone->flow);
    const auto& ledger = ledgerOf(*pruned);
    // Looked up by id, as its place in the ledger is not part of what is tested.
    const auto back = std::find_if(ledger.begin(), ledger.end(),
                                   [&](const PropositionPtr& c) { return c->id() == added->proposition->id(); });
    ASSERT_NE(back, ledger.end());
    EXPECT_EQ((*back)->isUnplacedDraft(), true);
    const auto issues = validateSolutionFlow(pruned, FlowValidationOptions{}).issueReport.issues;
    EXPECT_TRUE(std::any_of(issues.begin(), issues.end(), [](const ValidationIssue& issue) {
        return issue.message == QStringLiteral("线索「浮层」尚未落点到任何环节，学习侧不会展示。");
    }));
}

TEST(SolutionFlowHistory, AddedClueUndoAndRedoFollowOpenEditors) {
    // No ledger at all, which matters for the check after the undo.
    const auto start = flow({.segments = {segment({.id = 1, .derivation = text(QStringLiteral("ab"))})}});
    // This makes the clue and its entry but leaves the derivation alone; placing the embed is the
    // editor's part, played by the test below.
    const auto created = createPropositionFromField(start, doc(QStringLiteral("新")), id(1));
    const Uuid clueId = created->proposition->id();
    FlowStructureHistory history;
    history.push(created->entry);
    // The editor put the embed in at the caret; one frame later the entry
    // captures it.
    const QString withEmbed = QStringLiteral("[{\"insert\":\"a\"},{\"insert\":{\"proposition\":\"{\\\"id\\\":\\\"") +
                              clueId.toString() + QStringLiteral("\\\"}\"}},{\"insert\":\"b\\n\"}]");
    const auto edited = withParts(created->flow, {.segments = Segments{created->flow->segments()[0]->copyWith(
                                                      {.derivationDelta = withEmbed})}});
    // Has to run after the embed is in the text and before the undo. The placement it stores is
    // what tells the redo where the embed belongs.
    recordCreatedEmbedPlacements(history, *edited, clueId);
    ASSERT_EQ(history.undoEntries().back().added()->placements.size(), 1u);

    const auto undone = history.popUndo(edited);
    // The ledger is unset again, as in the start flow, and not left as an empty list.
    EXPECT_FALSE(undone->flow->propositionLedger());
    // Only the embed op is taken out; the two text ops on either side are not merged.
    EXPECT_EQ(segmentOf(undone->flow, 1).derivationDelta(), QStringLiteral("[{\"insert\":\"a\"},{\"insert\":\"b\\n\"}]"));
    ASSERT_EQ(undone->editorUpdates.size(), 1u);
    // The stored text is already changed, so this update is for an editor that still shows the
    // card.
    const auto& removal = std::get<PropositionEmbedRemovalUpdate>(undone->editorUpdates[0]);
    EXPECT_EQ(removal.segmentId, id(1));
    EXPECT_EQ(removal.propositionId, clueId);

    const auto redone = history.popRedo(undone->flow);
    // Exactly one embed comes back, and the segment's clue ids list it again.
    EXPECT_EQ(segmentOf(redone->flow, 1).derivationDelta()->count(clueId.toString()), 1);
    EXPECT_TRUE(containsId(propositionIdsOf(segmentOf(redone->flow, 1)), clueId));
    ASSERT_EQ(redone->editorUpdates.size(), 1u);
    const auto& insert = std::get<PropositionEmbedInsertUpdate>(redone->editorUpdates[0]);
    // One character, "a", stands before the embed.
    EXPECT_EQ(insert.offset, 1);
    EXPECT_EQ(insert.fieldKind, PropositionRefFieldKind::derivation);
}

TEST(SolutionFlowHistory, RedoOfAnAddedClueThatIsStillThere) {
    // The texts "current" and "recorded" differ so that the check can tell which version of clue
    // 50 is in the ledger afterwards.
    const auto present = clue({.id = 50, .text = QStringLiteral("current")});
    const auto f = flow({.segments = {segment({.id = 1})},
                         .ledger = Ledger{clue({.id = 60}), present}});
    // Segment 77 does not exist in the flow.
    const PropositionAddedEntry entry{.propositionId = id(50), .segmentId = id(77),
                                      .proposition = clue({.id = 50, .text = QStringLiteral("recorded")})};
    const auto step = reapplyPropositionAdded(entry, f);
    // No duplicate, no overwrite, no re-sort; the deleted segment is still
    // mirrored into the links.
    ASSERT_EQ(ledgerOf(*step.flow).size(), 2u);
    EXPECT_EQ(ledgerOf(*step.flow)[0]->id(), id(60));
    EXPECT_EQ(clueOf(step.flow, 50)->text(), QStringLiteral("current"));
    EXPECT_EQ(clueOf(step.flow, 50)->linkedSegmentIds(), ids({77}));
    // Segment 77 matches nothing, so the existing segment is passed through as the same object.
    EXPECT_EQ(step.flow->segments()[0], f->segments()[0]);
    // Absent from the ledger: added and the ledger sorted.
    const auto readded = reapplyPropositionAdded(entry, flow({.segments = {segment({.id = 1})}, .ledger = Ledger{clue({.id = 60})}}));
    // 60 was alone in the ledger, and the clue added behind it is sorted to the front.
    EXPECT_EQ(ledgerOf(*readded.flow)[0]->id(), id(50));
}

TEST(SolutionFlowHistory, RedoingAnAdditionWhoseCardNeverLeftShowsOneCard) {
    // The clue went from the ledger without its embed (a structure undo
    // keeps texts that cite clues it dropped); undoing its addition then
    // strips nothing, and the redo finds the card still there.
    const QString withEmbed = delta({QStringLiteral("ab"), 50});
    const auto cited = flow({.segments = {segment({.id = 1, .derivation = withEmbed})}, .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("c")})}});
    PropositionAddedEntry entry{.propositionId = id(50), .segmentId = id(1), .captureEmbeds = true,
                                .proposition = clue({.id = 50, .text = QStringLiteral("c"), .linked = {1}})};
    // Collected while the flow still has clue 50, giving the redo a real placement that it must
    // not apply a second time.
    entry.placements = collectPropositionEmbedPlacements(*cited, id(50));
    FlowStructureHistory history;
    history.push(entry);
    const auto withoutClue = flow({.segments = {segment({.id = 1, .derivation = withEmbed})}});
    const auto undone = history.popUndo(withoutClue);
    // The clue is already out of the ledger and the text is left as it is, so the step returns the
    // same flow object.
    EXPECT_EQ(undone->flow, withoutClue);
    EXPECT_EQ(undone->editorUpdates.size(), 1u);  // the removal is still told
    const auto redone = history.popRedo(undone->flow);
    // The text still has its one card and is unchanged, so open editors have nothing to replay.
    EXPECT_EQ(segmentOf(redone->flow, 1).derivationDelta(), withEmbed);
    EXPECT_TRUE(redone->editorUpdates.empty());
}

TEST(SolutionFlowHistory, DeletedClueUndoPutsEverythingBack) {
    // Clue 50 is placed wherever a flow can cite it here: condition text, premise embed, evidence
    // link, derivation, intros, a nested child stage in segment 2, and the content of clue 51. The
    // ledger starts as 51, 50, so that sorting becomes visible.
    const auto f = flow({.segments = {segment({.id = 1,
                                               .conditions = delta({QStringLiteral("c"), 50}),
                                               .claims = {claim({stage({evidence(51, {}, delta({50})), evidence(50, QStringLiteral("P"))})})},
                                               .derivation = delta({QStringLiteral("ab"), 50}),
                                               .intros = std::vector{50, 51}}),
                                      segment({.id = 2, .claims = {claim({stage({}, std::vector{stage({evidence(50)})})})}})},
                         .ledger = Ledger{clue({.id = 51, .text = QStringLiteral("Q"), .content = delta({50})}),
                                          clue({.id = 50, .text = QStringLiteral("P"), .linked = {1}})}});
    FlowStructureHistory history;
    // Built from the flow before the removal, since afterwards the places to record are gone.
    history.push(buildPropositionDeletedEntry(*f, id(50)));
    const auto removedStep = removePropositionForHistory(id(50), f);
    // Meanwhile segment 2 lost the child stage the item sat in.
    const auto edited = withParts(removedStep.flow, {.segments = Segments{removedStep.flow->segments()[0],
                                                                           segment({.id = 2, .claims = {claim({stage({})})}})}});
    const auto undone = history.popUndo(edited);
    const auto& back = undone->flow;
    ASSERT_TRUE(clueOf(back, 50));
    EXPECT_EQ(ledgerOf(*back)[0]->id(), id(50));  // re-added clues sort the ledger
    // The links are those recorded with the clue, {1}.
    EXPECT_EQ(clueOf(back, 50)->linkedSegmentIds(), ids({1}));
    EXPECT_TRUE(containsId(propositionIdsOf(segmentOf(back, 1)), id(50)));
    // The second evidence item gets its clue link back, and the first, below, its premise embed;
    // the two are separate kinds of reference to the same clue.
    EXPECT_EQ(segmentOf(back, 1).matchClaims()[0]->stages()[0]->evidences()[1]->propositionId(), id(50));
    EXPECT_EQ(segmentOf(back, 1).derivationDelta(), delta({QStringLiteral("ab"), 50}));
    EXPECT_EQ(clueOf(back, 51)->contentDelta(), delta({50}));
    EXPECT_TRUE(segmentOf(back, 1).matchClaims()[0]->stages()[0]->evidences()[0]->premiseDelta()->contains(idText(50)));
    // Only the derivation placement speaks to an open editor; the condition
    // text is rebuilt from the claims.
    ASSERT_EQ(undone->editorUpdates.size(), 1u);
    // The two characters of "ab" come before the embed.
    EXPECT_EQ(std::get<PropositionEmbedInsertUpdate>(undone->editorUpdates[0]).offset, 2);
    EXPECT_TRUE(segmentOf(back, 1).currentConditionsDelta()->contains(QStringLiteral("复合条件 1")));
    // Redo deletes it again.
    const auto redone = history.popRedo(back);
    EXPECT_FALSE(clueOf(redone->flow, 50));
    // Again one update, this time for the derivation the undo had filled.
    EXPECT_EQ(redone->editorUpdates.size(), 1u);
}

TEST(SolutionFlowHistory, RecordingPlacementsOnlyForTheNewestAddition) {
    const auto f = flow({.segments = {segment({.id = 1, .derivation = delta({50})})}, .ledger = Ledger{clue({.id = 50})}});
    FlowStructureHistory history;
    history.push(PropositionAddedEntry{.propositionId = id(50), .captureEmbeds = true, .proposition = clue({.id = 50})});
    // The snapshot is now the newest entry, so the addition below it is no longer open for
    // recording.
    history.push(FlowSnapshotEntry{f});
    recordCreatedEmbedPlacements(history, *f, id(50));
    EXPECT_TRUE(history.undoEntries().back().snapshot());
    FlowStructureHistory fresh;
    // Here the addition is the newest, and the derivation does hold an embed of clue 50, but
    // captureEmbeds is off, so no placement is stored.
    fresh.push(PropositionAddedEntry{.propositionId = id(50), .captureEmbeds = false, .proposition = clue({.id = 50})});
    recordCreatedEmbedPlacements(fresh, *f, id(50));
    EXPECT_TRUE(fresh.undoEntries().back().added()->placements.empty());
}

TEST(SolutionFlowHistory, AJsonRoundTripGivesACopyOfItsOwn) {
    const auto f = flow({.segments = {segment({.id = 1, .derivation = delta({QStringLiteral("ab"), 50})})},
                         .edges = {},
                         .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("甲")})}});
    const auto copy = flowJsonRoundTrip(f);
    // Inequality here means different objects: flow, segment and clue are all rebuilt, while the
    // equal JSON shows that their contents survive the trip.
    EXPECT_NE(copy, f);
    EXPECT_NE(copy->segments()[0], f->segments()[0]);
    EXPECT_NE(ledgerOf(*copy)[0], ledgerOf(*f)[0]);
    EXPECT_EQ(copy->toJsonText(), f->toJsonText());
}

}  // namespace
}  // namespace solution_flow::model
