// Maps worked out by hand from the box rules, every card 100 × 30 and order
// numbers off. Map coordinates: the padded map's top-left is (0, 0).
#include "test_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace mindmap::layout {
namespace {

using testing::TestMap;

// In these maps a leaf's holder is its card widened by 14 on the left and by 4 above and below,
// and its line is 20 high around the card's centre. A card at (199, 24, 100, 30) so gives the
// holder (185, 20, 114, 38) and a line from y 29 to 49.
struct NodeExpectation {
    const char* id;
    QRectF card;
    QRectF holder;                        // the node with everything drawn under it
    std::optional<QRectF> line;           // none for a root
    // Compared only when `line` is set. The default is what an only child and the children of a
    // directory expect; the two ends of a problem's column name first or last.
    BranchLinePosition position = BranchLinePosition::middle;
};

struct Example {
    const char* name;
    // Runs on a fresh TestMap, so no example sees the nodes or roots of another.
    std::function<void(TestMap&)> setUp;
    QSizeF mapSize;
    std::vector<NodeExpectation> nodes;
    std::vector<ConnectorLine> connectors;  // in paint order
};

// The width depends on the parent: 2 in a column, 2.4 on a directory's axis. A column's trunk
// stops 10 short of the outer card centres, where the elbows begin: centres 39 and 77 give 49 to
// 67. A directory's trunk runs from the card's bottom to the last child's centre, 50 to 107.
ConnectorLine trunk(QLineF line, double width) { return {ConnectorKind::trunk, line, testing::kConnector, width}; }
// Bridges the 15 between the parent's right edge and the column's trunk at the height of the
// parent's centre: a card at (30, 43) ends at x 130 and has its centre at y 58.
ConnectorLine stub(QLineF line) { return {ConnectorKind::stub, line, testing::kConnector, 2}; }

std::vector<Example> examples() {
    return {
        {"a problem with two leaf children",
         [](TestMap& map) { map.problem("P", {"A", "B"}).problem("A").problem("B").roots({"P"}); },
         QSizeF(350, 116),
         {{"P", QRectF(30, 43, 100, 30), QRectF(16, 16, 318, 84), std::nullopt},
          {"A", QRectF(199, 24, 100, 30), QRectF(185, 20, 114, 38), QRectF(145, 29, 40, 20), BranchLinePosition::first},
          {"B", QRectF(199, 62, 100, 30), QRectF(185, 58, 114, 38), QRectF(145, 67, 40, 20), BranchLinePosition::last}},
         {trunk(QLineF(145, 49, 145, 67), 2), stub(QLineF(130, 58, 145, 58))}},
        {"a directory with two children on its axis",
         [](TestMap& map) { map.directory("D", {"A", "B"}).problem("A").section("B").roots({"D"}); },
         QSizeF(267, 146),
         {{"D", QRectF(30, 20, 100, 30), QRectF(16, 16, 235, 114), std::nullopt},
          {"A", QRectF(134, 54, 100, 30), QRectF(120, 50, 114, 38), QRectF(80, 59, 40, 20)},
          {"B", QRectF(134, 92, 100, 30), QRectF(120, 88, 114, 38), QRectF(80, 97, 40, 20)}},
         // The axis starts right at the card's bottom, so no connector is drawn.
         {trunk(QLineF(80, 50, 80, 107), 2.4)}},
        {"one child",
         [](TestMap& map) { map.section("P", {"A"}).problem("A").roots({"P"}); },
         QSizeF(300, 78),
         {{"P", QRectF(30, 24, 100, 30), QRectF(16, 16, 268, 46), std::nullopt},
          {"A", QRectF(184, 24, 100, 30), QRectF(170, 20, 114, 38), QRectF(130, 29, 40, 20)}},
         {}},
        {"a directory in a column holding a nested directory",
         [](TestMap& map) {
             // D1 is both a column row and a directory: its own line leaves P's trunk at x 145,
             // while its child hangs on an axis through its card's middle, x 199 + 50 = 249. P
             // stands midway between its children's centres, (35 + 145) / 2 = 90.
             map.problem("P", {"D1", "X"}).directory("D1", {"D2"}).directory("D2", {"A"}).problem("A").problem("X");
             map.roots({"P"});
         },
         QSizeF(592, 184),
         {{"P", QRectF(30, 75, 100, 30), QRectF(16, 16, 560, 152), std::nullopt},
          // A directory row of a column ends 8 below its content.
          {"D1", QRectF(199, 20, 100, 30), QRectF(145, 20, 396, 106), QRectF(145, 25, 40, 20), BranchLinePosition::first},
          {"D2", QRectF(303, 50, 100, 30), QRectF(249, 50, 275, 68), QRectF(249, 55, 40, 20)},
          {"A", QRectF(407, 84, 100, 30), QRectF(393, 80, 114, 38), QRectF(353, 89, 40, 20)},
          {"X", QRectF(199, 130, 100, 30), QRectF(185, 126, 114, 38), QRectF(145, 135, 40, 20), BranchLinePosition::last}},
         {trunk(QLineF(145, 45, 145, 135), 2), stub(QLineF(130, 90, 145, 90)),
          trunk(QLineF(249, 50, 249, 65), 2.4), trunk(QLineF(353, 80, 353, 99), 2.4)}},
    };
}

TEST(LayoutWorkedExamples, EveryCardLineHolderAndConnectorStandsWhereTheRulesPutIt) {
    for (const auto& example : examples()) {
        SCOPED_TRACE(example.name);
        TestMap map;
        example.setUp(map);
        const auto layout = map.layOut();
        EXPECT_EQ(layout.size(), example.mapSize);

        for (const auto& node : example.nodes) {
            SCOPED_TRACE(node.id);
            const int place = testing::placeOf(layout, node.id);
            // A failed ASSERT leaves the whole test, so the examples after this one are not run
            // either.
            ASSERT_GE(place, 0);
            const auto& p = layout.place(place);
            EXPECT_EQ(layout.cardRectOf(place), node.card);
            EXPECT_EQ(layout.box(p.holder).rect(), node.holder);
            // Every holder meets its connector at its card's centre.
            EXPECT_EQ(layout.anchorYOf(p.holder), node.card.center().y());
            // `p.line` is an index into layout.lines(), and a root has -1 there, so it must be
            // checked before it is used as an unsigned index.
            if (node.line) {
                ASSERT_GE(p.line, 0);
                const auto& line = layout.lines()[std::size_t(p.line)];
                EXPECT_EQ(layout.box(line.box).rect(), *node.line);
                EXPECT_EQ(line.values.position, node.position);
            } else {
                EXPECT_EQ(p.line, -1);
            }
        }

        // The area reaches 100 past the map on every side, so a connector drawn outside the map
        // would be collected too and fail the comparison.
        std::vector<ConnectorLine> connectors;
        for (const auto& item : layout.itemsIn(QRectF(QPointF(-100, -100), layout.size() + QSizeF(200, 200)))) {
            if (item.kind == PaintItemKind::connector) connectors.push_back(item.connector);
        }
        // Compares order as well as geometry. An only child expects an empty list, as its line
        // alone spans the way from the parent's edge.
        EXPECT_EQ(connectors, example.connectors);
    }
}

TEST(LayoutWorkedExamples, ADashedFirstElbowSplitsIntoTheExactPieces) {
    TestMap map;
    map.problem("P", {"A", "B"}).problem("A").problem("B").roots({"P"});
    // Sets just the style, and just for A; the two empty members and the empty answer for B leave
    // the rest to the defaults.
    map.inputs.lineSpec = [](const QString&, const QString& child) -> std::optional<StructureEdgeStyle> {
        if (child == "A") return StructureEdgeStyle{std::nullopt, MindmapBranchLineStyle::dashed, std::nullopt};
        return std::nullopt;
    };
    const auto layout = map.layOut();
    const auto& line = layout.lines()[std::size_t(layout.place(testing::placeOf(layout, "A")).line)];
    ASSERT_EQ(line.values.style, MindmapBranchLineStyle::dashed);

    constexpr double pi = std::numbers::pi;
    // Dashes are 5 long with gaps of 4. On a radius of 10 that is a sweep of 0.5 and a step of
    // 0.9; a third dash would start at 1.8, past the quarter turn of about 1.57. The run is 30
    // long, so its fourth dash, from 182, is cut to 3 at x 185.
    const std::vector<Contour> expected = {
        // The arc out of the trunk at (145, 49), centred at (155, 49), dashed from its own start...
        ArcContour{QPointF(155, 49), 10, -pi, 0.5},
        ArcContour{QPointF(155, 49), 10, -pi + 0.9, 0.5},
        // ... and the run from (155, 39), dashed afresh from its start.
        LineContour{QPointF(155, 39), QPointF(160, 39)},
        LineContour{QPointF(164, 39), QPointF(169, 39)},
        LineContour{QPointF(173, 39), QPointF(178, 39)},
        LineContour{QPointF(182, 39), QPointF(185, 39)},
    };
    const auto dashes = strokedContours(layout.pathOf(line), line.values.style);
    // The loop indexes `expected` by the position in `dashes`, so unequal sizes have to stop the
    // test here.
    ASSERT_EQ(dashes.size(), expected.size());
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        SCOPED_TRACE(i);
        if (const auto* arc = std::get_if<ArcContour>(&dashes[i])) {
            // std::get throws when the expected piece is of the other kind, so an arc in place of
            // a line cannot pass unnoticed.
            const auto& want = std::get<ArcContour>(expected[i]);
            EXPECT_EQ(arc->centre, want.centre);
            EXPECT_DOUBLE_EQ(arc->radius, want.radius);
            EXPECT_DOUBLE_EQ(arc->startAngle, want.startAngle);
            EXPECT_DOUBLE_EQ(arc->sweep, want.sweep);
        } else {
            EXPECT_EQ(std::get<LineContour>(dashes[i]), std::get<LineContour>(expected[i]));
        }
    }
    // The solid sibling keeps the default values.
    const auto& solid = layout.lines()[std::size_t(layout.place(testing::placeOf(layout, "B")).line)];
    EXPECT_EQ(solid.values, (BranchLineValues{BranchLinePosition::last, testing::kConnector,
                                               MindmapBranchLineStyle::solid, 2}));
}

}  // namespace
}  // namespace mindmap::layout
