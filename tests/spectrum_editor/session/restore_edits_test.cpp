/*
 * Pins the edit that brings a node's content back from an earlier snapshot layer. One part checks
 * the bookkeeping around the replaced node: removed content ids, children, pending state and
 * whether the history step is replaced. The other checks how a layer's content is laid over the
 * current node. The edits are only computed and inspected here, never applied to a session.
 */
#include "spectrum_editor/session/edits/node_content_restore.h"
#include "spectrum_editor/session/edits/snapshot_layer.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/initial_state.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

// Node 1 holds problem node 2 (content 20) and problem node 3 (content 30);
// `removedContents` stands in the snapshot's removed content ids.
EditMindmapState restoreState(std::vector<Uuid> removedContents, std::vector<Uuid> pending = {}) {
    const auto state = buildInitialEditMindmapState({.loaded = editSpectrum(
        spectrum({node(1, {2, 3}), problemNode(2, {problem(20)}), problemNode(3, {problem(30)})}, ids({1})))});
    // The removed contents and pending ids are written into the snapshot directly, without going
    // through the edits that would normally produce them.
    const auto snapshot = state.snapshot().copyWith(IdSet::of(pending), {.removedProblemContentIds = removedContents});
    return state.copyWith({.snapshot = snapshot});
}

// Reads the list the edit carries, so it may be used only on an edit that sets one.
std::vector<Uuid> removedAfter(const StructureEdit& edit) { return edit.removedProblemContentIds->vector(); }

TEST(ContentRestoreTest, TheTabsMapOntoTheLayers) {
    EXPECT_EQ(snapshotLayerForTab(0), SnapshotLayer::previous);
    EXPECT_EQ(snapshotLayerForTab(1), SnapshotLayer::synced);
    EXPECT_EQ(snapshotLayerForTab(2), SnapshotLayer::current);
    // A tab index outside the known ones falls back to the current layer.
    EXPECT_EQ(snapshotLayerForTab(7), SnapshotLayer::current);
}

TEST(ContentRestoreTest, AContentBroughtBackLeavesTheRemovedIdsAndTheOneItReplacedJoinsThem) {
    // Content 21 was deleted with its problem; the write-back shows it
    // again in place of 20, which nothing uses any more.
    const auto state = restoreState(ids({21, 40}));
    const auto edit = restoreNodeContentEdit(state, problemNode(2, {problem(21)}));
    // Content 21 is in use again and leaves the list, 40 is untouched and keeps its place, and 20,
    // which lost its only user, is added at the end.
    EXPECT_EQ(removedAfter(edit), ids({40, 20}));
    EXPECT_TRUE(edit.changedNodeIds->contains(id(2)));
}

TEST(ContentRestoreTest, AContentAnotherNodeStillUsesIsNeitherKeptNorAdded) {
    // Node 2 takes 30 from node 3; 30 was listed as removed by mistake.
    const auto state = restoreState(ids({30}));
    const auto edit = restoreNodeContentEdit(state, problemNode(2, {problem(30)}));
    // Content 30 is in use after the edit, so it may not stay listed as removed. Content 20 was
    // held by node 2 alone and joins the list.
    EXPECT_EQ(removedAfter(edit), ids({20}));
}

TEST(ContentRestoreTest, TheReplacementKeepsTheCurrentChildrenAndAnAbsentNodeIsAppended) {
    const auto state = restoreState({});
    // The restored node lists child 9, which has no node in this state. Taking over its child list
    // would detach 2 and 3 and leave a dangling child, so only the content may come from it.
    const auto edit = restoreNodeContentEdit(state, node(1, {9}, QStringLiteral("旧标题")));
    const auto& restored = *edit.nodes->find(id(1));
    EXPECT_EQ(restored->childrenIds(), ids({2, 3}));
    EXPECT_EQ(restored->title(), QStringLiteral("旧标题"));
    const auto appended = restoreNodeContentEdit(state, problemNode(8, {problem(80)}));
    // Node 8 replaces nothing, so it goes to the end of the node list and no content id becomes
    // removed.
    EXPECT_EQ(appended.nodes->vector().back()->id(), id(8));
    EXPECT_TRUE(appended.removedProblemContentIds->empty());
}

TEST(ContentRestoreTest, TheHistoryIntentFollowsThePendingState) {
    // A stable node adds a step; a pending one replaces its step and stays
    // pending (no confirmation).
    const auto stable = restoreNodeContentEdit(restoreState({}), problemNode(2, {problem(21)}));
    // replaceCurrent tells whether the edit overwrites the current history step instead of adding
    // one.
    EXPECT_FALSE(stable.replaceCurrent);
    const auto pending = restoreNodeContentEdit(restoreState({}, ids({2})), problemNode(2, {problem(21)}));
    EXPECT_TRUE(pending.replaceCurrent);
    // An edit without a pending set says nothing about it; an edit that carries one must still
    // include node 2.
    EXPECT_TRUE(!pending.pendingNodeIds || pending.pendingNodeIds->contains(id(2)));
}

TEST(ContentRestoreTest, ALayerGivesContentOnlyWhereItHasSome) {
    const auto current = problemNode(2, {problem(20, QStringLiteral("[{\"insert\":\"now\\n\"}]")), problem(22)});
    // The name is given to the current problem only, so finding it after the restore shows that it
    // was not taken from the layer.
    const auto named = current->problems()[0]->copyWith({.name = QStringLiteral("第1题")});
    const auto withName = current->copyWith({.problems = std::vector<ProblemPtr>{named, current->problems()[1]}});
    // The layer: other content at 0, nothing at 1.
    const auto layer = problemNode(2, {problem(70, QStringLiteral("[{\"insert\":\"then\\n\"}]")), problemById(71)});
    const auto restored = nodeWithLayerContent(withName, *layer);
    const auto& first = restored->problems()[0];
    EXPECT_EQ(first->name(), QStringLiteral("第1题"));
    // Only the body comes from the layer. The problem keeps its content id 20 and does not take
    // the layer's 70, so references to that id still hold.
    EXPECT_EQ(first->contentId(), id(20));
    EXPECT_EQ(first->content()->content(), QStringLiteral("[{\"insert\":\"then\\n\"}]"));
    // The layer's second problem has an id but no content, so the current problem stays as it is
    // rather than being blanked.
    EXPECT_EQ(restored->problems()[1], withName->problems()[1]);

    // For a section the content is its title and intro body, and both are taken from the layer.
    const auto section = node(5, {}, QStringLiteral("现在"))->copyWith({.kind = models::ServerNodeKind::section});
    const auto before = section->copyWith({.title = QStringLiteral("从前"), .introBody = QStringLiteral("[]")});
    const auto back = nodeWithLayerContent(section, *before);
    EXPECT_EQ(back->title(), QStringLiteral("从前"));
    EXPECT_EQ(back->introBody(), QStringLiteral("[]"));
}

}  // namespace
}  // namespace editor
