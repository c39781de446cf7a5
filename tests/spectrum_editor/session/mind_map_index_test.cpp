/*
 * Pins the index built over a flat node list: edges, parents, roots, content lookup, subtrees and
 * reachability. Nodes refer to each other by id alone, and the build turns their child lists into
 * numbered edges and reverse lookups. Most tests go through indexOf, which exposes the two inputs
 * that decide the roots: the root order and the strict flag. Shared children, cycles and repeated
 * entries are accepted; a child id without a node is not.
 */
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/index/product_mind_map.h"

#include "fixtures.h"
#include "platform/core/failure.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

// A root is held as an edge without a parent, so its own id is the edge's childId. Order and
// repeats are kept.
std::vector<Uuid> rootIds(const MindMapIndex& index) {
    std::vector<Uuid> result;
    for (const auto& edge : index.roots()) result.push_back(edge.childId);
    return result;
}

// The strict flag matters when the root order leaves no usable id: a strict build then has no
// roots, a loose one takes the parentless nodes.
MindMapIndex indexOf(std::vector<NodePtr> nodes, std::vector<Uuid> rootOrder, bool strict) {
    return MindMapIndex::build({.nodes = std::move(nodes), .rootOrder = std::move(rootOrder), .strictRoots = strict});
}

TEST(MindMapIndexTest, EdgesChildrenAndParentsFollowTheChildLists) {
    // 1 lists 2 twice; 4 sits under 2 and 3.
    const auto index = indexOf({node(1, {2, 3, 2}), node(2, {4}), node(3, {4}), node(4)}, ids({1}), true);

    // A child listed twice stays twice, in list order.
    EXPECT_EQ(idsOf(index.children(id(1))), ids({2, 3, 2}));
    ASSERT_EQ(index.edges(id(1)).size(), 3u);
    // Edge order counts from 1, so the third entry in node 1's list has order 3.
    EXPECT_EQ(index.edges(id(1))[2], (MindMapEdge{id(2), id(1), 3}));
    EXPECT_EQ(idsOf(index.parents(id(4))), ids({2, 3}));
    // There is one parent entry per edge, not per parent node, so node 1 appears twice.
    EXPECT_EQ(idsOf(index.parents(id(2))), ids({1, 1}));
    EXPECT_TRUE(index.children(id(4)).empty());
    // An id the index does not know gives an empty list rather than an error.
    EXPECT_TRUE(index.parents(id(77)).empty());
    EXPECT_EQ(rootIds(index), ids({1}));
}

TEST(MindMapIndexTest, RootsFromTheRootOrderOrTheParentlessNodes) {
    // Node 2 is a child of 1, and node 5 lists itself, which gives it a parent too. The parentless
    // nodes are therefore 1 and 3.
    const std::vector<NodePtr> nodes{node(1, {2}), node(2), node(3), node(5, {5})};
    struct Case {
        const char* name;
        std::vector<Uuid> rootOrder;
        bool strict;
        std::vector<Uuid> roots;
    };
    // An id in the order is used if it has a node and no parent. From {2, 3} only 3 is left, and
    // {2, 88} leaves nothing, so there the strict flag decides.
    const Case cases[] = {
        {"order names a child: ignored", ids({2, 3}), true, ids({3})},
        {"a repeated id gives two edges", ids({3, 1, 3}), true, ids({3, 1, 3})},
        {"strict, empty order: no roots", {}, true, {}},
        {"loose, empty order: every parentless node", {}, false, ids({1, 3})},
        {"loose, useless order: every parentless node", ids({2, 88}), false, ids({1, 3})},
        {"strict, useless order: no roots", ids({2, 88}), true, {}},
    };
    for (const auto& c : cases) {
        const auto index = indexOf(nodes, c.rootOrder, c.strict);
        EXPECT_EQ(rootIds(index), c.roots) << c.name;
        for (std::size_t i = 0; i < index.roots().size(); ++i) {
            // Positions are numbered afresh from 1 after ignored ids are dropped, whether the
            // roots come from the order or from the fallback.
            EXPECT_EQ(index.roots()[i].order, static_cast<int>(i) + 1) << c.name;
            EXPECT_FALSE(index.roots()[i].parentId) << c.name;
        }
    }
}

TEST(MindMapIndexTest, ACycleBuildsAndAnEmptyListGivesAnEmptyIndex) {
    const auto cycle = indexOf({node(1, {2}), node(2, {1}), node(3)}, {}, false);
    // Nodes 1 and 2 are each other's parent, so neither qualifies as a root and only 3 is left,
    // though all three are indexed.
    EXPECT_EQ(rootIds(cycle), ids({3}));
    EXPECT_EQ(idsOf(cycle.children(id(2))), ids({1}));

    const auto empty = indexOf({}, {}, false);
    EXPECT_TRUE(empty.nodes().empty());
    EXPECT_TRUE(empty.roots().empty());
}

TEST(MindMapIndexTest, AChildWithoutANodeStopsTheBuild) {
    try {
        (void)indexOf({node(1, {2})}, ids({1}), true);
        // Reached only if the build did not throw; FAIL ends the test there.
        FAIL() << "built";
    } catch (const platform::StateError& error) {
        // The message names both ends of the broken edge, the parent first.
        EXPECT_EQ(error.message(), QStringLiteral("MindMapIndex: parent %1 references missing child %2.")
                                       .arg(id(1).toString(), id(2).toString()));
    }
}

TEST(MindMapIndexTest, DuplicateIdsAndContentsLetTheLastNodeWin) {
    const auto first = node(1, {}, QStringLiteral("first"));
    const auto last = node(1, {}, QStringLiteral("last"));
    // Content 50 is held here alone, while 51 appears again in the later holder, which comes after
    // this node in the list and so wins.
    const auto holder = problemNode(2, {problem(50), problemById(51)});
    // The first problem has no content id and cannot be looked up, but it still takes up slot 0.
    // That is why 51 is found at slot 1.
    const auto laterHolder = problemNode(3, {problem(std::nullopt), problemById(51)});
    const auto index = indexOf({first, holder, last, laterHolder}, {}, false);

    EXPECT_EQ(index.node(id(1)), last);
    EXPECT_EQ(index.nodeIdForContent(id(50)), id(2));  // from the content's own id
    EXPECT_EQ(index.nodeIdForContent(id(51)), id(3));
    EXPECT_FALSE(index.nodeIdForContent(id(52)));
    const auto slot = index.findProblemSlot(id(51));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->first, laterHolder);
    EXPECT_EQ(slot->second, 1);
}

TEST(MindMapIndexTest, ASubtreeIsTheBranchBelowItsRoot) {
    // 2's branch: 2 → {3, 4}, 3 → 4 (shared inside), 4 → 5; 6 is a sibling.
    const auto index =
        indexOf({node(1, {2, 6}), node(2, {3, 4}), node(3, {4}), node(4, {5}), node(5), node(6)}, ids({1}), true);
    const auto sub = index.subtree(index.node(id(2)));

    // Node 4 is reached through both 2 and 3 but is a member once.
    EXPECT_EQ(idsOf(sub.nodes().vector()), ids({2, 3, 4, 5}));
    EXPECT_EQ(rootIds(sub), ids({2}));
    for (const auto& member : sub.nodes()) EXPECT_EQ(member, index.node(member->id()));  // shared, not copied
    // Both edges into node 4 start inside the branch, so both parents survive. Node 1 is outside,
    // which makes 2 the root of the sub-index.
    EXPECT_EQ(idsOf(sub.parents(id(4))), ids({2, 3}));
    EXPECT_FALSE(sub.contains(id(6)));
    EXPECT_FALSE(sub.contains(id(1)));
}

TEST(MindMapIndexTest, ReachesNodeWalksDownOnly) {
    // Nodes 2 and 3 form a cycle below 1, so the walk has to remember visited nodes in order to
    // end.
    const auto index = indexOf({node(1, {2}), node(2, {3}), node(3, {2}), node(4)}, ids({1, 4}), true);
    EXPECT_TRUE(reachesNode(*index.node(id(1)), *index.node(id(3)), index));
    EXPECT_TRUE(reachesNode(*index.node(id(2)), *index.node(id(2)), index));
    EXPECT_FALSE(reachesNode(*index.node(id(3)), *index.node(id(1)), index));  // through a cycle, never up
    EXPECT_FALSE(reachesNode(*index.node(id(1)), *index.node(id(4)), index));
}

TEST(MindMapIndexTest, AProductMapUsesTheSpectrumsDefaultRoots) {
    // The root order names a child: the parentless nodes serve instead.
    const auto published = spectrum({node(1, {2}), node(2), node(3)}, ids({2}));
    // The order {2} is useless because 2 is a child of 1, and the roots fall back to 1 and 3 as in
    // a loose build.
    const ProductMindMap map(nullptr, published);
    EXPECT_EQ(map.spectrum, published);
    EXPECT_EQ(rootIds(map.index), ids({1, 3}));
    EXPECT_EQ(map.index.nodes().vector(), published->nodes());
}

// A walk that recursed once per level would need a hundred thousand nested calls here, so build,
// reachability and subtree have to keep their pending nodes on the heap.
TEST(MindMapIndexTest, ADeepChainBuildsAndWalksWithoutExhaustingTheStack) {
    constexpr int kDepth = 100000;
    std::vector<NodePtr> chain;
    chain.reserve(kDepth);
    // Node i lists i + 1 as its only child; the last node lists none, since a child without a node
    // would stop the build.
    for (int i = 0; i < kDepth; ++i) chain.push_back(i + 1 < kDepth ? nodeWithChildren(i, {id(i + 1)}) : node(i));
    const auto index = indexOf(chain, ids({0}), true);
    EXPECT_TRUE(reachesNode(*chain.front(), *chain.back(), index));
    EXPECT_EQ(index.subtree(chain.front()).nodes().size(), static_cast<std::size_t>(kDepth));
}

}  // namespace
}  // namespace editor
