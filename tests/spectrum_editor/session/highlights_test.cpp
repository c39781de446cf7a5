/*
 * Checks what an editor session derives from its state: node highlights against a baseline, sync
 * summaries, which commands are enabled, flow counts and the node index toggle. HighlightFixture
 * builds a baseline and a draft and turns them into an edit state. The rollback tests feed that
 * state to computeRollbackState, once with the plain draft and once with a copy that carries a
 * sync diff. The other tests build small inputs of their own, so no state passes from one test to
 * the next.
 */
#include "spectrum_editor/session/highlights/node_flow_summary.h"
#include "spectrum_editor/session/highlights/node_sync_summary.h"
#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/session/highlights/show_node_index.h"
#include "spectrum_editor/session/state/initial_state.h"
#include "spectrum_editor/session/state/mindmap_editor_capabilities.h"

#include "fixtures.h"
#include "platform/state/state.h"
#include "scripted_flow_logic.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

// Baseline: 1 → {2, 3}, 4 a root. The draft edits 2, adds 5 under 1, gives
// 3 a problem without content id, trashes 4 and leaves 6 unlinked (staged).
struct HighlightFixture {
    EditSpectrumPtr baseline =
        editSpectrum(spectrum({node(1, {2, 3}), node(2), problemNode(3, {problemById(50)}), node(4)}, ids({1, 4})));
    EditSpectrumPtr draft =
        editSpectrum(spectrum({node(1, {2, 3, 5}), node(2, {}, QStringLiteral("改")),
                               problemNode(3, {problemById(50), problem(std::nullopt)}), node(4), node(5), node(6)},
                              ids({1})),
                     ids({6}), ids({4}));
    // Members initialise in declaration order, so state must stay below baseline and draft, which
    // its initialiser reads.
    EditMindmapState state = buildInitialEditMindmapState({.loaded = draft, .remoteBaseline = baseline});

    // Builds a new object from the draft's content and attaches a sync diff, so draft itself stays
    // without one. Id 5 stands in both the added and the edited list to exercise their precedence.
    // Id 2 is also edited locally, so a bright and a dark status compete for it. Id 7 has no node
    // in the draft: a removed id needs none.
    EditSpectrumPtr withSyncDiff() const {
        return models::EditSpectrum::create(
            {.id = draft->id(),
             .spectrumId = draft->spectrumId(),
             .spectrum = draft->spectrum(),
             .displayOrder = 0,
             .pastedNodes = draft->pastedNodes(),
             .removedNodes = draft->removedNodes(),
             .problemContentNodeRef = std::vector<ContentRefPtr>{},
             .removedProblemContentIds = std::vector<Uuid>{},
             .violationMarkers = std::vector<MarkerPtr>{},
             .syncDiff = models::SyncDiffSummary::create(
                 {.addedNodeIds = ids({2, 5}), .removedNodeIds = ids({7}), .editedNodeIds = ids({5})}),
             .ownerId = id(99)});
    }
};

// Node 3 exists in the baseline too, yet counts as addedDark because of its new problem without
// content id. Staged 6 gets the same removedDark as trashed 4.
TEST(RollbackStateTest, DarkStatusesFromLocalChanges) {
    HighlightFixture fixture;
    const auto rollback = computeRollbackState(fixture.draft.get(), &fixture.state, {});
    // 1 changed its children (and the root order changed).
    const DiffHighlights expected{{id(1), NodeDiffStatus::editedDark}, {id(2), NodeDiffStatus::editedDark},
                                  {id(3), NodeDiffStatus::addedDark},  {id(4), NodeDiffStatus::removedDark},
                                  {id(5), NodeDiffStatus::addedDark},  {id(6), NodeDiffStatus::removedDark}};
    EXPECT_EQ(rollback.localChangeHighlights, expected);
    // The plain draft has no sync diff, so there are no bright statuses, no button is offered, and
    // the merged highlights equal the local ones.
    EXPECT_TRUE(rollback.syncDiffHighlights.empty());
    EXPECT_FALSE(rollback.offersRollbackButton());
    EXPECT_EQ(rollback.highlights, expected);
}

TEST(RollbackStateTest, BrightStatusesAndTheSwitches) {
    HighlightFixture fixture;
    const auto loaded = fixture.withSyncDiff();
    // Local changes and sync diff stay in separate maps, and highlights merges those that are
    // switched on. The empty braces pass the default switches, under which both layers show.
    const auto rollback = computeRollbackState(loaded.get(), &fixture.state, {});
    EXPECT_TRUE(rollback.offersRollbackButton());
    EXPECT_EQ(rollback.syncDiffHighlights.at(id(5)), NodeDiffStatus::editedBright);  // the later list wins
    EXPECT_EQ(rollback.syncDiffHighlights.at(id(7)), NodeDiffStatus::removedBright);
    // Added by the synchronisation, then edited locally: dark wins.
    EXPECT_EQ(rollback.highlights.at(id(2)), NodeDiffStatus::editedDark);

    // Each toggle returns a new value and leaves rollback as it was, so the toggles can be
    // chained. With the dark layer off, 2 falls back to its bright status from the sync diff, and
    // 6, which has only a dark one, drops out.
    const auto brightOnly = rollback.withLocalChangesToggled();
    EXPECT_EQ(brightOnly.highlights.at(id(2)), NodeDiffStatus::addedBright);
    EXPECT_FALSE(brightOnly.highlights.contains(id(6)));
    const auto none = brightOnly.withSyncDiffToggled();
    EXPECT_TRUE(none.highlights.empty());
    EXPECT_TRUE(rollback.withRollbackModeToggled().isRollbackMode);
    // Switches taken from an earlier result must give the same highlights in a fresh computation,
    // so the chosen layers survive a recompute.
    EXPECT_EQ(computeRollbackState(loaded.get(), &fixture.state, none.switches()).highlights, none.highlights);
    // A null draft and a null state are accepted and give no highlights.
    EXPECT_TRUE(computeRollbackState(nullptr, nullptr, {}).highlights.empty());
}

TEST(NodeSyncSummaryTest, VisualStatesAndNeeds) {
    struct Case {
        const char* name;
        // Each case sets just the inputs that depart from their defaults.
        NodeSyncInputs inputs;
        NodeSyncSummary summary;
    };
    const auto saved = problemNode(1, {problemById(50)});
    const auto unsavedProblem = problemNode(2, {problem(std::nullopt)});
    // Open drafts and pending nodes both show as unsavedDraft but differ in their flags: the
    // former set the first two, the latter the last two. In the last case a flag is set while the
    // visual state stays synced, so the flags cannot be derived from the visual state.
    const Case cases[] = {
        {"all synced", {.dirtyNodes = {saved}}, {false, false, false, NodeSyncVisualState::synced}},
        {"open drafts", {.hasOpenDrafts = true}, {true, true, false, NodeSyncVisualState::unsavedDraft}},
        {"pending nodes", {.hasPendingNodes = true}, {false, true, true, NodeSyncVisualState::unsavedDraft}},
        {"saved, not synced", {.isFullySynced = false}, {false, false, true, NodeSyncVisualState::savedNotSynced}},
        {"a problem to save",
         {.dirtyNodes = {unsavedProblem}},
         {false, false, true, NodeSyncVisualState::savedNotSynced}},
        {"not saved", {.isAllSavedLocally = false}, {false, true, false, NodeSyncVisualState::synced}},
    };
    for (const auto& c : cases) EXPECT_EQ(nodeSyncSummaryOf(c.inputs), c.summary) << c.name;
    // A node without problems has nothing to save.
    EXPECT_FALSE(needsSavingOfProblems(*node(3)));
}

TEST(ReadinessTest, StagingChangesOpenDraftsAndRollbackMode) {
    // The loaded state stages [1, 2]; the staging lists passed below are compared with it.
    const auto state =
        buildInitialEditMindmapState({.loaded = editSpectrum(spectrum({node(1), node(2)}, ids({1})), ids({1, 2}))});
    EXPECT_FALSE(stagingLibraryChanged(&state, ids({1, 2})));
    EXPECT_TRUE(stagingLibraryChanged(&state, ids({2, 1})));  // the order counts
    EXPECT_FALSE(stagingLibraryChanged(nullptr, ids({2, 1})));

    const auto& editable = MindmapEditorCapabilities::editable();
    // Neither flag is set and the staging equals the loaded list, so there is nothing to save.
    // Below, the second flag alone or a changed list alone enables the command. The first flag,
    // the errata capabilities or a null state each turn it off even when both reasons to save are
    // present.
    EXPECT_FALSE(saveCommandEnabled(editable, &state, false, false, ids({1, 2})));
    // Open drafts need a save even at the history's base.
    EXPECT_EQ(workspaceSyncSummary(state, true, false).visualState, NodeSyncVisualState::unsavedDraft);
    EXPECT_TRUE(saveCommandEnabled(editable, &state, false, true, ids({1, 2})));
    EXPECT_TRUE(saveCommandEnabled(editable, &state, false, false, ids({2})));
    EXPECT_FALSE(saveCommandEnabled(editable, &state, true, true, ids({2})));
    EXPECT_FALSE(saveCommandEnabled(MindmapEditorCapabilities::errata(), &state, false, true, ids({2})));
    EXPECT_FALSE(saveCommandEnabled(editable, nullptr, false, true, ids({2})));

    EXPECT_TRUE(addRootCommandEnabled(editable, &state, false));
    EXPECT_FALSE(addRootCommandEnabled(editable, &state, true));
    EXPECT_FALSE(addRootCommandEnabled(MindmapEditorCapabilities::errata(), &state, false));
    // Compares addresses, so forMode must hand out the shared errata object and not an equal copy.
    EXPECT_EQ(&MindmapEditorCapabilities::forMode(app::MindmapEditorMode::errata),
              &MindmapEditorCapabilities::errata());
}

TEST(NodeFlowSummaryTest, CountsAndLabelsOfTheChosenFlow) {
    ScopedFlowLogic scoped;
    const auto shown = flow(models::SolutionFlowScopeKind::problem, QStringLiteral("c"), 3);
    SolutionFlowSources sources{.globalFlows = std::vector{shown}, .scopeRefId = QStringLiteral("c")};
    const std::unordered_set<Uuid> known{id(4)};
    std::optional<std::unordered_set<Uuid>> checkedWith;
    // Records the id set it is given, which shows that known reaches the validation. The counts
    // checked below come out right although the report is blank.
    scoped.logic->validate = [&](const FlowPtr&, const std::optional<std::unordered_set<Uuid>>& ids, bool) {
        checkedWith = ids;
        return SolutionFlowCheckReport{};
    };
    const auto summary = buildNodeFlowSummary(sources, known, false);
    EXPECT_EQ(summary.flow, shown);
    EXPECT_EQ(checkedWith, std::optional(known));
    // The first of the three segments has nothing coming in; the last has one link in and none
    // out. Lookup with at() needs the key, so a segment with a count of zero must have an entry
    // too.
    EXPECT_EQ(summary.incomingCounts.at(shown->segments()[0]->id()), 0);
    EXPECT_EQ(summary.incomingCounts.at(shown->segments()[2]->id()), 1);
    EXPECT_EQ(summary.outgoingCounts.at(shown->segments()[2]->id()), 0);
    EXPECT_EQ(summary.stepLabels.size(), 3u);

    // No flow has this scope, so none is chosen and nothing is validated or counted.
    sources.scopeRefId = QStringLiteral("none");
    const auto empty = buildNodeFlowSummary(sources, known, false);
    EXPECT_FALSE(empty.flow);
    EXPECT_FALSE(empty.report);
    EXPECT_TRUE(empty.incomingCounts.empty());
}

TEST(ShowNodeIndexTest, StartsShownAndToggles) {
    // A fresh container makes the first read yield the provider's starting value.
    platform::state::Container container;
    EXPECT_TRUE(container.read(showNodeIndexProvider));
    container.read(showNodeIndexProvider.notifier())->toggle();
    EXPECT_FALSE(container.read(showNodeIndexProvider));
}

}  // namespace
}  // namespace editor
