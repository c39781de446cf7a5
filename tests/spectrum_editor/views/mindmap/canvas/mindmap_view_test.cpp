// MindmapView over the node index: empty states, roots, order numbers and
// their toggle, and what a rebuild repaints.
#include "platform/state/state.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/highlights/show_node_index.h"
#include "spectrum_editor/views/mindmap/canvas/show_node_order_toggle.h"
#include "spectrum_editor/views/mindmap/canvas/view_test_support.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"
#include "support/qt_printers.h"

#include <QTest>

#include <gtest/gtest.h>

namespace mindmap::canvas {
namespace {

using namespace testing;
using protocol::models::ServerNodeKind;

// Drives a MindmapView through setConfig and reads the outcome from its canvas: places, lines,
// card rectangles and the region that the last layout marked for repainting. A test describes a
// tree by number, turns it into a config and has the fixture show a view of it; some then hand the
// same view a changed config to see what a rebuild does. The state container matters only where
// order numbers are switched, as the other tests show their views without one.
class MindmapViewTest : public ::testing::Test {
protected:
    std::shared_ptr<QStringList> taps = std::make_shared<QStringList>();
    platform::state::Container container;

    // The pointer returned is borrowed: the fixture owns the view. The config is in place before
    // the view is first sized and shown.
    MindmapView* show(MindmapViewConfig config, platform::state::Container* withContainer = nullptr) {
        auto* view = new MindmapView(withContainer);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->setConfig(std::move(config));
        view->resize(800, 600);
        view->show();
        views_.emplace_back(view);
        return view;
    }

private:
    // Declared after `container`, so the views are destroyed before the container that one of them
    // may be built on.
    std::vector<std::unique_ptr<MindmapView>> views_;
};

TEST_F(MindmapViewTest, WithoutRootsTheViewShowsItsEmptyStateOrTheOnboarding) {
    RecordTree tree;
    tree.problem(1).problem(2);
    tree.roots = {};  // strict: parentless nodes without a root order are no roots
    struct Row {
        MindmapType type;
        bool onboarding;
        bool showsOnboarding;
    };
    // The onboarding widget appears only when one is given and the map is being edited. The last
    // row gives one to a preview, which still shows the plain label.
    for (const Row row : {Row{MindmapType::edit, false, false}, Row{MindmapType::edit, true, true},
                          Row{MindmapType::preview, true, false}}) {
        auto config = tappingConfig(tree.index(), taps);
        config.type = row.type;
        auto* onboarding = row.onboarding ? new QWidget : nullptr;
        config.onboarding = onboarding;
        auto* view = show(config);
        ASSERT_TRUE(view->showsEmptyState());
        EXPECT_EQ(view->canvas(), nullptr);
        if (row.showsOnboarding) {
            EXPECT_EQ(view->emptyStateView(), onboarding);
        } else {
            auto* label = qobject_cast<platform::ui::Label*>(view->emptyStateView());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QStringLiteral("空题谱"));
        }
    }
}

TEST_F(MindmapViewTest, RootsNamingMissingNodesAreSkippedAndTheRestCloseUp) {
    RecordTree tree;
    tree.problem(1).problem(2).problem(3);
    tree.roots = {1, 99, 3};  // 99 names no node; 2 is parentless but not in the order
    auto* view = show(tappingConfig(tree.index(), taps));
    ASSERT_NE(view->canvas(), nullptr);
    const auto& layout = view->canvas()->mapLayout();
    ASSERT_EQ(layout.places().size(), 2u);
    // Positions count only the roots that remain: 3 stands at index 2 of the order, but with 99
    // skipped it takes position 1.
    EXPECT_EQ(layout.place(placeOfNode(*view->canvas(), 3)).position, 1);
}

TEST_F(MindmapViewTest, OrderNumbersFollowTheProviderAndTheToggleSwitchesIt) {
    RecordTree tree;
    tree.problem(1, {2, 3}).problem(2).problem(3);
    tree.roots = {1};
    auto* view = show(tappingConfig(tree.index(), taps), &container);
    EXPECT_TRUE(view->showsOrderNumbers());
    const auto& before = view->canvas()->mapLayout();
    ASSERT_GE(before.place(placeOfNode(*view->canvas(), 2)).orderNumber, 0);
    // Copied out as a number before the click, because the toggle makes the canvas lay the map out
    // again and `before` refers to the canvas's layout.
    const double withNumbers = before.cardRectOf(placeOfNode(*view->canvas(), 2)).left();

    ShowNodeOrderToggle toggle(container);
    toggle.show();
    EXPECT_TRUE(toggle.checkbox()->isChecked());
    EXPECT_EQ(toggle.checkbox()->text(), QStringLiteral("显示排序"));
    QTest::mouseClick(toggle.checkbox(), Qt::LeftButton);
    // The click has to reach the shared state and not just the checkbox, since the view follows
    // the provider.
    EXPECT_FALSE(container.read(editor::showNodeIndexProvider));
    EXPECT_FALSE(toggle.checkbox()->isChecked());
    // The map is laid out again without numbers: the cards move left.
    EXPECT_FALSE(view->showsOrderNumbers());
    const auto& after = view->canvas()->mapLayout();
    // -1 marks a place without an order number; with numbers shown the value is 0 or more, as
    // checked above.
    EXPECT_EQ(after.place(placeOfNode(*view->canvas(), 2)).orderNumber, -1);
    EXPECT_LT(after.cardRectOf(placeOfNode(*view->canvas(), 2)).left(), withNumbers);

    // Switched from elsewhere, the toggle follows.
    container.read(editor::showNodeIndexProvider.notifier())->toggle();
    EXPECT_TRUE(toggle.checkbox()->isChecked());
    EXPECT_TRUE(view->showsOrderNumbers());
}

TEST_F(MindmapViewTest, ARebuildWithEqualValuesRepaintsNothingAndAChangedLineOnlyItsBox) {
    RecordTree tree;
    tree.problem(1, {2, 3, 4}).problem(2).problem(3).problem(4);
    tree.roots = {1};
    auto config = tappingConfig(tree.index(), taps);
    auto* view = show(config);
    // Held across both rebuilds below, so the test relies on setConfig updating the canvas in
    // place and not replacing it.
    auto* canvas = view->canvas();
    view->setConfig(config);
    EXPECT_TRUE(canvas->lastLayoutDirtyRegion().isEmpty());

    // The line to node 3 turns dashed: its box is repainted, nothing else.
    config.lineSpecResolver = [](QWidget*, const editor::NodePtr&, const editor::NodePtr& child) {
        std::optional<StructureEdgeStyle> style;
        // Only the style is set, so colour and width stay as they were. For nodes 2 and 4 the
        // empty optional leaves the whole line unchanged.
        if (child->id() == idOf(3)) style = StructureEdgeStyle{std::nullopt, MindmapBranchLineStyle::dashed, std::nullopt};
        return style;
    };
    view->setConfig(config);
    const auto& layout = canvas->mapLayout();
    // The key names a parent and a child, and a pair can have several boxes when its nodes stand
    // in several places. Here each node stands once, so the first box is the only one.
    const auto& line = layout.box(layout.boxesWithKey(layout::branchLineKey(idOf(1).toString(), idOf(3).toString())).front());
    const QRect dirty = canvas->lastLayoutDirtyRegion().boundingRect();
    // The box is rounded outwards to whole pixels before the test, so a line that ends within a
    // pixel must have that pixel repainted too.
    EXPECT_TRUE(dirty.contains(line.rect().toAlignedRect()));
    // The bounding box may exceed the line's box by 6 pixels in each direction. Together with the
    // check above this holds the repaint to the line from both sides.
    EXPECT_LE(dirty.width(), line.size.width() + 6);
    EXPECT_LE(dirty.height(), line.size.height() + 6);
}

TEST_F(MindmapViewTest, ACardThatChangesItsLookRepaintsItsOwnRectangle) {
    RecordTree tree;
    tree.problem(1, {2, 3}).problem(2).problem(3);
    tree.roots = {1};
    auto config = tappingConfig(tree.index(), taps);
    auto* view = show(config);
    // Taken out as a copy because the new builder is assigned to the same field; calling
    // config.nodeBuilder from inside it would make it call itself.
    const auto builder = config.nodeBuilder;
    config.nodeBuilder = [builder](QWidget* context, const editor::NodePtr& node, const editor::NodePtr& parent) {
        auto card = builder(context, node, parent);
        card.selected = node->id() == idOf(2);
        return card;
    };
    view->setConfig(config);
    auto* canvas = view->canvas();
    const QRectF card = canvas->cardRectInView(placeOfNode(*canvas, 2));
    const QRect dirty = canvas->lastLayoutDirtyRegion().boundingRect();
    EXPECT_TRUE(dirty.contains(card.toAlignedRect()));
    // The 10 pixels leave room for the selection ring, which is drawn outside the card's
    // rectangle.
    EXPECT_LE(dirty.width(), card.width() + 10);
    // Selecting a node never moves the map: the ring lies outside the card.
    EXPECT_EQ(canvas->mapLayout().cardRectOf(placeOfNode(*canvas, 3)),
              canvas->takeSpareLayout().cardRectOf(placeOfNode(*canvas, 3)));
}

TEST_F(MindmapViewTest, LinesTakeTheResolverThenTheDiffThenTheConnectorColour) {
    RecordTree tree;
    tree.problem(1, {2, 3, 4}).problem(2).problem(3).problem(4);
    tree.roots = {1};
    auto config = tappingConfig(tree.index(), taps);
    // Each child tests one step of the precedence: 2 has a diff colour and a resolver colour, 3
    // has a diff colour and only a style from the resolver, and 4 has neither.
    config.diffStatuses[idOf(2)] = editor::NodeDiffStatus::addedBright;
    config.diffStatuses[idOf(3)] = editor::NodeDiffStatus::removedDark;
    config.lineSpecResolver = [](QWidget*, const editor::NodePtr&, const editor::NodePtr& child) {
        std::optional<StructureEdgeStyle> style;
        if (child->id() == idOf(2)) style = StructureEdgeStyle{paint::toArgb(QColor("#123456")), std::nullopt, 3.0};
        // Only a style: the diff colour and the width 2 stay.
        if (child->id() == idOf(3)) style = StructureEdgeStyle{std::nullopt, MindmapBranchLineStyle::dashed, std::nullopt};
        return style;
    };
    auto* view = show(config);
    const auto& layout = view->canvas()->mapLayout();
    // A place holds the index of the line that leads to it. The child must stand in the map, since
    // placeOfNode gives -1 otherwise and that is no valid place.
    const auto valuesTo = [&](int child) {
        const auto& place = layout.place(placeOfNode(*view->canvas(), child));
        return layout.lines()[std::size_t(place.line)].values;
    };
    // The resolver's colour beats the diff colour on the line only: the chip of the same node
    // still has its diff colour, as the last check shows.
    EXPECT_EQ(valuesTo(2).color, paint::toArgb(QColor("#123456")));
    EXPECT_EQ(valuesTo(2).width, 3.0);
    EXPECT_EQ(valuesTo(3).color, paint::toArgb(QColor("#B71C1C")));
    EXPECT_EQ(valuesTo(3).style, MindmapBranchLineStyle::dashed);
    EXPECT_EQ(valuesTo(3).width, 2.0);
    EXPECT_EQ(valuesTo(4).color, paint::toArgb(paint::mindmapConnectorColor(view->theme())));
    // The chips carry the diff colours too.
    EXPECT_EQ(layout.place(placeOfNode(*view->canvas(), 2)).chipColor, paint::toArgb(QColor("#43A047")));
}

TEST_F(MindmapViewTest, TheIndexAdapterKeepsDuplicatesSeveralParentsAndCycles) {
    RecordTree tree;
    // 2 listed twice under 1; 4 under both 2 and 3; 5 ↔ 6 a cycle under 3; 7 its own child.
    tree.problem(1, {2, 2, 3}).problem(2, {4}).problem(3, {4, 5, 7}).problem(4).problem(5, {6}).problem(6, {5})
        .problem(7, {7});
    tree.roots = {1};
    int builds = 0;
    auto config = tappingConfig(tree.index(), taps);
    const auto builder = config.nodeBuilder;
    config.nodeBuilder = [&builds, builder](QWidget* context, const editor::NodePtr& node, const editor::NodePtr& parent) {
        // Ends at 10, one call for each pair of node and parent: 1 as root, 2 and 3 under 1, 4
        // under 2 and under 3, 5 and 7 under 3, 6 under 5, 5 under 6, and 7 under itself.
        ++builds;
        return builder(context, node, parent);
    };
    auto* view = show(config);
    const auto& layout = view->canvas()->mapLayout();
    EXPECT_EQ(layout.placesOf(idOf(2).toString()).size(), 2);
    // Node 2 stands twice and brings a 4 each time; the third 4 stands under 3.
    EXPECT_EQ(layout.placesOf(idOf(4).toString()).size(), 3);
    // Each node once on its path: the cycle and the self-loop end in leaves.
    EXPECT_EQ(layout.placesOf(idOf(5).toString()).size(), 2);
    // Once under 3 and once more under itself, where the path stops. Node 5 likewise stands under
    // 3 and again under 6.
    EXPECT_EQ(layout.placesOf(idOf(7).toString()).size(), 2);
    // The last place is the inner one. Its flag tells a leaf that was cut to end a loop from a
    // node that has no children.
    EXPECT_TRUE(layout.place(layout.placesOf(idOf(7).toString()).back()).cut);
    // One card per node and parent, whatever the number of places.
    EXPECT_EQ(builds, 10);
}

}  // namespace
}  // namespace mindmap::canvas
