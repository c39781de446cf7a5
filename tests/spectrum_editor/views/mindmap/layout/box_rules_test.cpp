// The box rules' edge cases, on the rules themselves where a built map cannot
// produce the case, and on small built maps otherwise.
#include "spectrum_editor/views/mindmap/layout/box_rules.h"

#include "test_map.h"

#include <gtest/gtest.h>

namespace mindmap::layout {
namespace {

using testing::TestMap;

const ChildMetrics kLeafRow{QSizeF(154, 38), 19, QPointF(77, 38)};

TEST(LayoutBoxRules, StacksOfZeroAndOneRowInAColumnAndOnAnAxis) {
    struct Case {
        const char* name;
        ChildStackSettings settings;
        int rows;
        QPointF rowOffset;
        QSizeF size;
        double anchor;
        std::optional<double> trunkTop;
        std::optional<double> trunkBottom;
    };
    const Case cases[] = {
        // A single column child continues its parent's centre line: no trunk, no gap.
        {"column, one row", columnStackSettings(), 1, QPointF(0, 0), QSizeF(154, 38), 19, {}, {}},
        // On an axis the single row is indented and joined from the top of the stack.
        {"axis, one row", axisStackSettings(), 1, QPointF(15, 0), QSizeF(186, 38), 19, 0.0, 19.0},
        {"column, no rows", columnStackSettings(), 0, {}, QSizeF(0, 0), 0, {}, {}},
        {"axis, no rows", axisStackSettings(), 0, {}, QSizeF(32, 0), 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ChildMetrics> rows(std::size_t(c.rows), kLeafRow);
        std::vector<QPointF> offsets(rows.size());
        const auto metrics = layOutChildStack(c.settings, rows, offsets);
        EXPECT_EQ(metrics.size, c.size);
        EXPECT_EQ(metrics.anchor, c.anchor);
        if (c.rows > 0) EXPECT_EQ(offsets[0], c.rowOffset);
        const auto trunk = childStackTrunk(c.settings, c.rows, {0, 19}, {0, 19});
        ASSERT_EQ(trunk.has_value(), c.trunkTop.has_value());
        if (trunk) {
            EXPECT_EQ(trunk->top, *c.trunkTop);
            EXPECT_EQ(trunk->bottom, *c.trunkBottom);
        }
    }
}

TEST(LayoutBoxRules, ASubtreePaddingWithoutBodyIsEightHighWithItsAnchorInTheMiddle) {
    const auto metrics = layOutSubtreePadding(nullptr, nullptr);
    EXPECT_EQ(metrics.size, QSizeF(0, 8));
    EXPECT_EQ(metrics.anchor, 4);
}

TEST(LayoutBoxRules, TheCardCentreIsHalfTheRowWhicheverChildIsTallest) {
    // A tall order number and a low card: the card is centred on the row, and
    // its bottom centre follows the card's own height.
    const std::vector<QSizeF> children = {kChipSize, kGapSize, QSizeF(24, 40), QSizeF(100, 12)};
    std::vector<QPointF> offsets(children.size());
    const auto row = layOutLabelRow(children, offsets);
    EXPECT_EQ(row.size, QSizeF(138, 40));
    EXPECT_EQ(row.cardCentreY, 20);
    EXPECT_EQ(row.cardBottomCentre, QPointF(88, 26));
    EXPECT_EQ(offsets, (std::vector<QPointF>{{0, 15}, {10, 20}, {14, 0}, {38, 14}}));
}

TEST(LayoutBoxRules, AColumnWhoseAnchorIsAboveTheCardCentreMovesDown) {
    const ChildMetrics label{QSizeF(114, 80), 40, QPointF(64, 80)};
    QPointF labelAt, columnAt;
    const auto metrics = layOutNodeWithChildren(label, kLeafRow, labelAt, columnAt);
    EXPECT_EQ(labelAt, QPointF(0, 0));
    EXPECT_EQ(columnAt, QPointF(114, 21));
    EXPECT_EQ(metrics.anchor, 40);
    EXPECT_EQ(metrics.size, QSizeF(268, 80));
}

TEST(LayoutBoxRules, ALowSubtreePutsTheTopOfItsLineAboveItsRowAndItIsStillPainted) {
    TestMap map;
    map.problem("P", {"A", "B"}).problem("A").problem("B").card("B", QSizeF(100, 8)).roots({"P"});
    const auto layout = map.layOut();
    const auto& b = layout.place(testing::placeOf(layout, "B"));
    const auto line = layout.box(layout.lines()[std::size_t(b.line)].box).rect();
    const auto row = layout.box(b.row).rect();
    // The label row is 10 high (the chip), so the subtree's anchor is 4 + 5.
    EXPECT_EQ(line.top(), row.top() - 1);
    // A region that holds only the strip above the row still reaches the line.
    const QRectF strip(line.left(), line.top(), line.width(), 0.5);
    const auto items = layout.itemsIn(strip);
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const PaintItem& item) {
        return item.kind == PaintItemKind::branchLine && item.index == b.line;
    }));
}

TEST(LayoutBoxRules, ANarrowDirectoryCardPutsItsAxisLeftOfItsBoxWithTheTrunkUnderTheCard) {
    TestMap map;
    map.directory("D", {"A"}).problem("A").card("D", QSizeF(20, 30)).roots({"D"});
    const auto layout = map.layOut();
    const auto& d = layout.place(testing::placeOf(layout, "D"));
    const int directoryBox = layout.box(d.holder).firstChild;
    const int axisBox = layout.box(directoryBox).firstChild + 1;
    EXPECT_EQ(layout.box(axisBox).pos.x() - layout.box(directoryBox).pos.x(), 14 + 10 - 31);
    const auto trunk = layout.trunkOf(d.childStack);
    ASSERT_TRUE(trunk);
    EXPECT_EQ(trunk->line.x1(), layout.cardRectOf(testing::placeOf(layout, "D")).center().x());
}

TEST(LayoutBoxRules, TheDirectoryConnectorIsDrawnOnlyWhenTheAxisStartsStrictlyBelowTheCard) {
    struct Case {
        const char* name;
        std::function<void(TestMap&)> setUp;
        std::optional<QLineF> connector;
    };
    const Case cases[] = {
        {"a root directory whose card fills its row",
         [](TestMap& map) { map.directory("D", {"A"}).problem("A").roots({"D"}); },
         std::nullopt},
        // The order number (16 high) makes the row taller than the 12-high card.
        {"a root directory lower than its order number",
         [](TestMap& map) {
             map.directory("D", {"A"}).problem("A").card("D", QSizeF(100, 12)).roots({"D"});
             map.inputs.showOrderNumbers = true;
         },
         QLineF(96, 34, 96, 36)},
        // The branch line (20) makes the band taller than the 12-high card.
        {"a directory in a column lower than its line",
         [](TestMap& map) {
             map.problem("P", {"D"}).directory("D", {"A"}).problem("A").card("D", QSizeF(100, 12)).roots({"P"});
         },
         QLineF(234, 41, 234, 45)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map;
        c.setUp(map);
        const auto layout = map.layOut();
        const int place = testing::placeOf(layout, "D");
        std::optional<QLineF> found;
        for (const auto& connector : layout.connectorsBelow(place)) {
            if (connector.kind == ConnectorKind::directoryConnector) {
                found = connector.line;
                EXPECT_EQ(connector.width, 2.4);
                EXPECT_EQ(connector.color, testing::kConnector);
            }
        }
        EXPECT_EQ(found, c.connector);
        if (found) {
            // It ends where the axis' trunk begins.
            const auto trunk = layout.trunkOf(layout.place(place).childStack);
            EXPECT_EQ(trunk->line.p1(), found->p2());
        }
    }
}

}  // namespace
}  // namespace mindmap::layout
