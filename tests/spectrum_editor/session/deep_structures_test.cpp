// Node lists come from the server and from cache files, so they may be as
// deep or as cyclic as anyone made them: every walk of the edit model runs
// on its own stack and finishes.
#include "spectrum_editor/session/edits/branch_removal_plan.h"
#include "spectrum_editor/session/edits/branch_restore.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/initial_state.h"
#include "spectrum_editor/session/state/visible_nodes.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

constexpr int kDepth = 100000;

// 0 → 1 → … → kDepth − 1.
std::vector<NodePtr> chain() {
    std::vector<NodePtr> nodes;
    nodes.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i)
        nodes.push_back(i + 1 < kDepth ? nodeWithChildren(i, {id(i + 1)}) : nodeWithChildren(i, {}));
    return nodes;
}

EditMindmapState stateOf(std::vector<NodePtr> nodes, std::vector<Uuid> rootOrder) {
    return buildInitialEditMindmapState({.loaded = editSpectrum(spectrum(std::move(nodes), std::move(rootOrder)))});
}

TEST(DeepStructureTest, AChainOfAHundredThousandNodesIsShownRemovedAndRestored) {
    const auto nodes = chain();
    const auto state = stateOf(nodes, {id(0)});
    EXPECT_EQ(collectVisibleNodeIds(state.snapshot().nodes(), {}, {}, {id(0)}).size(), std::size_t{kDepth});

    const auto plan = buildBranchRemovalPlan(state, {}, nodes[1], nodes[0]);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->removable.size(), std::size_t{kDepth - 1});

    // The whole chain below the root is gone now and comes back from the
    // baseline.
    const auto cut = stateOf({nodeWithChildren(0, {})}, {id(0)});
    const auto restored = restoreBranchEdit(cut, {.baselineNodes = nodes, .baselineRootOrder = {id(0)}}, {}, id(1));
    ASSERT_TRUE(std::holds_alternative<BranchRestore>(restored));
    const auto& restore = std::get<BranchRestore>(restored);
    EXPECT_EQ(restore.branchIds.size(), std::size_t{kDepth - 1});
    const auto index = MindMapIndex::build(*restore.edit.nodes, restore.edit.rootNodeOrder->vector(), true);
    EXPECT_TRUE(reachesNode(*index.node(id(0)), *index.node(id(kDepth - 1)), index));
}

TEST(DeepStructureTest, EveryWalkEndsOnACycle) {
    // 0 → 1 → 2 → 0, and 3 → 1 from outside.
    const std::vector<NodePtr> nodes{node(0, {1}), node(1, {2}), node(2, {0}), node(3, {1})};
    const auto state = stateOf(nodes, ids({3}));
    EXPECT_EQ(collectVisibleNodeIds(state.snapshot().nodes(), {}, {}, ids({3, 0})).size(), 4u);

    const auto& index = state.mindMapIndex();
    EXPECT_TRUE(reachesNode(*nodes[1], *nodes[0], index));
    EXPECT_FALSE(reachesNode(*nodes[1], *nodes[3], index));
    EXPECT_EQ(idsOf(index.subtree(nodes[1]).nodes().vector()), ids({1, 2, 0}));

    // 3 still holds 1, so the cycle is kept whole.
    EXPECT_FALSE(buildBranchRemovalPlan(state, {}, nodes[0], nodes[2]));
}

}  // namespace
}  // namespace editor
