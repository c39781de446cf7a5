// Large and bad maps on the real view: a viewport over 50,000 nodes paints
// only the cards that meet it; a 100,000-deep chain and a title of a
// megabyte lay out, paint and hit-test.
#include "spectrum_editor/views/mindmap/canvas/map_painter.h"
#include "spectrum_editor/views/mindmap/canvas/view_test_support.h"
#include "support/random_tree.h"
#include "support/render_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace mindmap::canvas {
namespace {

using namespace testing;
using protocol::models::ServerNodeKind;

// Builds three kinds of extreme map as records, puts each into a shown MindmapView and checks what
// its canvas lays out, paints or hits. A tree generated from a fixed seed, a chain and a two-node
// tree go through the same path: records become an index, the index goes into a config whose cards
// report their taps, and the view lays the map out. The tests set the canvas transform before they
// grab or click, since both depend on which part of the map is in view. Clicks come back as id
// texts in a list shared with the cards.
RecordTree randomRecords(int count) {
    testing_support::RandomTreeOptions options;
    options.nodeCount = count;
    const auto random = testing_support::makeRandomTree(20240607, options);
    RecordTree tree;
    QHash<QString, int> numbers;
    // Numbers are given out to the whole list before any children are translated, because a child
    // may stand later in the list than its parent. The node at index 0 becomes number 1. A child
    // id missing from the hash would turn into 0 without any error.
    for (std::size_t i = 0; i < random.nodes.size(); ++i) numbers.insert(random.nodes[i].id, int(i) + 1);
    for (std::size_t i = 0; i < random.nodes.size(); ++i) {
        const auto& node = random.nodes[i];
        std::vector<int> children;
        for (const auto& child : node.children) children.push_back(numbers.value(child));
        const auto kind = node.kind == testing_support::RandomNodeKind::directory ? ServerNodeKind::directory
                          : node.kind == testing_support::RandomNodeKind::section ? ServerNodeKind::section
                                                                                   : ServerNodeKind::problem;
        tree.add(int(i) + 1, kind, QStringLiteral("节点 %1").arg(i + 1), std::move(children));
    }
    for (const auto& root : random.roots) tree.roots.push_back(numbers.value(root));
    return tree;
}

// The view of `tree`, shown, every card tapping into `taps`.
std::unique_ptr<MindmapView> shownView(const RecordTree& tree, const std::shared_ptr<QStringList>& taps, QSize size) {
    auto view = std::make_unique<MindmapView>();
    // The index copies ids and titles out of `tree`, so a caller may pass a temporary.
    view->setConfig(tappingConfig(tree.index(), taps));
    view->resize(size);
    view->show();
    return view;
}

TEST(MindmapCanvasScale, AViewportOverFiftyThousandNodesPaintsOnlyTheCardsThatMeetIt) {
    const auto view = shownView(randomRecords(50000), std::make_shared<QStringList>(), QSize(1200, 800));
    auto* canvas = view->canvas();
    ASSERT_NE(canvas, nullptr);
    const auto& layout = canvas->mapLayout();
    ASSERT_EQ(layout.places().size(), 50000u);
    // At scale 1 this offset moves the map 200 pixels left and up by half its height, so the
    // viewport lies over the middle of the map.
    canvas->setTransform({1, QPointF(-200, -layout.size().height() / 2)});
    // The counter runs on from earlier paints, so only the difference across the grab counts.
    const int before = canvas->cardPaintCount();
    (void)canvas->grab();
    const int painted = canvas->cardPaintCount() - before;

    const auto& t = canvas->transform();
    const QRectF region(t.toMap(QPointF(0, 0)), QSizeF(canvas->size()) / t.scale);
    // A card may draw outside its rectangle by this much. Without it, the expected count would
    // lack the cards whose rectangle ends just outside the viewport.
    const qreal reach = cardPaintReach(view->theme());
    const QRectF grown = region.adjusted(-reach, -reach, reach, reach);
    int meeting = 0;
    for (int i = 0; i < int(layout.places().size()); ++i) meeting += layout.cardRectOf(i).intersects(grown) ? 1 : 0;
    EXPECT_EQ(painted, meeting);
    // The bounds keep the equality above from passing for nothing: over bare ground it would hold
    // as 0 == 0.
    EXPECT_GT(painted, 5);
    EXPECT_LT(painted, 1000);

    // The whole map at the scale at which it fits: cards a pixel high are
    // drawn as their plain shapes.
    canvas->setTransform({4 * canvas->minimumScale(), QPointF(0, 0)});
    const QImage whole = canvas->grab().toImage();
    // The map does not vanish: its lines and cards stay at least a pixel.
    int drawn = 0;
    const QRgb background = view->theme().colors.background.rgb();
    // With no offset the map starts at the left edge, so the first 8 columns are sampled on each
    // fourth row. An image 800 high gives 200 * 8 = 1600 samples, of which more than 100 must
    // differ from the background.
    for (int y = 0; y < whole.height(); y += 4) {
        for (int x = 0; x < 8; ++x) drawn += whole.pixel(x, y) != background ? 1 : 0;
    }
    EXPECT_GT(drawn, whole.height() / 8);
    ASSERT_TRUE(testing_support::saveRender(whole, "mindmap-50000-nodes-fit"));
}

TEST(MindmapCanvasScale, AHundredThousandDeepChainLaysOutPaintsAndHitTests) {
    RecordTree tree;
    constexpr int depth = 100000;
    // Each node has the next one as its only child and the last has none, so code that called
    // itself once per level would risk running out of stack.
    for (int n = 1; n <= depth; ++n) tree.problem(n, n < depth ? std::vector<int>{n + 1} : std::vector<int>{});
    tree.roots = {1};
    auto taps = std::make_shared<QStringList>();
    const auto view = shownView(tree, taps, QSize(800, 400));
    auto* canvas = view->canvas();
    ASSERT_EQ(canvas->mapLayout().places().size(), std::size_t(depth));
    // Far along the chain.
    const int place = placeOfNode(*canvas, depth - 10);
    const QRectF card = canvas->mapLayout().cardRectOf(place);
    // Brings the card's top left corner to (100, 100) in the view. Where it stands in the map it
    // would be far outside the 800 by 400 widget, and the click would miss it.
    canvas->setTransform({1, QPointF(-card.left() + 100, -card.top() + 100)});
    (void)canvas->grab();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->cardRectInView(place).center().toPoint());
    EXPECT_EQ(*taps, QStringList{idOf(depth - 10).toString()});
}

TEST(MindmapCanvasScale, ATitleOfAMegabyteLaysOutPaintsAndHitTests) {
    RecordTree tree;
    tree.add(1, ServerNodeKind::problem, QString(1 << 20, QLatin1Char('x')), {2}).problem(2);
    tree.roots = {1};
    auto taps = std::make_shared<QStringList>();
    const auto view = shownView(tree, taps, QSize(800, 400));
    auto* canvas = view->canvas();
    // In the map's unbounded width a card is as wide as its title.
    const QRectF card = canvas->mapLayout().cardRectOf(placeOfNode(*canvas, 1));
    // The title has 1 << 20 = 1,048,576 letters, so a width above that means that it was neither
    // cut short nor wrapped.
    EXPECT_GT(card.width(), 1 << 20);
    // Puts the middle of the card at view x = 0. Its right half, over 524,288 wide, then covers
    // the whole width of the view.
    canvas->setTransform({1, QPointF(-card.center().x(), 0)});
    (void)canvas->grab();
    // The x is a plain 400 because the card's own centre lies on the view's left edge; only the y
    // is taken from the card.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(400, int(canvas->cardRectInView(placeOfNode(*canvas, 1)).center().y())));
    EXPECT_EQ(*taps, QStringList{idOf(1).toString()});
}

}  // namespace
}  // namespace mindmap::canvas
