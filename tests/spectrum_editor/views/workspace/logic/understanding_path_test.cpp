/*
 * Checks the reading order built from a mind map index: children before their parent, with each
 * problem node listed once. The helpers make nodes of the needed kinds and reduce a path to id and
 * depth pairs, so one comparison covers both order and depth. Small maps cover shared children,
 * cycles, unknown roots and repeated records, and a very long chain covers the depth of the walk.
 * The last test covers the texts shown beside the path.
 */
#include "spectrum_editor/views/workspace/logic/understanding_path.h"

#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include <gtest/gtest.h>

namespace workspace {
namespace {

using editor::MindMapIndex;
using editor::NodePtr;
using namespace editor::testing;

// The kind is set on a copy of a plain node, so a section can still have children.
NodePtr section(int n, std::initializer_list<int> children = {}) {
    return node(n, children)->copyWith({.kind = editor::models::ServerNodeKind::section});
}

// Problem ids start at 100 + n, so no two nodes in a map share a problem.
NodePtr problemWith(int n, std::initializer_list<int> children = {}) { return problemNode(n, {problem(100 + n)}, children); }

std::vector<std::pair<editor::Uuid, int>> orderOf(const std::vector<UnderstandingPathEntry>& path) {
    std::vector<std::pair<editor::Uuid, int>> order;
    for (const auto& entry : path) order.emplace_back(entry.node->id(), entry.depth);
    return order;
}

TEST(BuildUnderstandingPath, ListsProblemsPostOrderSkippingSectionsDirectoriesAndRepeats) {
    // A(1) → [B(2), C(3) section → [D(4)]]: B, D, A at depths 1, 2, 0.
    const auto worked = MindMapIndex::build(
        editor::NodeList({problemWith(1, {2, 3}), problemWith(2), section(3, {4}), problemWith(4)}), ids({1}), true);
    // Section 3 is left out but still counts as a level, which is why 4 has depth 2 and not 1.
    EXPECT_EQ(orderOf(buildUnderstandingPath(worked)),
              (std::vector<std::pair<editor::Uuid, int>>{{id(2), 1}, {id(4), 2}, {id(1), 0}}));

    // 5 is shared by 1 and 2 and listed once, where it was reached first; 9
    // in the root order has no node; 7 → 6 closes a cycle.
    const auto shared = MindMapIndex::build(editor::NodeList({node(1, {5}), problemWith(2, {5, 6}), problemWith(5),
                                                              problemWith(6, {7}), problemWith(7, {6})}),
                                            ids({9, 1, 2}), true);
    // Root 1 is not listed itself, but its child 5 is, at depth 1. Under 2, 5 is already done; 6
    // leads to 7, whose child 6 is still being visited, so 7 comes out first at depth 2, then 6
    // and finally 2.
    EXPECT_EQ(orderOf(buildUnderstandingPath(shared)),
              (std::vector<std::pair<editor::Uuid, int>>{{id(5), 1}, {id(7), 2}, {id(6), 1}, {id(2), 0}}));

    // A repeated id: the index keeps its last record, and so does the path.
    const auto later = problemWith(2)->copyWith({.title = QStringLiteral("后来的")});
    const auto repeated =
        MindMapIndex::build(editor::NodeList({problemWith(1, {2}), problemWith(2), later}), ids({1}), true);
    const auto path = buildUnderstandingPath(repeated);
    // Two records of 2 give one entry, not two. The assertion also guards the indexing below.
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].node, later);

    const auto organising = MindMapIndex::build(editor::NodeList({node(1, {2}), section(2)}), ids({1}), true);
    EXPECT_TRUE(buildUnderstandingPath(organising).empty());
}

// A walk that recursed once per node could exhaust the call stack at this depth.
TEST(BuildUnderstandingPath, AHundredThousandDeepChainDoesNotOverflow) {
    constexpr int depth = 100'000;
    std::vector<NodePtr> nodes;
    nodes.reserve(depth);
    // These nodes hold no problems and are still expected in the path, so an empty problem list
    // does not exclude a node.
    for (int i = 1; i <= depth; ++i) nodes.push_back(i < depth ? problemNode(i, {}, {i + 1}) : problemNode(i, {}));
    const auto path = buildUnderstandingPath(MindMapIndex::build(editor::NodeList(std::move(nodes)), ids({1}), true));
    ASSERT_EQ(path.size(), static_cast<std::size_t>(depth));
    // Post-order puts the deepest node first, at depth 99,999 as the root has depth 0, and the
    // root last.
    EXPECT_EQ(path.front().depth, depth - 1);
    EXPECT_EQ(path.back().node->id(), id(1));
}

TEST(UnderstandingPathTexts, HeaderDepthAndProblemCount) {
    EXPECT_EQ(understandingPathHeader(3), QStringLiteral("共 3 个题型节点（后序遍历，跳过精讲/导学与重复）"));
    // A root gets no depth text at all, rather than a text with 0.
    EXPECT_EQ(understandingPathDepthText(0), std::nullopt);
    EXPECT_EQ(understandingPathDepthText(2), QStringLiteral("深度: 2"));
    EXPECT_EQ(understandingPathProblemCountText(*problemNode(1, {problem(1), problem(2)})), QStringLiteral("2 题"));
    EXPECT_EQ(understandingPathProblemCountText(*node(1)), std::nullopt);
}

}  // namespace
}  // namespace workspace
