/*
 * Drives an editor session through its notifier and checks the undo history, the saved and synced
 * flags, and the node and flow edits. An edit is a producer: applyStructureEdit hands it the
 * current state and turns the StructureEdit it returns into a new history step, or overwrites the
 * current step when replaceCurrent is set. Undo, redo and jumpTo move the position among the
 * steps, and the session's state follows it. EditSession counts publications, which shows whether
 * a call without effect stays silent, and its hooks count selection checks and supply staged ids.
 */
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include "edit_session_harness.h"
#include "fixtures.h"
#include "platform/core/failure.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

// 1 → {2, 3} under the root order [1].
EditSpectrumPtr smallTree() { return editSpectrum(spectrum({node(1, {2, 3}), node(2), node(3)}, ids({1}))); }

// Makes a producer that swaps one node for a retitled copy and returns the resulting node list as
// the edit. It captures by value because it runs after this function has returned. Node n must
// exist in the state, since the find result is dereferenced.
StructureEditProducer renaming(int n, const QString& title) {
    return [=](const EditMindmapState& state) -> std::optional<StructureEdit> {
        const auto& nodes = state.snapshot().nodes();
        return StructureEdit{.nodes = nodes.replacedOrAppended((*nodes.find(id(n)))->copyWith({.title = title}))};
    };
}

// Gives the title at the current history position; n must name an existing node.
QString titleOf(const EditMindmapState& state, int n) { return state.findNode(id(n))->title(); }

TEST(HistoryTest, UndoAtTheFirstStepAndRedoAtTheLastPublishNothing) {
    EditSession session(smallTree());
    session.notifier().undo();
    session.notifier().redo();
    EXPECT_EQ(session.publications(), 0);

    // The counts below mean something only if this edit succeeds, hence the assertion. It becomes
    // the last step, so the redo after it has nowhere to go and the count stays at 1.
    ASSERT_TRUE(session.notifier().applyStructureEdit(renaming(2, QStringLiteral("a"))));
    EXPECT_EQ(session.publications(), 1);
    session.notifier().redo();
    EXPECT_EQ(session.publications(), 1);
}

TEST(HistoryTest, AnEditAfterUndoDropsTheRedoSteps) {
    EditSession session(smallTree());
    auto& notifier = session.notifier();
    notifier.applyStructureEdit(renaming(2, QStringLiteral("a")));
    notifier.applyStructureEdit(renaming(2, QStringLiteral("b")));
    const auto second = session.state().snapshotPtr();
    notifier.undo();
    EXPECT_TRUE(session.state().canRedo());
    notifier.redo();
    EXPECT_EQ(session.state().snapshotPtr(), second);  // the very same snapshot comes back
    notifier.undo();
    // The position is at step a, so this edit cuts off b and appends itself: base, a, c, which
    // gives length 3. Node 2 keeps its title from a, because the producer builds on the snapshot
    // at the position.
    notifier.applyStructureEdit(renaming(3, QStringLiteral("c")));

    const auto state = session.state();
    EXPECT_FALSE(state.canRedo());
    EXPECT_TRUE(state.canUndo());
    EXPECT_EQ(state.historyLength(), 3);
    EXPECT_EQ(titleOf(state, 2), QStringLiteral("a"));
    EXPECT_EQ(titleOf(state, 3), QStringLiteral("c"));
}

TEST(HistoryTest, FlagsFollowThePosition) {
    EditSession session(smallTree());
    auto& notifier = session.notifier();
    // One edit moves the position off the base and changes the saved and synced flags, but
    // isBaselineSynced stays true: it does not follow the position.
    notifier.applyStructureEdit(renaming(2, QStringLiteral("a")));
    auto state = session.state();
    EXPECT_TRUE(state.hasUnsavedChanges());
    EXPECT_FALSE(state.isSavedLocally());
    EXPECT_FALSE(state.isSynced());
    EXPECT_TRUE(state.isBaselineSynced());

    // Going back to the base is enough to read as saved and synced again; no mark has to be set by
    // hand.
    notifier.undo();
    state = session.state();
    EXPECT_FALSE(state.hasUnsavedChanges());
    EXPECT_TRUE(state.isSavedLocally());
    EXPECT_TRUE(state.isSynced());
}

TEST(HistoryTest, AReplacingEditKeepsLengthAndIndex) {
    EditSession session(smallTree());
    auto& notifier = session.notifier();
    // Reuses renaming and adds replaceCurrent, so the edit overwrites step 0 and the old title
    // cannot be reached by undo. The dereference relies on renaming returning an edit in every
    // case.
    notifier.applyStructureEdit([](const EditMindmapState& state) -> std::optional<StructureEdit> {
        auto edit = *renaming(2, QStringLiteral("in place"))(state);
        edit.replaceCurrent = true;
        return edit;
    });
    const auto state = session.state();
    EXPECT_EQ(state.historyLength(), 1);
    EXPECT_FALSE(state.canUndo());
    // Still at the base: the state stays marked saved.
    EXPECT_FALSE(state.hasUnsavedChanges());
    EXPECT_TRUE(state.isSavedLocally());
    EXPECT_EQ(titleOf(state, 2), QStringLiteral("in place"));
}

TEST(HistoryTest, JumpToClampsIntoTheHistory) {
    EditSession session(smallTree());
    auto& notifier = session.notifier();
    // Three edits after the base give positions 0 to 3, so -3 becomes 0, 99 becomes 3, and 1 lands
    // on title a.
    for (const char* title : {"a", "b", "c"}) notifier.applyStructureEdit(renaming(2, QString::fromLatin1(title)));
    notifier.jumpTo(-3);
    EXPECT_EQ(titleOf(session.state(), 2), QStringLiteral("节点2"));
    EXPECT_FALSE(session.state().canUndo());
    notifier.jumpTo(99);
    EXPECT_EQ(titleOf(session.state(), 2), QStringLiteral("c"));
    EXPECT_FALSE(session.state().canRedo());
    notifier.jumpTo(1);
    EXPECT_EQ(titleOf(session.state(), 2), QStringLiteral("a"));
}

TEST(HistoryTest, ResetHistoryReplacesTheStepsOrRefusesAnEmptyList) {
    EditSession session(smallTree());
    auto& notifier = session.notifier();
    const auto base = session.state().snapshotPtr();
    notifier.applyStructureEdit(renaming(2, QStringLiteral("a")));
    const auto edited = session.state().snapshotPtr();

    // The false argument marks the base itself as not synced, so isBaselineSynced turns false,
    // unlike after a plain edit. The index picks the current step: 1 selects edited, which leaves
    // base to undo to.
    notifier.resetHistory({base, edited}, false, {.index = 1});
    auto state = session.state();
    EXPECT_TRUE(state.canUndo());
    EXPECT_TRUE(state.hasUnsavedChanges());
    EXPECT_FALSE(state.isSynced());
    EXPECT_FALSE(state.isBaselineSynced());
    EXPECT_EQ(state.snapshotPtr(), edited);

    const int published = session.publications();
    // The empty list must be refused before anything changes: the publication count and the two
    // steps are the same afterwards. FAIL() returns from the test and throws no StateError, so the
    // catch cannot hide a missing exception.
    try {
        notifier.resetHistory({}, true);
        FAIL() << "reset";
    } catch (const platform::StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("History stack cannot be empty"));
    }
    EXPECT_EQ(session.publications(), published);
    EXPECT_EQ(notifier.history()->snapshots().size(), 2u);

    // A reset can also swap the spectrum: the object passed here becomes the state's own.
    const auto synced = session.state().spectrum()->copyWith({.spectrumVersion = 9});
    notifier.resetHistory({edited}, true, {.spectrum = synced, .isSyncing = false});
    state = session.state();
    EXPECT_TRUE(state.isSynced());
    EXPECT_EQ(state.historyLength(), 1);
    EXPECT_EQ(state.spectrum(), synced);
}

TEST(HistoryTest, NoEditAndAFailingProducerChangeNothing) {
    EditSession session(smallTree());
    auto& notifier = session.notifier();
    // An empty optional means no edit: the call returns false and adds no step.
    EXPECT_FALSE(notifier.applyStructureEdit([](const EditMindmapState&) { return std::optional<StructureEdit>{}; }));
    // The exception must pass through applyStructureEdit to the caller and leave the history at
    // its one step. The return type is spelled out because a body that only throws would be
    // deduced as void.
    EXPECT_THROW(notifier.applyStructureEdit([](const EditMindmapState&) -> std::optional<StructureEdit> {
        throw platform::ArgumentError(QStringLiteral("bad"));
    }),
                 platform::ArgumentError);
    EXPECT_EQ(session.publications(), 0);
    EXPECT_EQ(notifier.history()->snapshots().size(), 1u);
}

TEST(HistoryTest, OperationsWithoutAHistoryOrAStateFailWithTheirTexts) {
    // Not attached to a session, so it has neither a history nor a state, and the message must
    // tell which one an operation misses.
    EditMindmapNotifier unbuilt;
    // FAIL() inside the lambda ends just this one call, so the remaining operations are still
    // checked.
    const auto expectMessage = [](auto&& call, const QString& message) {
        try {
            call();
            FAIL() << "no failure";
        } catch (const platform::StateError& error) {
            EXPECT_EQ(error.message(), message);
        }
    };
    const QString noHistory = QStringLiteral("History manager is not initialized");
    expectMessage([&] { unbuilt.undo(); }, noHistory);
    expectMessage([&] { unbuilt.redo(); }, noHistory);
    expectMessage([&] { unbuilt.jumpTo(0); }, noHistory);
    // The list is empty as well, yet the text names the missing history: that check comes first.
    expectMessage([&] { unbuilt.resetHistory({}, true); }, noHistory);
    // The action name passed in becomes the end of the message; markPersistPending supplies its
    // own.
    expectMessage([&] { (void)unbuilt.requireEditState(QStringLiteral("固化")); },
                  QStringLiteral("题谱尚未加载完成，无法执行固化"));
    expectMessage([&] { unbuilt.markPersistPending(); }, QStringLiteral("题谱尚未加载完成，无法执行落盘"));
}

TEST(HistoryTest, EveryMoveAndEditRunsTheSelectionUpkeep) {
    EditSession session(smallTree());
    auto& notifier = session.notifier();
    notifier.applyStructureEdit(renaming(2, QStringLiteral("a")));
    notifier.undo();
    notifier.redo();
    notifier.jumpTo(0);
    notifier.resetHistory({session.state().snapshotPtr()}, true);
    // The edit, the undo, the redo, the jump and the reset make five calls, one check for each.
    EXPECT_EQ(session.hooks->selectionChecks, 5);
}

TEST(HistoryTest, SavedAndPendingMarks) {
    EditSession session(smallTree());
    auto& notifier = session.notifier();
    notifier.markPersistPending();
    EXPECT_FALSE(session.state().isSavedLocally());
    // The staged ids must be set before markSavedLocally, which takes them from the hook into the
    // state's pastedNodeIds.
    session.hooks->staged = ids({3});
    notifier.markSavedLocally();
    EXPECT_TRUE(session.state().isSavedLocally());
    EXPECT_EQ(session.state().pastedNodeIds().vector(), ids({3}));

    // No structure edit has happened, yet committed content counts as an unsaved change, and the
    // state is neither saved nor synced. clearUnsavedFlag then drops that mark without a move in
    // the history.
    notifier.markContentCommitted();
    auto state = session.state();
    EXPECT_TRUE(state.hasUnsavedChanges());
    EXPECT_FALSE(state.isSavedLocally());
    EXPECT_FALSE(state.isSynced());
    notifier.clearUnsavedFlag();
    EXPECT_FALSE(session.state().hasUnsavedChanges());
}

TEST(NotifierEditsTest, UpsertReplacesInPlaceOrAppendsAndMergesFlows) {
    const auto held = flow(models::SolutionFlowScopeKind::section, id(2).toString(), 1, 1);
    EditSession session(editSpectrum(spectrum({node(1, {2}), node(2)}, ids({1}), {held})));
    auto& notifier = session.notifier();
    const auto before = session.state().snapshot().nodes();

    const auto renamed = node(2, {}, QStringLiteral("改"));
    const auto richer = flow(models::SolutionFlowScopeKind::section, id(2).toString(), 3, 2);
    // Node 2 is already in the list, so it is swapped at its own place. The richer flow has the
    // same section scope as held, so the two become one flow that keeps held's id and takes the
    // three segments.
    notifier.upsertNode(renamed, std::vector{richer});
    auto snapshot = session.state().snapshotPtr();
    EXPECT_EQ(snapshot->nodes()[1], renamed);
    EXPECT_EQ(snapshot->nodes()[0], before[0]);  // unchanged nodes are shared
    EXPECT_TRUE(snapshot->changedNodeIds().contains(id(2)));
    ASSERT_EQ(snapshot->solutionFlows().size(), 1u);
    EXPECT_EQ(snapshot->solutionFlows()[0]->id(), held->id());
    EXPECT_EQ(snapshot->solutionFlows()[0]->segments().size(), 3u);

    // Node 3 is new and goes to the end. An empty flow list means nothing to merge, not removal,
    // so the flows stay as they were.
    notifier.upsertNode(node(3), std::vector<FlowPtr>{});
    EXPECT_EQ(session.state().snapshot().nodes().size(), 3u);
    EXPECT_EQ(session.state().snapshot().solutionFlows().vector(), snapshot->solutionFlows().vector());
}

TEST(NotifierEditsTest, MergingEqualOrUnscopedFlowsPublishesNothing) {
    const auto held = flow(models::SolutionFlowScopeKind::problem, QStringLiteral("c1"), 2, 1);
    EditSession session(editSpectrum(spectrum({node(1)}, ids({1}), {held})));
    auto& notifier = session.notifier();

    notifier.mergeNodeSolutionFlows({held}, id(1));
    // A scope of blanks counts as no scope, so this flow is skipped although it has four segments.
    notifier.mergeNodeSolutionFlows({flow(models::SolutionFlowScopeKind::problem, QStringLiteral("  "), 4, 2)}, id(1));
    // The same flow under another object: the same text, no change.
    notifier.mergeNodeSolutionFlows({flow(models::SolutionFlowScopeKind::problem, QStringLiteral("c1"), 2, 1)}, id(1));
    EXPECT_EQ(session.publications(), 0);
    EXPECT_TRUE(notifier.nodesEditedSinceSave.empty());

    // The spectrum holds no flow for c2 yet, so a second one is added. Node 1 is marked in two
    // places: in the snapshot, which belongs to a history step, and in nodesEditedSinceSave on the
    // notifier itself.
    notifier.mergeNodeSolutionFlows({flow(models::SolutionFlowScopeKind::problem, QStringLiteral("c2"), 1, 3)}, id(1));
    EXPECT_EQ(session.publications(), 1);
    EXPECT_EQ(session.state().snapshot().solutionFlows().size(), 2u);
    EXPECT_TRUE(session.state().snapshot().changedNodeIds().contains(id(1)));
    EXPECT_TRUE(notifier.nodesEditedSinceSave.contains(id(1)));
}

TEST(NotifierEditsTest, InsertChildAtPutsTheNewNodeUnderItsParent) {
    EditSession session(smallTree());
    // The position counts from one: 2 makes the new node the second child, so [2, 3] becomes [2,
    // 8, 3].
    session.notifier().insertChildAt(2, node(8), session.state().findNode(id(1)));
    const auto& snapshot = session.state().snapshot();
    EXPECT_EQ(snapshot.findNode(id(1))->childrenIds(), ids({2, 8, 3}));
    // The new node starts as pending, and the index must already know its one parent.
    EXPECT_TRUE(snapshot.pendingNodeIds().contains(id(8)));
    EXPECT_EQ(session.state().mindMapIndex().parents(id(8)).size(), 1u);
}

}  // namespace
}  // namespace editor
