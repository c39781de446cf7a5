/*
 * Builds small mind maps with integer node ids and checks what the list helpers, removal plans,
 * placements and restores return for them. stateOf turns nodes, a root order and a trash list into
 * an initial state; the code under test answers with a plan, an edit or a refusal, whose ids are
 * compared in order. One removal test carries its plan on through EditSession to see a live
 * notifier apply it. Restore tests also need older layers, which RestoreFixture supplies.
 */
#include "spectrum_editor/session/edits/branch_removal_plan.h"
#include "spectrum_editor/session/edits/branch_restore.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/edits/node_placement.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include "edit_session_harness.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

// A trashed node is passed in both nodes and removed, as the trash is a list of ids beside the
// node list.
EditMindmapState stateOf(std::vector<NodePtr> nodes, std::vector<Uuid> rootOrder, std::vector<Uuid> removed = {}) {
    return buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum(std::move(nodes), std::move(rootOrder)), {}, std::move(removed))});
}

NodePtr nodeIn(const EditMindmapState& state, int n) { return state.findNode(id(n)); }

TEST(NodeListOpsTest, ListOperations) {
    // Node 1 lists child 2 twice, to show how the child operations treat duplicates.
    const NodeList nodes({node(1, {2, 3, 2}), node(2), node(3)});
    // The ids asked for come first, the unknown 9 is skipped, and node 2, which was not named,
    // follows at the end.
    EXPECT_EQ(idsOf(nodesForIds(nodes, ids({3, 9, 1})).vector()), ids({3, 1, 2}));
    EXPECT_TRUE(nodesForIds(nodes, ids({1, 2})).sameAs(nodes));
    // Just the first 2 goes: {2, 3, 2} becomes {3, 2}.
    EXPECT_EQ(removeChildIdFromNode(nodes, id(1), id(2))[0]->childrenIds(), ids({3, 2}));
    EXPECT_TRUE(removeChildIdFromNode(nodes, id(9), id(2)).sameAs(nodes));
    EXPECT_EQ(removeIdFrom(SharedList<Uuid>(ids({1, 2, 1})), id(1)).vector(), ids({2, 1}));
    // Inserting an id that is already there moves it, so 2 does not appear twice.
    EXPECT_EQ(insertIdAt(SharedList<Uuid>(ids({1, 2, 3})), id(2), 0).vector(), ids({2, 1, 3}));
    // Indexes count from 0 and are clamped: 9 in a list of two appends, -4 prepends.
    EXPECT_EQ(insertIdAt(SharedList<Uuid>(ids({1, 2})), id(5), 9).vector(), ids({1, 2, 5}));
    EXPECT_EQ(insertIdAt(SharedList<Uuid>(ids({1, 2})), id(5), -4).vector(), ids({5, 1, 2}));
    // The 3 inside {2, 3, 2} is taken out before it goes in at 0; the repeated 2 is left alone.
    EXPECT_EQ(insertChildIdInParent(nodes, id(1), id(3), 0)[0]->childrenIds(), ids({3, 2, 2}));
    EXPECT_EQ(insertChildIdInParent(nodes, id(2), id(3), 5)[1]->childrenIds(), ids({3}));
    EXPECT_TRUE(insertChildIdInParent(nodes, id(9), id(3), 0).sameAs(nodes));
    const auto replaced = replaceOrAppendNode(nodes, node(2, {}, QStringLiteral("x")));
    EXPECT_EQ(replaced[1]->title(), QStringLiteral("x"));
    // Compares pointers: replacing node 2 must not copy its neighbour.
    EXPECT_EQ(replaced[0], nodes[0]);
}

TEST(BranchRemovalPlanTest, AParentsBranchWithUnreferencedDescendantsIsRemovable) {
    // 1 → 2 → {3, 4}, 3 → 5.
    const auto state = stateOf({node(1, {2}), node(2, {3, 4}), node(3, {5}), node(4), node(5)}, ids({1}));
    const auto plan = buildBranchRemovalPlan(state, {}, nodeIn(state, 2), nodeIn(state, 1));
    ASSERT_TRUE(plan);
    EXPECT_EQ(idsOf(plan->removable), ids({2, 3, 4, 5}));
    EXPECT_FALSE(plan->detachFromRoots);
    // Records the cut link 1 → 2, which a restore can use when no layer names a parent.
    EXPECT_EQ(plan->detachedParents.value(id(2)), id(1));
    EXPECT_TRUE(plan->nodes.find(id(1)) && (*plan->nodes.find(id(1)))->childrenIds().empty());
    EXPECT_EQ(plan->nodes.size(), 5u);  // nothing dropped

    // Applied with the trash option: the branch root first, then breadth-first.
    EditSession session(state);
    session.notifier().applyStructureEdit([&](const EditMindmapState& s) -> std::optional<StructureEdit> {
        // Starts from the ids already in the trash, so the list given to the edit keeps earlier
        // removals beside this branch.
        std::vector<Uuid> removed = s.snapshot().removedNodes().vector();
        for (const auto& n : plan->removable) removed.push_back(n->id());
        return StructureEdit::fromRemovalPlan(*plan, SharedList<Uuid>(removed));
    });
    EXPECT_EQ(session.state().snapshot().removedNodes().vector(), ids({2, 3, 4, 5}));
    EXPECT_EQ(session.state().snapshot().detachedParentIds().value(id(2)), id(1));
}

TEST(BranchRemovalPlanTest, NodesReferencedFromOutsideTheBranchAreKept) {
    // 1 → {2, 6}; 2 → {3, 4}; 6 → 4 (4 is also reachable from 6).
    const auto state = stateOf({node(1, {2, 6}), node(2, {3, 4}), node(3), node(4), node(6, {4})}, ids({1}));
    const auto plan = buildBranchRemovalPlan(state, {}, nodeIn(state, 2), nodeIn(state, 1));
    ASSERT_TRUE(plan);
    // 4 stays out because 6 still lists it once 2 is cut; 3 has no other parent and goes.
    EXPECT_EQ(idsOf(plan->removable), ids({2, 3}));

    // Every node of 6's branch is reachable from elsewhere: no plan.
    const auto shared = stateOf({node(1, {2, 6}), node(2, {6}), node(6)}, ids({1}));
    // Cutting 1 → 6 leaves 1 → 2 → 6, so 6 still has a place in the map.
    EXPECT_FALSE(buildBranchRemovalPlan(shared, {}, nodeIn(shared, 6), nodeIn(shared, 1)));
}

TEST(BranchRemovalPlanTest, ARootLeavesTheRootOrderAndItsNodesStayInTheList) {
    const auto state = stateOf({node(1, {2}), node(2), node(3)}, ids({1, 3}));
    // A null parent means the branch is cut from the root order, so there is no parent link to
    // record.
    const auto plan = buildBranchRemovalPlan(state, {}, nodeIn(state, 1), nullptr);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->detachFromRoots);
    EXPECT_TRUE(plan->detachedParents.empty());
    EXPECT_EQ(plan->rootOrder.vector(), ids({3}));
    // The remaining root leads and the cut branch follows: {1, 2, 3} is reordered to {3, 1, 2}.
    EXPECT_EQ(idsOf(plan->nodes.vector()), ids({3, 1, 2}));

    // With nullopt the edit carries no trash list at all, which is not the same as an empty one.
    const auto edit = StructureEdit::fromRemovalPlan(*plan, std::nullopt);
    EXPECT_FALSE(edit.removedNodes);
    EXPECT_EQ(edit.rootNodeOrder->vector(), ids({3}));
}

TEST(PlacementTest, ThePlacementCheck) {
    const auto state = stateOf({node(1, {2}), node(2, {3}), node(3), node(4)}, ids({1, 4}));
    const auto& index = state.mindMapIndex();
    struct Case {
        int node;
        std::optional<int> parent;
        bool allowed;
        const char16_t* message;
    };
    // The map is 1 → 2 → 3 with 4 as a second root. Putting 1 under 3 would close the loop 1 → 2 →
    // 3 → 1, while 4 may go under 3 because being a root does not block a move.
    const Case cases[] = {
        {4, std::nullopt, true, u""},
        {4, 4, false, u"不可以让节点指向自身"},
        {2, 1, false, u"存在循环引用或重复子节点"},  // already a child
        {1, 3, false, u"存在循环引用或重复子节点"},  // a descendant
        {4, 3, true, u""},
    };
    for (const auto& c : cases) {
        const auto parent = c.parent ? nodeIn(state, *c.parent) : nullptr;
        const auto check = validateNodePlacement(*nodeIn(state, c.node), index, parent.get());
        EXPECT_EQ(check.allowed, c.allowed) << c.node;
        EXPECT_EQ(check.message, QString::fromUtf16(c.message)) << c.node;
    }
}

TEST(PlacementTest, NewChildExistingNodeAndNewParent) {
    const auto state = stateOf({node(1, {2}), node(2), node(3)}, ids({1, 3}));
    const IdSet detached;

    // Positions here count from 1, unlike the indexes of insertIdAt, so 1 puts 8 ahead of 2.
    const auto child = insertChildAtEdit(state, detached, 1, node(8), *nodeIn(state, 1));
    EXPECT_EQ((*child.nodes->find(id(1)))->childrenIds(), ids({8, 2}));
    EXPECT_EQ(child.rootNodeOrder->vector(), ids({1, 3}));
    EXPECT_TRUE(child.changedNodeIds->contains(id(8)) && child.changedNodeIds->contains(id(1)));
    EXPECT_TRUE(child.pendingNodeIds->contains(id(8)));

    // A root placed under a node leaves the root order; a node placed with no
    // parent at position 1 becomes the first root.
    const auto under = placeExistingNodeEdit(state, detached, nodeIn(state, 2).get(), nodeIn(state, 3), 9);
    // Position 9 lies past the end of 2's empty child list and is accepted as the last place.
    EXPECT_EQ((*under.nodes->find(id(2)))->childrenIds(), ids({3}));
    EXPECT_EQ(under.rootNodeOrder->vector(), ids({1}));
    // Moving an existing node reports no changed ids, in contrast to the new child above.
    EXPECT_FALSE(under.changedNodeIds);
    const auto first = placeExistingNodeEdit(state, detached, nullptr, nodeIn(state, 3), 1);
    // 3 is moved, not added a second time: {1, 3} becomes {3, 1}.
    EXPECT_EQ(first.rootNodeOrder->vector(), ids({3, 1}));

    // A new parent takes the root's place and holds it as its only child.
    const auto above = addParentAboveEdit(state, detached, node(9, {5}), *nodeIn(state, 3), std::nullopt);
    EXPECT_EQ(above.rootNodeOrder->vector(), ids({1, 9}));
    // The child 5 that node 9 came with is replaced, not kept beside 3.
    EXPECT_EQ((*above.nodes->find(id(9)))->childrenIds(), ids({3}));
    EXPECT_TRUE(above.pendingNodeIds->contains(id(9)));
    EXPECT_TRUE(above.changedNodeIds->contains(id(3)));
}

TEST(PlacementTest, ANewParentOfARootOutsideTheOrderGoesAtItsEntry) {
    // The order names only 1; 3 is a fallback root of the index? Not with a
    // strict order: give the entry explicitly.
    const auto state = stateOf({node(1), node(2), node(3)}, ids({1, 2}));
    // Node 3 has no place in {1, 2} to hand over, so the edge supplies one: no parent, position 2
    // counted from 1, which puts 9 before 2.
    const auto above = addParentAboveEdit(state, {}, node(9), *nodeIn(state, 3), MindMapEdge{id(3), std::nullopt, 2});
    EXPECT_EQ(above.rootNodeOrder->vector(), ids({1, 9, 2}));
}

// Restores read the layers; here the baseline holds 1 → 2 → {3, 4}.
struct RestoreFixture {
    std::vector<NodePtr> baseline{node(1, {2}), node(2, {3, 4}), node(3), node(4)};
    std::vector<Uuid> baselineOrder = ids({1});

    // Without arguments there is no previous layer and the baseline alone answers. Tests that
    // change baseline or baselineOrder do so before calling this.
    SnapshotLayers layers(std::optional<std::vector<NodePtr>> previous = std::nullopt,
                          std::optional<std::vector<Uuid>> previousOrder = std::nullopt) const {
        return {std::move(previous), std::move(previousOrder), baseline, baselineOrder};
    }
};

TEST(BranchRestoreTest, ABranchInTheTrashComesBackUnderItsParent) {
    RestoreFixture fixture;
    // Now: 2's branch was cut from 1 and trashed.
    const auto state = stateOf({node(1), node(2, {3, 4}), node(3), node(4)}, ids({1}), ids({2, 3, 4}));
    const auto result = restoreBranchEdit(state, fixture.layers(), {}, id(2));
    ASSERT_TRUE(std::holds_alternative<BranchRestore>(result));
    const auto& restore = std::get<BranchRestore>(result);
    EXPECT_EQ(restore.branchIds, ids({2, 3, 4}));
    // The whole branch leaves the trash, not just the id asked for.
    EXPECT_TRUE(restore.edit.removedNodes->empty());
    EXPECT_EQ((*restore.edit.nodes->find(id(1)))->childrenIds(), ids({2}));
    // 2 is back as a child, so it must not turn up among the roots as well.
    EXPECT_EQ(restore.edit.rootNodeOrder->vector(), ids({1}));
    EXPECT_TRUE(restore.edit.changedNodeIds->contains(id(4)));
}

TEST(BranchRestoreTest, MissingNodesAreAppendedWithOnlyChildrenThatExist) {
    RestoreFixture fixture;
    // The previous layer names a child 7 that is nowhere.
    const std::vector<NodePtr> previous{node(1, {2}), node(2, {3, 7}), node(3)};
    const auto state = stateOf({node(1)}, ids({1}));
    const auto result = restoreBranchEdit(state, fixture.layers(previous, ids({1})), {}, id(2));
    ASSERT_TRUE(std::holds_alternative<BranchRestore>(result));
    const auto& edit = std::get<BranchRestore>(result).edit;
    // Node 4 is in the baseline alone and stays away, since the branch is read from the previous
    // layer.
    EXPECT_EQ(idsOf(edit.nodes->vector()), ids({1, 2, 3}));
    // {3, 7} is cut to {3}, as a link to 7 would point at no node.
    EXPECT_EQ((*edit.nodes->find(id(2)))->childrenIds(), ids({3}));
    // The restored structure builds an index.
    EXPECT_NO_THROW((void)MindMapIndex::build(*edit.nodes, edit.rootNodeOrder->vector(), true));
}

TEST(BranchRestoreTest, ABranchWhoseParentIsGoneReturnsToItsRootPlace) {
    RestoreFixture fixture;
    fixture.baseline = {node(5), node(2, {3}), node(3), node(6)};
    fixture.baselineOrder = ids({5, 2, 6});
    const auto state = stateOf({node(5), node(6)}, ids({5, 6}));
    const auto restored = restoreBranchEdit(state, fixture.layers(), {}, id(2));
    const auto& restore = std::get<BranchRestore>(restored);
    // The baseline has 2 as a root between 5 and 6, so it returns between them instead of at the
    // end.
    EXPECT_EQ(restore.edit.rootNodeOrder->vector(), ids({5, 2, 6}));
}

TEST(BranchRestoreTest, ACycleInTheLayerEnds) {
    RestoreFixture fixture;
    fixture.baseline = {node(1, {2}), node(2, {3}), node(3, {2})};
    const auto state = stateOf({node(1)}, ids({1}));
    // The walk 2 → 3 → 2 has to stop at a node it has already seen, or this call would not return.
    const auto result = restoreBranchEdit(state, fixture.layers(), {}, id(2));
    // The layer's own cycle would come back with it: refused.
    EXPECT_EQ(std::get<BranchRestoreRefusal>(result), BranchRestoreRefusal::wouldCloseCycle);
}

TEST(BranchRestoreTest, LinksThatWouldCloseACycleWithTheCurrentStructureRefuseTheWholeRestore) {
    RestoreFixture fixture;
    // Since the baseline the author put 2 under its former child 3.
    const auto state = stateOf({node(1, {3}), node(2), node(3, {2}), node(4)}, ids({1, 4}));
    // The baseline's 2 → 3 would meet the current 3 → 2. The harmless link 2 → 4 is not restored
    // by itself either: the result is a refusal without an edit.
    const auto result = restoreBranchEdit(state, fixture.layers(), {}, id(2));
    EXPECT_EQ(std::get<BranchRestoreRefusal>(result), BranchRestoreRefusal::wouldCloseCycle);
}

TEST(BranchRestoreTest, ANodeInNoLayerAndThePreviousLayerFirst) {
    RestoreFixture fixture;
    const auto state = stateOf({node(1)}, ids({1}));
    // std::get throws when the variant holds the other alternative, so an unexpected restore fails
    // the test here.
    EXPECT_EQ(std::get<BranchRestoreRefusal>(restoreBranchEdit(state, fixture.layers(), {}, id(9))),
              BranchRestoreRefusal::notInAnyLayer);

    // In both layers: the previous one wins (it has 2 → 4 only).
    const std::vector<NodePtr> previous{node(1, {2}), node(2, {4}), node(4)};
    const auto restored = restoreBranchEdit(state, fixture.layers(previous, ids({1})), {}, id(2));
    const auto& restore = std::get<BranchRestore>(restored);
    // Merging both layers would give {2, 3, 4}; reading 2 from the previous one alone gives {2,
    // 4}.
    EXPECT_EQ(restore.branchIds, ids({2, 4}));
}

TEST(BranchRestoreTest, ADetachedParentTakesTheBranchBackWhenTheLayerHasNone) {
    RestoreFixture fixture;
    // With no node listing 2 and an empty root order, this layer cannot say where 2 belongs.
    fixture.baseline = {node(2)};
    fixture.baselineOrder = {};
    auto state = stateOf({node(1), node(2)}, ids({1}), ids({2}));
    // stateOf takes no detached parents, so the record that 2 was cut from 1 goes in through a
    // copied snapshot. It is the one clue to the parent.
    state =
        state.copyWith({.snapshot = state.snapshot().copyWith({}, {.detachedParentIds = IdMap::of({{id(2), id(1)}})})});
    const auto restored = restoreBranchEdit(state, fixture.layers(), {}, id(2));
    const auto& restore = std::get<BranchRestore>(restored);
    EXPECT_EQ((*restore.edit.nodes->find(id(1)))->childrenIds(), ids({2}));
}

}  // namespace
}  // namespace editor
