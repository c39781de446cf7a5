/*
 * Builds small mind maps in memory and checks which nodes below a branch's root cannot be reached
 * from the map's roots without passing through it, cycles and very deep chains included.
 */
#include "spectrum_editor/views/workspace/logic/branch_usage.h"

#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include <gtest/gtest.h>

namespace workspace {
namespace {

using editor::MindMapIndex;
using namespace editor::testing;

TEST(BranchUsageOf, ExclusiveNodesAreReachedOnlyThroughTheBranch) {
    // 1 → [2, 3]; 2 → [4, 5]; 3 → [5]; 4 → [6]; 6 → [4] (a cycle inside the
    // branch of 2).
    const auto index = MindMapIndex::build(
        editor::NodeList({node(1, {2, 3}), node(2, {4, 5}), node(3, {5}), node(4, {6}), node(5), node(6, {4})}),
        ids({1}), true);
    const auto usage = branchUsageOf(index, id(2));
    EXPECT_EQ(usage.root->id(), id(2));
    // 4 counts although 6 also points at it, since 6 itself is reached only through 2. The branch
    // root 2 is not listed.
    EXPECT_EQ(idsOf(usage.exclusiveNodes), ids({4, 6})) << "5 is shared with 3's branch";
    EXPECT_TRUE(usage.hasExclusiveNodes);

    // 5 counts here, as both its parents lie under 1.
    EXPECT_EQ(idsOf(branchUsageOf(index, id(1)).exclusiveNodes), ids({2, 3, 4, 5, 6}));
    EXPECT_FALSE(branchUsageOf(index, id(5)).hasExclusiveNodes);
    const auto missing = branchUsageOf(index, id(9));
    EXPECT_FALSE(missing.root);
    EXPECT_TRUE(missing.exclusiveNodes.empty());
}

TEST(BranchUsageOf, AHundredThousandDeepChainEnds) {
    constexpr int depth = 100'000;
    std::vector<editor::NodePtr> nodes;
    nodes.reserve(depth);
    for (int i = 1; i <= depth; ++i) nodes.push_back(i < depth ? node(i, {i + 1}) : node(i));
    const auto index = MindMapIndex::build(editor::NodeList(std::move(nodes)), ids({1}), true);
    // Everything but the root is exclusive, so 99,999 nodes; one call frame per level could
    // exhaust the stack.
    EXPECT_EQ(branchUsageOf(index, id(1)).exclusiveNodes.size(), static_cast<std::size_t>(depth - 1));
}

}  // namespace
}  // namespace workspace
