/*
 * Checks how the first editing state is built from a loaded spectrum, and how that state looks up
 * nodes and keeps its index. Without a remote baseline the load is its own reference and nothing
 * counts as changed; with one, the draft fills the snapshot while the baseline fills the spectrum,
 * and their differences become the changed ids. The index is built on the first request, so
 * several checks depend on whether it was asked for before.
 */
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/initial_state.h"

#include "fixtures.h"
#include "platform/core/failure.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

TEST(InitialStateTest, ASpectrumWithoutBaselineStartsSyncedAndSavedWithNothingChanged) {
    const auto loaded = editSpectrum(spectrum({node(1, {2}), node(2)}, ids({1})));
    const auto state = buildInitialEditMindmapState({.loaded = loaded});

    EXPECT_TRUE(state.snapshot().changedNodeIds().empty());
    EXPECT_TRUE(state.isSynced());
    EXPECT_TRUE(state.isBaselineSynced());
    EXPECT_TRUE(state.isSavedLocally());
    EXPECT_FALSE(state.hasUnsavedChanges());
    // The starting snapshot is itself an entry of the history, so the length is 1 although there
    // is nothing to undo.
    EXPECT_EQ(state.historyLength(), 1);
    EXPECT_FALSE(state.canUndo() || state.canRedo());
    // Nodes are shared with the loaded record, never copied.
    EXPECT_EQ(state.snapshot().nodes()[0], loaded->spectrum()->nodes()[0]);
}

TEST(InitialStateTest, ABaselineThatDiffersMarksTheDifferingNodesAndKeepsItsStructureInTheSpectrum) {
    const auto baselineNodes = std::vector{node(1, {2}), node(2), node(3)};
    const auto baseline = editSpectrum(spectrum(baselineNodes, ids({1})));
    // The draft renamed 2, dropped 3 and added 4.
    const auto draftNodes = std::vector{node(1, {2, 4}), node(2, {}, QStringLiteral("改名")), node(4)};
    const auto loaded = editSpectrum(spectrum(draftNodes, ids({1})));
    const auto state = buildInitialEditMindmapState({.loaded = loaded, .remoteBaseline = baseline});

    EXPECT_FALSE(state.isSynced());
    EXPECT_FALSE(state.isBaselineSynced());
    EXPECT_TRUE(state.isSavedLocally());
    // Node 1 is changed because its children went from {2} to {2, 4}. The ids follow the draft's
    // order, and the dropped 3 comes last; the root orders are equal and add nothing.
    EXPECT_EQ(state.snapshot().changedNodeIds().ids(), ids({1, 2, 4, 3}));
    // The two lists must stay apart: later comparisons need the baseline's nodes, while the editor
    // works on the draft's.
    EXPECT_EQ(state.spectrum()->nodes(), baselineNodes);
    EXPECT_EQ(state.snapshot().nodes().vector(), draftNodes);
    EXPECT_EQ(state.spectrum()->spectrumName(), QStringLiteral("力学"));
}

TEST(InitialStateTest, TheRootOrderIsEstablishedByAnOrderAStagedOrARemovedNode) {
    struct Case {
        const char* name;
        std::vector<Uuid> rootOrder;
        std::vector<Uuid> pasted;
        std::vector<Uuid> removed;
        bool established;
    };
    // Both nodes exist in each case, so a root order is not derived from the nodes being there.
    // One non-empty list of the three is enough to establish it.
    const Case cases[] = {
        {"all empty", {}, {}, {}, false},
        {"a root order", ids({1}), {}, {}, true},
        {"a staged node", {}, ids({2}), {}, true},
        {"a removed node", {}, {}, ids({2}), true},
    };
    for (const auto& c : cases) {
        const auto loaded = editSpectrum(spectrum({node(1), node(2)}, c.rootOrder), c.pasted, c.removed);
        EXPECT_EQ(buildInitialEditMindmapState({.loaded = loaded}).snapshot().hasRootOrder(), c.established) << c.name;
    }
}

TEST(InitialStateTest, ProblemPathsWinOverSolutionFlowsEvenWhenEmpty) {
    const auto withFlows =
        spectrum({node(1)}, ids({1}), {flow(models::SolutionFlowScopeKind::section, id(1).toString(), 1)});
    // Two segments here against one in the flows above, so the result shows which source was
    // taken.
    const auto paths = std::vector{flow(models::SolutionFlowScopeKind::section, id(1).toString(), 2, 2)};

    const auto fromPaths =
        buildInitialEditMindmapState({.loaded = editSpectrum(withFlows->copyWith({.problemPaths = paths}))});
    EXPECT_EQ(fromPaths.snapshot().solutionFlows().vector(), paths);
    // A list that is present but empty still wins, which keeps it distinct from a list that was
    // not given. The last check below has no list and falls back to the flows.
    const auto fromEmpty = buildInitialEditMindmapState(
        {.loaded = editSpectrum(withFlows->copyWith({.problemPaths = std::vector<FlowPtr>{}}))});
    EXPECT_TRUE(fromEmpty.snapshot().solutionFlows().empty());
    const auto fromFlows = buildInitialEditMindmapState({.loaded = editSpectrum(withFlows)});
    EXPECT_EQ(fromFlows.snapshot().solutionFlows().size(), 1u);
}

TEST(InitialStateTest, ALoadWithoutSpectrumFailsAndDetachedParentsSurvive) {
    // Every list is filled in as empty and only the spectrum is left out, so the failure can come
    // from nothing else.
    const auto bare = models::EditSpectrum::create({.displayOrder = 0,
                                                    .pastedNodes = std::vector<Uuid>{},
                                                    .removedNodes = std::vector<Uuid>{},
                                                    .problemContentNodeRef = std::vector<ContentRefPtr>{},
                                                    .removedProblemContentIds = std::vector<Uuid>{},
                                                    .violationMarkers = std::vector<MarkerPtr>{},
                                                    .ownerId = id(99)});
    EXPECT_THROW((void)buildInitialEditMindmapState({.loaded = bare}), platform::StateError);

    // Maps node 2 to its former parent 1. Node 2 is not in the loaded spectrum, and the entry must
    // be carried over all the same.
    const auto previous = IdMap::of({{id(2), id(1)}});
    const auto state = buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(1)}, ids({1}))), .previousDetachedParentIds = previous});
    EXPECT_EQ(state.snapshot().detachedParentIds(), previous);
}

// The index is built from the snapshot's nodes and root order alone, so it
// travels with every copy that shares both, also across a new snapshot (a
// change of the trash or of the pending ids) or a new spectrum; new nodes or
// a new root order build it again.
TEST(EditMindmapStateTest, TheIndexTravelsWithTheSameNodesAndRootOrder) {
    const auto state =
        buildInitialEditMindmapState({.loaded = editSpectrum(spectrum({node(1, {2}), node(2)}, ids({1})))});
    // The address is kept, not a copy, because the checks below are about the same index object
    // being shared and not about equal contents.
    const auto* index = &state.mindMapIndex();
    EXPECT_EQ(&state.mindMapIndex(), index);  // built once

    const auto flagged = state.copyWith({.isSyncing = true});
    EXPECT_TRUE(flagged.hasBuiltIndex());
    EXPECT_EQ(&flagged.mindMapIndex(), index);
    const auto pending = state.copyWith({.snapshot = state.snapshot().copyWith(IdSet::of(ids({1})))});
    const auto trashed = state.copyWith(
        {.snapshot = state.snapshot().copyWith(IdSet(), {.removedNodes = SharedList<Uuid>(ids({2}))})});
    const auto respelled =
        state.copyWith({.spectrum = state.spectrum()->copyWith({.spectrumName = QStringLiteral("x")})});
    for (const auto* kept : {&pending, &trashed, &respelled}) {
        EXPECT_TRUE(kept->hasBuiltIndex());
        EXPECT_EQ(&kept->mindMapIndex(), index);
    }

    const auto grown = state.copyWith(
        {.snapshot = state.snapshot().copyWith(IdSet(), {.nodes = state.snapshot().nodes().appended(node(3))})});
    const auto reordered = state.copyWith(
        {.snapshot = state.snapshot().copyWith(IdSet(), {.rootNodeOrder = SharedList<Uuid>(ids({2, 1}))})});
    // This must run before the index of either state is asked for, since asking builds it and the
    // check would then fail.
    for (const auto* rebuilt : {&grown, &reordered}) EXPECT_FALSE(rebuilt->hasBuiltIndex());
    EXPECT_EQ(grown.mindMapIndex().node(id(3))->id(), id(3));
    // The built index never follows onto other nodes.
    EXPECT_FALSE(state.copyWith({.snapshot = grown.snapshotPtr()}).hasBuiltIndex());
}

TEST(EditMindmapStateTest, FindNodeTakesTheIndexWhenBuiltElseTheFirstNode) {
    const auto first = node(1, {}, QStringLiteral("first"));
    // Two nodes with one id make the two ways of lookup tell themselves apart: a scan of the list
    // stops at the first, while the index keeps the last.
    const auto last = node(1, {}, QStringLiteral("last"));
    const auto state = buildInitialEditMindmapState({.loaded = editSpectrum(spectrum({first, last}, ids({1})))});
    // Has to come before the index is requested below, because from then on the same call answers
    // from the index.
    EXPECT_EQ(state.findNode(id(1)), first);
    (void)state.mindMapIndex();
    EXPECT_EQ(state.findNode(id(1)), last);
    EXPECT_EQ(state.findNode(id(5)), nullptr);
    EXPECT_EQ(state.findNodeOr(id(5), first), first);
}

}  // namespace
}  // namespace editor
