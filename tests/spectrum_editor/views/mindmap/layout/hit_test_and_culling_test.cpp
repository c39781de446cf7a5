// Finding the card under a point, and what a region of the map paints.
#include "spectrum_editor/views/mindmap/layout/changed_regions.h"

#include "test_map.h"

#include <QSet>

#include <gtest/gtest.h>

namespace mindmap::layout {
namespace {

using testing::placeOf;
using testing::TestMap;

// A is drawn two directories below P, so reaching it means descending through nested boxes, not
// just the first row of children. hitTest answers with a place index, the same number placeOf
// returns.
TEST(LayoutHitTest, ACardDeepInsideTheMapIsReachedAndLinesChipsAndGapsHitNothing) {
    TestMap map;
    map.problem("P", {"D", "X"}).directory("D", {"D2"}).directory("D2", {"A"}).problem("A").problem("X");
    map.roots({"P"});
    const auto layout = map.layOut();
    const int a = placeOf(layout, "A");
    const auto card = layout.cardRectOf(a);
    EXPECT_EQ(layout.hitTest(card.center()), a);
    EXPECT_EQ(layout.hitTest(card.topLeft()), a);
    // A box holds [left, right) × [top, bottom).
    EXPECT_FALSE(layout.hitTest(QPointF(card.right(), card.center().y())));
    EXPECT_FALSE(layout.hitTest(QPointF(card.center().x(), card.bottom())));

    const auto& place = layout.place(a);
    // place.line is an index into lines(), and the entry there names its box in turn. A has a
    // parent, so the index is valid; a root has no line to look up.
    const auto line = layout.box(layout.lines()[std::size_t(place.line)].box).rect();
    EXPECT_FALSE(layout.hitTest(line.center()));
    const auto chip = layout.box(layout.box(place.labelRow).firstChild).rect();
    EXPECT_FALSE(layout.hitTest(chip.center()));
    // Dereferencing the trunk relies on P having two children. A lone child in a column continues
    // its parent's centre line, and trunkOf is then empty.
    const auto trunk = layout.trunkOf(layout.place(placeOf(layout, "P")).childStack)->line;
    EXPECT_FALSE(layout.hitTest(trunk.center()));
    EXPECT_FALSE(layout.hitTest(QPointF(-1, -1)));
}

// The culled result is compared with a plain scan over every place and line, so a row wrongly
// skipped and a row wrongly kept both fail.
TEST(LayoutCulling, AViewportOverAWideStackFindsExactlyItsRowsWithoutWalkingThemAll) {
    TestMap map;
    QStringList children;
    for (int i = 0; i < 20000; ++i) {
        children << QStringLiteral("c%1").arg(i);
        map.problem(children.back());
        // Some rows lower than their lines, whose lines reach into the row above.
        if (i % 7 == 0) map.card(children.back(), QSizeF(60, 6));
    }
    map.problem("P", children).roots({"P"});
    const auto layout = map.layOut();

    // The top, a stretch further down and the end of the map. In the last case the viewport is
    // 1080 high but starts 300 above the bottom, so it overhangs the map by 780.
    for (const double y : {0.0, 100000.0, layout.size().height() - 300}) {
        SCOPED_TRACE(y);
        const QRectF viewport(150, y, 1920, 1080);
        int visited = 0;
        const auto items = layout.itemsIn(viewport, &visited);
        QSet<int> cards;
        QSet<int> lines;
        for (const auto& item : items) {
            // An item's index depends on its kind: for a card it counts places(), for a branch
            // line it counts lines(). The two sets must stay apart, as equal numbers mean
            // different things.
            if (item.kind == PaintItemKind::card) cards.insert(item.index);
            if (item.kind == PaintItemKind::branchLine) lines.insert(item.index);
        }
        QSet<int> expectedCards;
        QSet<int> expectedLines;
        for (int i = 0; i < int(layout.places().size()); ++i) {
            if (layout.cardRectOf(i).intersects(viewport)) expectedCards.insert(i);
        }
        for (int i = 0; i < int(layout.lines().size()); ++i) {
            const auto& line = layout.lines()[std::size_t(i)];
            // The lines here are 2 wide, as no lineSpec is set, so half a stroke reaches 1 beyond
            // the box. A line whose box just misses the viewport can still have ink in it.
            if (layout.box(line.box).rect().adjusted(-1, -1, 1, 1).intersects(viewport)) expectedLines.insert(i);
        }
        // Without this check two empty sets would compare equal and the test would prove nothing.
        EXPECT_FALSE(expectedCards.isEmpty());
        EXPECT_EQ(cards, expectedCards);
        EXPECT_EQ(lines, expectedLines);
        // About 40 rows meet the viewport; the other 20,000 are never looked at.
        EXPECT_LT(visited, 600);
    }
}

TEST(LayoutCulling, ConnectorsComeBeforeTheCardsThatCoverThem) {
    TestMap map;
    map.problem("P", {"A", "B"}).problem("A").problem("B").roots({"P"});
    const auto layout = map.layOut();
    // The region is the whole map, so nothing is culled and the list shows the full paint order.
    const auto items = layout.itemsIn(QRectF(QPointF(0, 0), layout.size()));
    std::vector<PaintItemKind> kinds;
    for (const auto& item : items) kinds.push_back(item.kind);
    using K = PaintItemKind;
    // P's chip and card, then the stack's trunk and stub, then each row's
    // line before that row's chip and card.
    EXPECT_EQ(kinds, (std::vector<K>{K::chip, K::card, K::connector, K::connector, K::branchLine, K::chip, K::card,
                                     K::branchLine, K::chip, K::card}));
}

TEST(LayoutChangedRegions, AnEqualRebuildRepaintsNothingAndAChangedLineOnlyItsBox) {
    TestMap map;
    map.problem("P", {"A", "B", "D"}).problem("A").problem("B").directory("D", {"E"}).problem("E").roots({"P"});
    const auto before = map.layOut();
    EXPECT_TRUE(changedRegions(before, map.layOut()).isEmpty());

    // Leaving colour and width empty keeps their defaults, so B's line changes its dashes while
    // every box keeps its place and size.
    map.inputs.lineSpec = [](const QString&, const QString& child) -> std::optional<StructureEdgeStyle> {
        if (child == "B") return StructureEdgeStyle{std::nullopt, MindmapBranchLineStyle::dashed, std::nullopt};
        return std::nullopt;
    };
    const auto dashed = map.layOut();
    const auto& line = dashed.lines()[std::size_t(dashed.place(placeOf(dashed, "B")).line)];
    const auto lineBounds = dashed.boundsOf(line.box);
    // The same rectangle is expected twice, unmerged, because the line's box has not moved between
    // the two layouts.
    EXPECT_EQ(changedRegions(before, dashed), (QList<QRectF>{lineBounds, lineBounds}));

    // A grown card moves everything to its right and below, and nothing above.
    map.card("A", QSizeF(100, 60));
    const auto grown = map.layOut();
    const auto regions = changedRegions(dashed, grown);
    EXPECT_FALSE(regions.isEmpty());
    const auto pCard = grown.cardRectOf(placeOf(grown, "P"));
    for (const auto& region : regions) EXPECT_FALSE(region.intersects(QRectF(0, 0, pCard.right(), 20)));

    // A node that goes takes its items' rectangles with it.
    map.tree.addNode("P", NodeKind::problem, {"A", "B"});
    // Adding P again replaces its child list. D drops out of it, and E, reached through D alone,
    // is no longer drawn although both nodes are still in the tree.
    const auto shrunk = map.layOut();
    // The rectangle has to come from the older layout, because E has no place in the newer one and
    // placeOf would give -1.
    const auto eCard = grown.cardRectOf(placeOf(grown, "E"));
    const auto gone = changedRegions(grown, shrunk);
    EXPECT_TRUE(std::any_of(gone.begin(), gone.end(), [&](const QRectF& r) { return r == eCard; }));
}

}  // namespace
}  // namespace mindmap::layout
