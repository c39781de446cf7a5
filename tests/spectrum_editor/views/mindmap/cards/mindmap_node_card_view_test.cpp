// The card and the node row as widgets: taps, secondary taps, display and
// disabled cards, the tooltip, and the row's natural width.
#include "content/toolbar/node_kind_chip.h"
#include "platform/async/clock.h"
#include "platform/ui/label.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/views/mindmap/cards/card_test_support.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card_view.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_row.h"
#include "support/qt_printers.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace mindmap::cards {
namespace {

using namespace testing;
using namespace std::chrono_literals;

// Puts cards and node rows into a real window, clicks them or asks for their tooltips, and
// compares the outcome with what the card's fields call for. The recording callbacks write into
// counters on the test's own stack by reference, so these must outlive the clicks. The fixture
// owns the window and, through it, the widgets, and runs them under a virtual clock.
struct Recorded {
    int taps = 0;
    int menus = 0;
    QPointF menuAt;
};

MindmapNodeCard recordingCard(Recorded& recorded, bool tap, bool menu) {
    auto card = cardOf(makeNode(QStringLiteral("节点")));
    // Without the flag the callback stays unset, which is how a card says that it does not take
    // this kind of tap.
    if (tap) card.onTap = [&recorded](const editor::NodePtr&) { ++recorded.taps; };
    if (menu) {
        card.onContextMenu = [&recorded](const CardTapDetails& details, const editor::NodePtr&) {
            ++recorded.menus;
            recorded.menuAt = details.globalPosition;
        };
    }
    return card;
}

class MindmapCardView : public ::testing::Test {
protected:
    platform::async::VirtualClock clock;
    // Members are destroyed in reverse order: the window and its widgets go first, while the
    // override still stands, and the clock it refers to goes last.
    platform::async::ClockOverride useClock{clock};
    QWidget window;

    MindmapNodeCardView* show(MindmapNodeCard card) {
        auto* view = new MindmapNodeCardView(std::move(card), &window);
        view->resize(view->sizeHint());
        window.resize(400, 200);
        // Away from the window's origin, so a position reported in the card's own coordinates
        // cannot pass for one in the window's.
        view->move(50, 80);
        window.show();
        return view;
    }
};

TEST_F(MindmapCardView, ATapAndASecondaryTapReachTheirCallbacksWithTheGlobalPosition) {
    Recorded recorded;
    auto* view = show(recordingCard(recorded, true, true));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(recorded.taps, 1);
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(12, 9));
    EXPECT_EQ(recorded.menus, 1);
    EXPECT_EQ(recorded.menuAt, QPointF(view->mapToGlobal(QPoint(12, 9))));
}

TEST_F(MindmapCardView, DisplayAndDisabledCardsDoNothing) {
    Recorded recorded;
    auto display = recordingCard(recorded, true, true);
    // Both callbacks are set here, so it is the mode alone that must keep them from being called.
    display.mode = NodeInteractionMode::display;
    auto* shown = show(display);
    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(shown, Qt::RightButton, {}, QPoint(10, 10));
    auto disabled = recordingCard(recorded, false, false);
    disabled.mode = NodeInteractionMode::action;
    QTest::mouseClick(show(disabled), Qt::LeftButton, {}, QPoint(10, 10));
    // Only a secondary tap: the left button does nothing.
    auto menuOnly = recordingCard(recorded, false, true);
    QTest::mouseClick(show(menuOnly), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(recorded.taps, 0);
    EXPECT_EQ(recorded.menus, 0);
}

TEST_F(MindmapCardView, ADisplayCardPassesItsPressesToWhatHoldsIt) {
    struct Holder : QWidget {
        using QWidget::QWidget;
        int presses = 0;
        // Qt passes a mouse press on to the parent when a widget ignores it, so one press counted
        // here means that the card left it alone.
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    };
    auto* holder = new Holder(&window);
    holder->resize(300, 100);
    auto card = cardOf(makeNode(QStringLiteral("节点")));
    auto* view = new MindmapNodeCardView(card, holder);
    view->resize(view->sizeHint());
    window.show();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(holder->presses, 1);
}

TEST_F(MindmapCardView, TheTooltipShowsItsLinesAsPlainTextAboveTheCard) {
    Recorded recorded;
    auto card = recordingCard(recorded, false, true);
    card.tooltip = QStringLiteral("<b>x</b>");
    card.syncState = NodeSyncVisualState::savedNotSynced;
    auto* view = show(card);
    // One line for each field set above, in this order: the card's own text, the sync state, and
    // the hint that a right click offers more. The tags stay in the text as they are.
    EXPECT_EQ(view->tooltipText(), QStringLiteral("<b>x</b>\n已保存，尚未同步\n右键可查看更多操作"));
    view->tooltip()->controller()->show();
    ASSERT_TRUE(view->tooltip()->isVisible());
    const auto* label = view->tooltip()->bubble()->findChild<platform::ui::Label*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), view->tooltipText());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The tip's bottom centre stands 4 above the card's top centre.
    const QRect bubble = view->tooltip()->bubble()->geometry();
    // geometry() is relative to the bubble's parent, so the card's top centre is mapped into the
    // same coordinates before the two are compared.
    const QPoint top = view->mapTo(view->tooltip()->bubble()->parentWidget(), QPoint(view->width() / 2, 0));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach its lower edge.
    // With the card's top at 80, bottom() must be 75: 75 + 1 + 4 = 80.
    EXPECT_EQ(bubble.bottom() + 1 + 4, top.y());
    // Centred, to the rounding of whole pixels.
    EXPECT_LE(std::abs(bubble.center().x() - top.x()), 2);
}

TEST_F(MindmapCardView, ACardWithoutTooltipLinesShowsNoBubble) {
    auto* view = show(cardOf(makeNode(QStringLiteral("节点"))));
    EXPECT_TRUE(view->tooltipText().isEmpty());
    // Even when asked to show, the tooltip stays hidden, since it has no text.
    view->tooltip()->controller()->show();
    EXPECT_FALSE(view->tooltip()->isVisible());
}

TEST_F(MindmapCardView, TheRowIsTheChipTheGapAndTheCardAtItsNaturalWidth) {
    MindmapNodeRowInputs inputs;
    inputs.node = makeNode(QStringLiteral("受力分析精讲"), protocol::models::ServerNodeKind::section);
    inputs.fillWidth = true;
    auto* row = new MindmapNodeRow(inputs, &window);
    row->resize(500, 40);
    window.show();
    // The natural width is the same sum although the row is 500 wide and filling: it follows from
    // the contents and not from the current size.
    EXPECT_EQ(row->naturalWidth(), content::toolbar::kKindChipSize + kNodeRowSpacing + row->cardView()->naturalWidth());
    // Filling, the card takes the row less the chip and the gap.
    EXPECT_EQ(row->cardView()->geometry().left(), 14);
    // The chip and the gap take 14 together, which leaves 486 for the card.
    EXPECT_EQ(row->cardView()->width(), 500 - 14);
    EXPECT_EQ(row->findChild<content::toolbar::NodeKindChip*>()->kind(), protocol::models::ServerNodeKind::section);
    // Not filling: the card keeps its own width, rounded up to whole pixels
    // so that its title is never cut short.
    inputs.fillWidth = false;
    auto* narrow = new MindmapNodeRow(inputs, &window);
    narrow->resize(500, 40);
    // Needed because the window is already visible: a child added to a visible parent starts
    // hidden.
    narrow->show();
    // A natural width of 83.2, say, gives a card 84 wide; rounding down would leave the title 0.2
    // short.
    EXPECT_EQ(narrow->cardView()->width(), int(std::ceil(narrow->cardView()->naturalWidth())));
}

}  // namespace
}  // namespace mindmap::cards
