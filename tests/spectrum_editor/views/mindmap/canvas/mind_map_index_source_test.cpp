// The adapter over the node index numbers the same graph whether or not it
// takes id texts from the source over the index before an edit.
#include "spectrum_editor/views/mindmap/canvas/mind_map_index_source.h"
#include "spectrum_editor/views/mindmap/layout/tree_graph.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

namespace mindmap::testing {
namespace {

using protocol::models::ServerNode;
using protocol::models::ServerNodeKind;

// Compares the graphs of two sources over one edited index: one is also given the source over the
// index before the edit, the other starts from nothing, and both must agree in numbering, roots,
// children and records. The edited index is put together by hand, so that some records pass over
// from the old index as they are while others are replaced, dropped or repeated. A second test
// looks records up by id text, with the graph's own strings and with equal copies.
editor::NodePtr recordOf(int n, std::vector<int> children, ServerNodeKind kind = ServerNodeKind::problem) {
    std::vector<protocol::Uuid> ids;
    for (int c : children) ids.push_back(idOf(c));
    return ServerNode::create({.id = idOf(n), .childrenIds = std::move(ids), .title = QStringLiteral("新 %1").arg(n),
                               .kind = kind,
                               .problems = std::vector<protocol::models::Ptr<protocol::models::Problem>>()});
}

// Takes the records in the order given, repeats included. RecordTree cannot express that, since
// its map holds one entry per number.
std::shared_ptr<const editor::MindMapIndex> indexOf(std::vector<editor::NodePtr> nodes, std::vector<int> roots) {
    std::vector<protocol::Uuid> order;
    for (int r : roots) order.push_back(idOf(r));
    return std::make_shared<editor::MindMapIndex>(editor::MindMapIndex::build(
        editor::MindMapIndex::BuildArgs{.nodes = std::move(nodes), .rootOrder = std::move(order), .strictRoots = true}));
}

void expectSameGraph(const MindMapIndexSource& actual, const MindMapIndexSource& expected) {
    const auto& a = *actual.graph();
    const auto& e = *expected.graph();
    // The loop below uses one number for both graphs, so a difference in size has to stop here.
    // The assertion leaves only this function; the calling test goes on.
    ASSERT_EQ(a.size(), e.size());
    EXPECT_EQ(std::vector<int>(a.roots().begin(), a.roots().end()), std::vector<int>(e.roots().begin(), e.roots().end()));
    EXPECT_EQ(actual.rootIds(), expected.rootIds());
    for (int n = 0; n < a.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(a.node(n).id, e.node(n).id);
        EXPECT_EQ(a.node(n).kind, e.node(n).kind);
        const auto ac = a.childrenOf(n);
        const auto ec = e.childrenOf(n);
        EXPECT_EQ(std::vector<int>(ac.begin(), ac.end()), std::vector<int>(ec.begin(), ec.end()));
        EXPECT_EQ(actual.recordAt(n), expected.recordAt(n));
        // Ties the graph's text to the record with the same number. Comparing the two sources
        // alone would also pass if both were wrong in the same way.
        EXPECT_EQ(a.node(n).id, actual.recordAt(n)->id().toString());
    }
}

TEST(MindMapIndexSourceTest, AnEditedIndexNumbersAsAFreshSourceDoes) {
    RecordTree tree;
    tree.directory(1, {2, 3}).problem(2, {4}).problem(3).problem(4, {4});
    tree.roots = {1};
    const auto before = tree.index();
    const MindMapIndexSource first(before);

    // Node 2 edited (new children), node 4 removed, node 5 added, and node 3
    // listed twice, the later record winning.
    std::vector<editor::NodePtr> nodes;
    for (const auto& record : before->nodes()) {
        if (record->id() == idOf(2)) {
            // Child 3 is listed twice, and node 5 below lists 2 in turn, so the edited graph has
            // both a repeated child and the cycle 2 → 5 → 2.
            nodes.push_back(recordOf(2, {3, 5, 3}));
        } else if (record->id() != idOf(4)) {
            nodes.push_back(record);
        }
    }
    nodes.push_back(recordOf(5, {2}, ServerNodeKind::directory));
    nodes.push_back(recordOf(3, {}));
    const auto after = indexOf(std::move(nodes), {1});

    const MindMapIndexSource reused(after, &first);
    const MindMapIndexSource fresh(after);
    expectSameGraph(reused, fresh);
    // For the repeated id the source must answer with the very record that the index answers with.
    EXPECT_EQ(reused.record(idOf(3).toString()), after->node(idOf(3)));
}

TEST(MindMapIndexSourceTest, RecordsAreFoundByTheGraphsIdTextsAndByEqualTexts) {
    RecordTree tree;
    tree.problem(1, {2, 3}).problem(2).problem(3);
    tree.roots = {1};
    const MindMapIndexSource source(tree.index());
    const auto& graph = *source.graph();
    for (int n = 0; n < graph.size(); ++n) {
        const QString& own = graph.node(n).id;
        // Building from data and size makes a new buffer with equal text. A plain copy would share
        // the buffer of `own` and so test the same case twice.
        const QString copy = QString(own.data(), own.size());
        EXPECT_EQ(source.recordOfGraphId(own), source.recordAt(n));
        EXPECT_EQ(source.recordOfGraphId(copy), source.recordAt(n));
        EXPECT_EQ(source.record(copy), source.recordAt(n));
    }
    // A well-formed id that names no node gives null from both lookups.
    EXPECT_EQ(source.recordOfGraphId(idOf(9).toString()), nullptr);
    EXPECT_EQ(source.record(idOf(9).toString()), nullptr);
    ASSERT_TRUE(source.node(graph.node(0).id));
    // Record 1 is the only one with two children, so this also shows that the graph gives the root
    // number 0.
    EXPECT_EQ(source.node(graph.node(0).id)->childIds.size(), 2);
}

}  // namespace
}  // namespace mindmap::testing
