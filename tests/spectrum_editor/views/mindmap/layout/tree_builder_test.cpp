// Which box stands where, with which values and keys, for the trees the map
// meets, the broken ones included.
#include "platform/core/failure.h"

#include "test_map.h"

#include <QSet>

#include <gtest/gtest.h>

namespace mindmap::layout {
namespace {

using testing::placeOf;
using testing::TestMap;

// Reaches from -1e9 to 1e9 on both axes, so an empty paint list cannot be put down to culling.
const QRectF kEverywhere(-1e9, -1e9, 2e9, 2e9);

// The kind of box that forms a node's body. A place's holder is either that body or a
// subtreePadding around it, which is unwrapped by one level. The node must be drawn, since its
// first place is looked up without a check for -1.
BoxKind bodyKindOf(const MindmapLayout& layout, const QString& id) {
    const auto& place = layout.place(placeOf(layout, id));
    const auto& holder = layout.box(place.holder);
    return holder.kind == BoxKind::subtreePadding ? layout.box(holder.firstChild).kind : holder.kind;
}

// Positions are counted after missing ids are dropped: R2 is third in the root list but gets
// position 1.
TEST(LayoutTreeBuilder, MissingRootsAreSkippedAndAnIndexOfOnlyMissingRootsIsEmpty) {
    TestMap map;
    map.problem("R1").problem("R2").roots({"R1", "ghost", "R2"});
    const auto layout = map.layOut();
    EXPECT_EQ(layout.place(placeOf(layout, "R1")).position, 0);
    EXPECT_EQ(layout.place(placeOf(layout, "R2")).position, 1);
    EXPECT_TRUE(layout.placesOf("ghost").isEmpty());

    // The node exists in this tree but no root leads to it, so the layout stays empty, and size,
    // hit test and painting must all cope with having no boxes.
    TestMap ghosts;
    ghosts.problem("lonely").roots({"ghost", "other ghost"});
    const auto empty = ghosts.layOut();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.size(), QSizeF(0, 0));
    EXPECT_FALSE(empty.hitTest(QPointF(20, 20)));
    EXPECT_TRUE(empty.itemsIn(kEverywhere).empty());
}

TEST(LayoutTreeBuilder, OrderNumbersCountFromOneWithinEachGroupOfSiblings) {
    TestMap map;
    QStringList children;
    for (int i = 0; i < 10; ++i) {
        children << QStringLiteral("c%1").arg(i);
        map.problem(children.back());
    }
    // The ghost among the roots stands before R2, which must still be numbered 2. The one among
    // the children stands last, after c9.
    map.problem("R1", children << "ghost").problem("R2").roots({"R1", "ghost", "R2"});
    map.inputs.showOrderNumbers = true;
    const auto layout = map.layOut();

    struct Case {
        const char* id;
        int number;
    };
    // c8 and c9 sit on either side of the step from one digit to two, where the text grows from 8
    // to 16 wide and pushes the card to the right.
    for (const auto& c : {Case{"R1", 1}, Case{"R2", 2}, Case{"c0", 1}, Case{"c8", 9}, Case{"c9", 10}}) {
        SCOPED_TRACE(c.id);
        const auto& place = layout.place(placeOf(layout, c.id));
        EXPECT_EQ(place.position + 1, c.number);
        // The number's text, then 8 of padding before the card.
        const double textWidth = 8.0 * QString::number(c.number).size();
        EXPECT_EQ(layout.box(place.orderNumber).size, QSizeF(textWidth + 8, 16));
        // For c0 the card starts 10 + 4 + 8 + 8 = 30 into the label row, for c9 10 + 4 + 16 + 8 =
        // 38.
        EXPECT_EQ(layout.cardRectOf(placeOf(layout, c.id)).left() - layout.labelRowRectOf(placeOf(layout, c.id)).left(),
                  10 + 4 + textWidth + 8);
    }

    map.inputs.showOrderNumbers = false;
    const auto plain = map.layOut();
    const auto& r2 = plain.place(placeOf(plain, "R2"));
    // With numbers off there is no number box at all, not an empty one, so neither its text nor
    // its padding takes up width: 10 + 4 + 100 = 114.
    EXPECT_EQ(r2.orderNumber, -1);
    EXPECT_EQ(plain.labelRowRectOf(placeOf(plain, "R2")).width(), 114);
}

// The body depends on the kind, on having children and on where the node stands. D is in P's
// column and has an axis of its own; D2 stands on that axis and has a row of its own there even
// without children; LoneD is a root without children and looks like any leaf.
TEST(LayoutTreeBuilder, EachNodeKindGetsItsBody) {
    TestMap map;
    map.problem("P", {"D", "S", "E"}).directory("D", {"D2", "Q"}).directory("D2").problem("Q");
    map.section("S", {"X"}).problem("X").problem("E", {}).directory("LoneD").roots({"P", "LoneD"});
    const auto layout = map.layOut();

    struct Case {
        const char* id;
        BoxKind body;
        bool hasStack;
    };
    const Case cases[] = {
        {"P", BoxKind::nodeWithChildren, true},
        {"D", BoxKind::directoryBranchRow, true},  // a directory in a column
        {"D2", BoxKind::axisBranchRow, false},     // a directory on an axis
        {"Q", BoxKind::labelRow, false},
        {"S", BoxKind::nodeWithChildren, true},
        {"E", BoxKind::labelRow, false},           // an empty child list is a leaf
        {"LoneD", BoxKind::labelRow, false},       // a directory without children is a plain slot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(bodyKindOf(layout, c.id), c.body);
        const auto& place = layout.place(placeOf(layout, c.id));
        EXPECT_EQ(place.childStack >= 0, c.hasStack);
        // A node without a stack must not leave a stray trunk or stub behind.
        if (!c.hasStack) EXPECT_TRUE(layout.connectorsBelow(placeOf(layout, c.id)).empty());
    }
    // The axis lines are straight whatever their position.
    for (const char* id : {"D2", "Q"}) {
        // D2 is the first and Q the last child of D, so in a column their lines would bend as
        // elbows.
        EXPECT_EQ(layout.lines()[std::size_t(layout.place(placeOf(layout, id)).line)].values.position,
                  BranchLinePosition::middle);
    }
    // P's children stand in a column, where the place among the siblings picks the shape: D is
    // first of three, S in the middle and E last.
    EXPECT_EQ(layout.lines()[std::size_t(layout.place(placeOf(layout, "D")).line)].values.position,
              BranchLinePosition::first);
    EXPECT_EQ(layout.lines()[std::size_t(layout.place(placeOf(layout, "S")).line)].values.position,
              BranchLinePosition::middle);
    EXPECT_EQ(layout.lines()[std::size_t(layout.place(placeOf(layout, "E")).line)].values.position,
              BranchLinePosition::last);
}

// Each value falls back on its own: the colour goes from the resolver to the diff status to the
// connector, the style from the resolver to solid, the width from the resolver to 2. A resolver
// that sets one of them leaves the others to their fallbacks.
TEST(LayoutTreeBuilder, LineValuesTakeTheResolverThenTheDiffColourThenTheConnector) {
    const Argb resolver{0xFF0000FFu};
    const Argb diff{0xFF43A047u};
    struct Case {
        const char* name;
        std::optional<StructureEdgeStyle> spec;
        std::optional<Argb> diffColor;
        BranchLineValues expected;
    };
    // The position is passed through unchanged, so one value serves all the cases.
    const auto position = BranchLinePosition::middle;
    const auto solid = MindmapBranchLineStyle::solid;
    const auto dashed = MindmapBranchLineStyle::dashed;
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, {position, testing::kConnector, solid, 2}},
        {"a diff status", std::nullopt, diff, {position, diff, solid, 2}},
        {"a resolver colour over the diff status", StructureEdgeStyle{resolver, std::nullopt, std::nullopt}, diff,
         {position, resolver, solid, 2}},
        {"only a style keeps the diff colour and width 2", StructureEdgeStyle{std::nullopt, dashed, std::nullopt}, diff,
         {position, diff, dashed, 2}},
        {"only a style keeps the connector colour", StructureEdgeStyle{std::nullopt, dashed, std::nullopt},
         std::nullopt, {position, testing::kConnector, dashed, 2}},
        {"only a width", StructureEdgeStyle{std::nullopt, std::nullopt, 3.5}, std::nullopt,
         {position, testing::kConnector, solid, 3.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveBranchLineValues(position, c.spec, c.diffColor, testing::kConnector), c.expected);
    }
}

TEST(LayoutTreeBuilder, AColourAtAnOpacityReplacesItsAlpha) {
    // The connector colour is the muted foreground at opacity 0.6.
    EXPECT_EQ(Argb{0xFF737373u}.withOpacity(0.6), Argb{0x99737373u});
    // The old alpha plays no part: 0.6 × 255 = 153 = 0x99 whatever it was. Multiplying into 0x40
    // would give 0x26 instead.
    EXPECT_EQ(Argb{0x40737373u}.withOpacity(0.6), Argb{0x99737373u});
    EXPECT_EQ(Argb{0xFF123456u}.withOpacity(0), Argb{0x00123456u});
    // An opacity above 1 is clamped to 1, so the alpha ends at 0xFF and does not spill into other
    // bits.
    EXPECT_EQ(Argb{0x00123456u}.withOpacity(2), Argb{0xFF123456u});
}

TEST(LayoutTreeBuilder, TheMapAsksTheResolverPerEdgeAndColoursChipsAndLinesByDiffStatus) {
    TestMap map;
    map.problem("P", {"A", "B"}).problem("A").problem("B").roots({"P"});
    QStringList asked;
    map.inputs.lineSpec = [&](const QString& parent, const QString& child) -> std::optional<StructureEdgeStyle> {
        asked << parent + "->" + child;
        if (child == "B") return StructureEdgeStyle{std::nullopt, MindmapBranchLineStyle::dashed, std::nullopt};
        return std::nullopt;
    };
    const Argb added{0xFF43A047u};
    map.inputs.diffStatusColor = [&](const QString& id) -> std::optional<Argb> {
        return id == "P" || id == "B" ? std::optional(added) : std::nullopt;
    };
    const auto layout = map.layOut();
    // One question per edge, in sibling order. P is a root with no edge above it, so it is not
    // asked about.
    EXPECT_EQ(asked, (QStringList{"P->A", "P->B"}));
    EXPECT_EQ(layout.place(placeOf(layout, "P")).chipColor, added);
    EXPECT_EQ(layout.place(placeOf(layout, "A")).chipColor, std::nullopt);
    const auto& b = layout.lines()[std::size_t(layout.place(placeOf(layout, "B")).line)];
    // Two sources meet in one line: the dashes come from the resolver, the colour from the diff
    // status, because the resolver left it empty. B is the second of two children, hence last.
    EXPECT_EQ(b.values, (BranchLineValues{BranchLinePosition::last, added, MindmapBranchLineStyle::dashed, 2}));
    EXPECT_EQ(layout.keyOf(b), "mindmap_branch_line:P->B");
    // Trunks and stubs keep the connector colour whatever the lines do.
    for (const auto& connector : layout.connectorsBelow(placeOf(layout, "P"))) {
        EXPECT_EQ(connector.color, testing::kConnector);
    }
}

// A key is built from node ids, so it is not unique once a child is listed twice, and boxesWithKey
// must return every match. Code that needs one particular box has to go by the place.
TEST(LayoutTreeBuilder, KeysNameLinesAndDirectoryAxesAndAChildListedTwiceIsDrawnTwice) {
    TestMap map;
    map.problem("P", {"A", "ghost", "A"}).problem("A").directory("D", {"A"}).roots({"P", "D"});
    const auto layout = map.layOut();
    // Under P twice, under D once: a node with several parents is drawn under each.
    ASSERT_EQ(layout.placesOf("A").size(), 3);
    const auto twice = layout.boxesWithKey("mindmap_branch_line:P->A");
    ASSERT_EQ(twice.size(), 2);
    EXPECT_NE(layout.box(twice[0]).rect(), layout.box(twice[1]).rect());
    EXPECT_EQ(layout.place(placeOf(layout, "A", 0)).position, 0);
    // The ghost between the two entries takes no position, so the second A follows directly at 1
    // and, as the last sibling, gets the closing elbow.
    EXPECT_EQ(layout.place(placeOf(layout, "A", 1)).position, 1);
    EXPECT_EQ(layout.lines()[std::size_t(layout.place(placeOf(layout, "A", 1)).line)].values.position,
              BranchLinePosition::last);
    EXPECT_EQ(layout.boxesWithKey("mindmap_branch_line:D->A").size(), 1);
    const auto axis = layout.boxesWithKey("mindmap_directory_axis_connector:D");
    ASSERT_EQ(axis.size(), 1);
    EXPECT_EQ(layout.box(axis[0]).kind, BoxKind::directoryAxis);
    // P is not a directory: its children hang in a column, and there is no axis to carry the key.
    EXPECT_TRUE(layout.boxesWithKey("mindmap_directory_axis_connector:P").isEmpty());
}

TEST(LayoutTreeBuilder, EachCardIsMeasuredOnceWithTheParentItIsDrawnUnder) {
    TestMap map;
    map.problem("P", {"A", "A"}).problem("A").roots({"P"});
    QStringList measured;
    map.inputs.cardSize = [&](const NodePlace& place, int) {
        measured << place.nodeId() + "<" + place.parentId();
        return QSizeF(100, 30);
    };
    (void)map.layOut();
    // A root has no parent and reports its own id as parentId. A is measured twice because it has
    // two places; sizes are asked for per place, not per node.
    EXPECT_EQ(measured, (QStringList{"P<P", "A<P", "A<P"}));
}

TEST(LayoutTreeBuilder, ANodeOnItsOwnPathIsDrawnAsALeaf) {
    struct Case {
        const char* name;
        std::function<void(TestMap&)> setUp;
        QStringList drawn;  // the places in paint order
    };
    const Case cases[] = {
        {"a self-loop", [](TestMap& map) { map.problem("R", {"S"}).section("S", {"S"}).roots({"R"}); },
         {"R", "S", "S"}},
        {"a two-node cycle under a root",
         [](TestMap& map) { map.problem("R", {"A"}).problem("A", {"B"}).directory("B", {"A"}).roots({"R"}); },
         {"R", "A", "B", "A"}},
        {"a root inside its own cycle",
         [](TestMap& map) { map.directory("A", {"B"}).problem("B", {"A"}).roots({"A"}); }, {"A", "B", "A"}},
    };
    // In all three cases the repeated node comes last in paint order, which is what lets the
    // checks below look at the back of places().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map;
        c.setUp(map);
        const auto layout = map.layOut();
        QStringList drawn;
        for (const auto& place : layout.places()) drawn << place.nodeId();
        EXPECT_EQ(drawn, c.drawn);
        // The repeated node is cut, and no node is expanded twice on one path.
        const auto& last = layout.places().back();
        EXPECT_TRUE(last.cut);
        EXPECT_EQ(last.childStack, -1);
        for (const auto& place : layout.places()) {
            QSet<QString> ancestors;
            // Walks up from the parent to the root, whose parentPlace is negative. Each ancestor
            // is checked before it is inserted, so a node expanded twice on the path is caught at
            // its second appearance.
            for (int p = place.parentPlace; p >= 0; p = layout.place(p).parentPlace) {
                EXPECT_FALSE(ancestors.contains(layout.place(p).nodeId()));
                ancestors.insert(layout.place(p).nodeId());
            }
            // Cut means exactly that the node's own id stands above it. In R, A, B, A the first A
            // has only R above it and is expanded; the second has B, A and R above it and is cut.
            EXPECT_EQ(place.cut, ancestors.contains(place.nodeId()));
        }
        // A cut node is still a full card that can be hit; it just has no children.
        EXPECT_TRUE(layout.hitTest(layout.cardRectOf(int(layout.places().size()) - 1).center()));
    }
}

TEST(LayoutTreeBuilder, SharedDescendantsThatDoubleStopAtTheCardLimitWithOneLogLine) {
    // Every level's two nodes both point to both nodes of the next level: 2^n
    // drawn places for 2n nodes.
    TestMap map;
    // Levels 0 to 29 exist, while the a30 and b30 named by the last level do not and are skipped.
    // Without a limit a0 would lead to 2^30 - 1 places, over a billion.
    for (int level = 0; level < 30; ++level) {
        const QStringList next = {QStringLiteral("a%1").arg(level + 1), QStringLiteral("b%1").arg(level + 1)};
        map.problem(QStringLiteral("a%1").arg(level), next).problem(QStringLiteral("b%1").arg(level), next);
    }
    map.roots({"a0"});
    map.inputs.maxDrawnCards = 1000;

    // A Qt message handler is a plain function pointer, so the lambda cannot capture anything and
    // writes to a static list. The list is cleared because it outlives one run of the test.
    static QStringList logged;
    logged.clear();
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; });
    const auto layout = map.layOut();
    // The handler applies to the whole process, so the previous one goes back before any check
    // that might log or fail.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(layout.reachedCardLimit());
    EXPECT_GE(layout.drawnCardCount(), 1000);
    // Past the limit no node expands: only the siblings already queued along
    // the current path (two per level) still get their cards, as leaves.
    EXPECT_LE(layout.drawnCardCount(), 1000 + 2 * 30);
    // Cards are allocated in the order they are drawn: none past the 1000th expands.
    std::vector<const NodePlace*> byCard;
    for (const auto& place : layout.places()) byCard.push_back(&place);
    std::sort(byCard.begin(), byCard.end(), [](auto* a, auto* b) { return a->card < b->card; });
    // Ranks count from 0, so rank 1000 is the 1001st card. The cards up to the limit may have
    // children; those after it must be leaves.
    for (std::size_t rank = 1000; rank < byCard.size(); ++rank) EXPECT_EQ(byCard[rank]->childStack, -1);
    // Many nodes are refused their children once the limit is reached, but that is reported once
    // per layout and not once per node.
    EXPECT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.value(0).contains("1000"));
}

TEST(LayoutTreeBuilder, BadTreesLayOutHitTestAndPaintWithoutCrashing) {
    struct Case {
        const char* name;
        std::function<void(TestMap&)> setUp;
    };
    const Case cases[] = {
        {"a chain 100,000 deep",
         [](TestMap& map) {
             // Each node has the next number as its one child. A walk that recursed once per level
             // would risk running out of stack here.
             for (int i = 0; i < 100000; ++i) map.problem(QString::number(i), {QString::number(i + 1)});
             map.problem("100000").roots({"0"});
         }},
        {"zero-size cards",
         [](TestMap& map) {
             // B is drawn both in P's column and on D's axis, so cards without any area are placed
             // in both arrangements.
             map.problem("P", {"D", "B"}).directory("D", {"B"}).problem("B").roots({"P"});
             map.defaultCard = QSizeF(0, 0);
         }},
        {"cards that measure as nonsense",
         [](TestMap& map) {
             map.problem("P", {"A"}).problem("A").roots({"P"});
             // A negative, a NaN and an infinite measurement between them. The total size must
             // still come out finite, because one such value let into the sums would spread to
             // every position computed from it.
             map.card("P", QSizeF(-5, qQNaN())).card("A", QSizeF(qInf(), 30));
         }},
        // A title of a megabyte, measured without an ellipsis in the map's unbounded width.
        {"a card of a megabyte's title",
         [](TestMap& map) { map.problem("P", {"A"}).problem("A").card("P", QSizeF(8e6, 30)).roots({"P"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map;
        c.setUp(map);
        const auto layout = map.layOut();
        // Stops the case here if nothing was drawn, since the last place would then be -1 and the
        // lookups below would have no box to read.
        ASSERT_FALSE(layout.isEmpty());
        EXPECT_TRUE(std::isfinite(layout.size().width()) && std::isfinite(layout.size().height()));
        const auto last = int(layout.places().size()) - 1;
        const auto card = layout.cardRectOf(last);
        // A box is half-open, so a card with no width or height contains no point, not even its
        // own centre, and cannot be hit.
        if (!card.isEmpty()) EXPECT_EQ(layout.hitTest(card.center()), last);
        (void)layout.itemsIn(QRectF(card.center() - QPointF(960, 540), QSizeF(1920, 1080)));
        (void)layout.placesOf(layout.place(last).nodeId());
    }
}

TEST(LayoutTreeBuilder, MissingInputsAreReportedAsArgumentErrors) {
    TestMap map;
    map.problem("P").roots({"P"});
    map.inputs.showOrderNumbers = true;
    // Assigning nullptr empties the std::function. Numbers are switched on above, so the layout
    // needs it to measure their text and must report its absence, not call it.
    map.inputs.orderNumberSize = nullptr;
    EXPECT_THROW((void)map.layOut(), platform::ArgumentError);
    // Nothing has been set on these inputs, neither a tree nor a way to measure cards.
    LayoutInputs none;
    EXPECT_THROW((void)MindmapLayout::build(none), platform::ArgumentError);
}

}  // namespace
}  // namespace mindmap::layout
