// Pointers on the canvas: taps and secondary taps, display and disabled
// cards, the tooltip, wheel and pinch zoom between the floor and 1.0,
// touchpad and drag panning, pan and zoom across rebuilds, and the overlay.
#include "app/pointer/pointer_kind.h"
#include "platform/async/clock.h"
#include "platform/async/frame_scheduler.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/views/mindmap/canvas/view_test_support.h"
#include "spectrum_editor/views/mindmap/fixtures/fixture_spectrum.h"
#include "support/qt_printers.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace mindmap::canvas {
namespace {

using namespace std::chrono_literals;

// Shows a MindmapView of the fixture spectrum and sends it synthetic input. Cards are found by
// part of their title, and what the cards report is collected in taps. Call show() before
// placeOf() or centreOf(), since both read the layout of the view's canvas.
class MindmapCanvasPointers : public ::testing::Test {
protected:
    platform::async::VirtualClock clock;
    // Declared after the clock it refers to, so it is destroyed before it. Tooltip delays then run
    // on advance() and need no real waiting.
    platform::async::ClockOverride useClock{clock};
    testing::FixtureSpectrum fixture = testing::loadFixtureSpectrum();
    std::shared_ptr<testing::FixtureTaps> taps = std::make_shared<testing::FixtureTaps>();
    // Last member, so it is destroyed first, while the clock, the fixture and taps still exist.
    std::unique_ptr<MindmapView> view;

    // A config without an index is replaced by the fixture's. Each call builds a new view and
    // destroys the one before, so a canvas pointer from an earlier call no longer holds.
    MindmapCanvas* show(QSize size = QSize(1000, 700), MindmapViewConfig config = {}) {
        view = std::make_unique<MindmapView>();
        view->setConfig(config.index ? std::move(config) : testing::fixtureConfig(fixture, taps));
        view->resize(size);
        view->show();
        return view->canvas();
    }

    // Takes the first node whose title contains the text, and the first of that node's places in
    // the layout. The result is -1 when no title matches, so pick a part that only the wanted card
    // has.
    int placeOf(const QString& titlePart) const {
        const auto& layout = view->canvas()->mapLayout();
        for (const auto& node : fixture.nodes) {
            if (node->title().contains(titlePart)) return layout.placesOf(node->id().toString()).front();
        }
        return -1;
    }
    // Same search order as placeOf(), so one title part gives the same node in both.
    QString idOf(const QString& titlePart) const {
        for (const auto& node : fixture.nodes) {
            if (node->title().contains(titlePart)) return node->id().toString();
        }
        return {};
    }
    // Depends on the current pan and zoom: ask again after the transform changes.
    QPoint centreOf(int place) const { return view->canvas()->cardRectInView(place).center().toPoint(); }
};

TEST_F(MindmapCanvasPointers, ATapAndASecondaryTapReachTheCardWithTheGlobalPosition) {
    auto* canvas = show();
    const QPoint at = centreOf(placeOf(QStringLiteral("匀速直线运动")));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    EXPECT_EQ(taps->taps, QStringList{idOf(QStringLiteral("匀速直线运动"))});
    // Off the centre by (3, 1), so that a menu position taken from the card's centre instead of
    // the pointer would fail.
    QTest::mouseClick(canvas, Qt::RightButton, {}, at + QPoint(3, 1));
    ASSERT_EQ(taps->contextMenus.size(), 1);
    EXPECT_EQ(taps->contextMenuPositions.front(), QPointF(canvas->mapToGlobal(at + QPoint(3, 1))));
}

TEST_F(MindmapCanvasPointers, DisplayAndDisabledCardsAndLinesTakeNoTaps) {
    auto* canvas = show();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centreOf(placeOf(QStringLiteral("弹簧连接体"))));  // display
    QTest::mouseClick(canvas, Qt::RightButton, {}, centreOf(placeOf(QStringLiteral("弹簧连接体"))));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centreOf(placeOf(QStringLiteral("临界问题"))));  // disabled
    // The middle of the branch line to the first child.
    const auto& layout = canvas->mapLayout();
    const auto& place = layout.place(placeOf(QStringLiteral("匀速直线运动")));
    // A place holds the index of its line, and the line the index of its box. The rectangle is in
    // map coordinates and is clicked below as a view point, which fits only while the canvas is
    // neither panned nor zoomed.
    const QRectF line = layout.box(layout.lines()[std::size_t(place.line)].box).rect();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, line.center().toPoint());
    // Checked once after all four clicks, so a failure here does not tell which of them got
    // through.
    EXPECT_TRUE(taps->taps.isEmpty());
    EXPECT_TRUE(taps->contextMenus.isEmpty());
}

TEST_F(MindmapCanvasPointers, HoveringShowsTheTooltipAboveTheCardAfterTheDelay) {
    auto* canvas = show();
    const int place = placeOf(QStringLiteral("1.1 牛顿定律"));
    QTest::mouseMove(canvas, centreOf(place));
    // The hovered place changes at once; only the bubble waits for the clock.
    EXPECT_EQ(canvas->hoveredPlace(), place);
    EXPECT_FALSE(canvas->tooltip()->isVisible());
    clock.advance(500ms);
    ASSERT_TRUE(canvas->tooltip()->isVisible());
    EXPECT_EQ(canvas->tooltipText(), QStringLiteral("已保存，尚未同步\n右键可查看更多操作"));
    const QRect bubble = canvas->tooltip()->bubble()->geometry();
    const QRectF card = canvas->cardRectInView(place);
    // Brings the card's corner into the coordinates of the bubble's parent. QRect::bottom() is top
    // + height - 1, hence the + 1 below: a bubble with top 60 and height 30 has bottom() 89, ends
    // at 90, and belongs to a card whose top is at 94.
    const QPoint cardTop = canvas->mapTo(canvas->tooltip()->bubble()->parentWidget(), card.topLeft().toPoint());
    // 4 above, to the rounding of the card's top to whole pixels.
    EXPECT_LE(std::abs(bubble.bottom() + 1 + 4 - cardTop.y()), 1);
    // Leaving hides it; a press hides it too.
    QTest::mouseMove(canvas, QPoint(2, canvas->height() - 2));
    EXPECT_FALSE(canvas->tooltip()->isVisible());
}

TEST_F(MindmapCanvasPointers, ALongPressShowsTheTooltipUntilAMomentAfterItEnds) {
    auto* canvas = show();
    const int place = placeOf(QStringLiteral("匀速直线运动"));
    QTest::mousePress(canvas, Qt::LeftButton, {}, centreOf(place));
    clock.advance(500ms);
    ASSERT_TRUE(canvas->tooltip()->isVisible());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, centreOf(place));
    // The bubble is still there 1400 ms after the release and gone at 1500 ms.
    clock.advance(1400ms);
    EXPECT_TRUE(canvas->tooltip()->isVisible());
    clock.advance(100ms);
    EXPECT_FALSE(canvas->tooltip()->isVisible());
}

TEST_F(MindmapCanvasPointers, TheWarningIconShowsTheWarningsAndADisplayCardStillShowsItsTooltip) {
    auto* canvas = show(QSize(1400, 1500));
    const int place = placeOf(QStringLiteral("受力分析精讲"));
    const auto& prepared = *canvas->cardOf(place)->prepared;
    const auto warning = std::find_if(prepared.geometry.indicators.begin(), prepared.geometry.indicators.end(),
                                      [](const auto& slot) { return slot.kind == cards::IndicatorKind::warnings; });
    ASSERT_NE(warning, prepared.geometry.indicators.end());
    // Indicator rectangles are relative to the card's top left corner. Adding them unscaled is
    // right at scale 1 only.
    const QPointF at = canvas->cardRectInView(place).topLeft() + warning->rect.center();
    QTest::mouseMove(canvas, at.toPoint());
    clock.advance(500ms);
    EXPECT_EQ(canvas->tooltipText(), QStringLiteral("题目 1：缺少参考答案\n题目 2：解题步骤为空"));

    const int display = placeOf(QStringLiteral("<b>"));
    QTest::mouseMove(canvas, centreOf(display));
    clock.advance(500ms);
    ASSERT_TRUE(canvas->tooltip()->isVisible());
    // Markup from other users shows as it is.
    EXPECT_EQ(canvas->tooltipText().split('\n').front(), QStringLiteral("<b>不是粗体</b> <img src=x>"));
}

TEST_F(MindmapCanvasPointers, TheWheelZoomsAboutThePointerBetweenTheFloorAndOne) {
    auto* canvas = show(QSize(600, 400));
    // In the middle of the map, so that the edges do not hold the zoom back.
    canvas->setTransform({1, QPointF(-300, -500)});
    const QPointF pointer(300, 200);
    // Notes the map point under the pointer before zooming. If the zoom is anchored there,
    // toView() brings the same point back to x = 300 afterwards.
    const QPointF under = canvas->transform().toMap(pointer);
    testing::sendWheel(canvas, pointer, -120);
    EXPECT_LT(canvas->transform().scale, 1.0);
    EXPECT_NEAR(canvas->transform().toView(under).x(), pointer.x(), 1e-6);
    for (int i = 0; i < 100; ++i) testing::sendWheel(canvas, pointer, -120);
    // A hundred steps out stop at the floor, and the map still answers.
    EXPECT_EQ(canvas->transform().scale, canvas->minimumScale());
    EXPECT_GT(canvas->minimumScale(), 0.01);
    const int place = placeOf(QStringLiteral("匀速直线运动"));
    // Read again at the smallest scale, because the card has moved and shrunk since the start.
    const QPointF centre = canvas->cardRectInView(place).center();
    EXPECT_EQ(canvas->placeAt(centre), place);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(taps->taps.size(), 1);
    for (int i = 0; i < 100; ++i) testing::sendWheel(canvas, pointer, 120);
    // Exact equality: the steps in must stop on 1.0 itself, not just near it or above it.
    EXPECT_EQ(canvas->transform().scale, 1.0);
}

TEST_F(MindmapCanvasPointers, APinchZoomsAboutItsCentreAndATouchpadPans) {
    auto* canvas = show(QSize(600, 400));
    canvas->setTransform({1, QPointF(-300, -500)});
    const QPointF centre(200, 150);
    const QPointF under = canvas->transform().toMap(centre);
    // The gesture's value is a change in scale, applied as 1 + value: -0.5 turns scale 1 into 0.5.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, centre,
                              centre, canvas->mapToGlobal(centre), -0.5, QPointF(), 0);
    QApplication::sendEvent(canvas, &pinch);
    EXPECT_DOUBLE_EQ(canvas->transform().scale, 0.5);
    EXPECT_NEAR(canvas->transform().toView(under).y(), centre.y(), 1e-6);

    const auto before = canvas->transform();
    // No wheel angle but a pixel delta with a scroll phase, as a touchpad sends. It must move the
    // map by exactly that delta and leave the scale alone.
    testing::sendWheel(canvas, centre, 0, Qt::ScrollUpdate, QPoint(-30, -20));
    EXPECT_EQ(canvas->transform().scale, before.scale);
    EXPECT_EQ(canvas->transform().translation, before.translation + QPointF(-30, -20));
}

TEST_F(MindmapCanvasPointers, ADragPansTheMapAndCancelsTheTap) {
    auto* canvas = show(QSize(500, 300));
    const QPoint start = centreOf(placeOf(QStringLiteral("匀速直线运动")));
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    // A short first move, then a long one. The final translation is the full (-40, -30) from the
    // press, so the distance covered before the drag was recognised is not lost.
    QTest::mouseMove(canvas, start + QPoint(-5, 0));
    QTest::mouseMove(canvas, start + QPoint(-40, -30));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(-40, -30));
    EXPECT_TRUE(taps->taps.isEmpty());
    EXPECT_EQ(canvas->transform().translation, QPointF(-40, -30));
    // Panning stops at the map's edge grown by the margin.
    canvas->panBy(QPointF(1e6, 1e6));
    // The margin in force here is 16 at scale 1; the overlay test sets 200 instead.
    EXPECT_EQ(canvas->transform().translation, QPointF(16, 16));
}

TEST_F(MindmapCanvasPointers, PanAndZoomSurviveARebuild) {
    auto* canvas = show(QSize(500, 300));
    canvas->setTransform({0.5, QPointF(-60, -50)});
    const auto kept = canvas->transform();
    view->setConfig(testing::fixtureConfig(fixture, taps));
    // The same canvas object stays across setConfig(), so pointers to it remain usable.
    EXPECT_EQ(view->canvas(), canvas);
    EXPECT_EQ(canvas->transform(), kept);
}

// An overlay that records what reaches it and where it was painted.
struct RecordingOverlay final : MindmapOverlayLayer {
    // Neither pointer is owned. They lead to the test's locals, because the overlay itself is
    // handed over to the view. Events pile up, while painted keeps only the last transform.
    std::vector<OverlayPointerEvent>* events;
    QTransform* painted;
    RecordingOverlay(std::vector<OverlayPointerEvent>* e, QTransform* p) : events(e), painted(p) {}
    void paint(QPainter& painter, const QRectF& canvas) override {
        *painted = painter.worldTransform();
        painter.fillRect(QRectF(canvas.topLeft(), QSizeF(20, 20)), QColor(255, 0, 0, 128));
    }
    void pointerEvent(const OverlayPointerEvent& event) override { events->push_back(event); }
};

// The steps build on each other: the transform set for the paint check is the starting point of
// the mouse stroke and of the finger's pan, so changing it changes the numbers further down.
TEST_F(MindmapCanvasPointers, TheOverlayFollowsPanAndZoomTakesAMouseAndLetsATouchThrough) {
    std::vector<OverlayPointerEvent> events;
    QTransform painted;
    auto config = testing::fixtureConfig(fixture, taps);
    config.canvasMargin = 200;
    config.overlayPenGate = true;
    config.overlayBuilder = [&](QWidget*) { return std::make_unique<RecordingOverlay>(&events, &painted); };
    auto* canvas = show(QSize(700, 500), config);
    ASSERT_NE(view->viewport(), nullptr);
    // Laid only once the first frame has given the canvas a size.
    EXPECT_FALSE(view->viewport()->overlayShown());
    // Post-frame callbacks are run by hand here; before this call the overlay is not laid.
    platform::async::runPostFrameCallbacks();
    ASSERT_TRUE(view->viewport()->overlayShown());
    const QSizeF map = canvas->mapLayout().size();
    // The margin of 200 counts on both sides, which adds 400 to the width and to the height.
    EXPECT_EQ(canvas->overlaySize(), QSizeF(map.width() + 400, map.height() + 400));

    canvas->setTransform({0.5, QPointF(-30, -40)});
    (void)canvas->grab();
    // grab() paints before it returns, so the overlay has recorded the current transform: scale
    // 0.5 on both axes, then the translation.
    EXPECT_EQ(painted, QTransform(0.5, 0, 0, 0.5, -30, -40));

    // A mouse draws: the overlay gets the stroke in canvas coordinates.
    const QPoint at(100, 100);
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas, at + QPoint(20, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(20, 0));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.front().phase, OverlayPointerEvent::Phase::down);
    // With scale 0.5 and translation (-30, -40), the view point (100, 100) is the map point ((100
    // + 30) / 0.5, (100 + 40) / 0.5) = (260, 280).
    EXPECT_EQ(events.front().position, canvas->transform().toMap(QPointF(at)));
    // The stroke went to the overlay alone: the map did not pan along with it.
    EXPECT_EQ(canvas->transform(), (layout::ViewTransform{0.5, QPointF(-30, -40)}));

    // A finger is refused by the gate and pans the map below.
    events.clear();
    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    // Each touchEvent() sequence is sent when its temporary is destroyed at the end of the
    // statement, so press, move and release arrive as three events.
    QTest::touchEvent(canvas, screen.get()).press(0, at);
    QTest::touchEvent(canvas, screen.get()).move(0, at + QPoint(-30, -20));
    QTest::touchEvent(canvas, screen.get()).release(0, at + QPoint(-30, -20));
    EXPECT_TRUE(events.empty());
    // The finger's move is added in view pixels, not divided by the scale: (-30, -40) + (-30, -20)
    // = (-60, -60).
    EXPECT_EQ(canvas->transform().translation, QPointF(-60, -60));

    // The gate asks the shell's pointer state: a press the application
    // dispatches as a touch is refused whatever event reaches the canvas.
    app::pointer::trackPointerKinds({{app::pointer::PointerChange::down, app::pointer::PointerDeviceKind::touch, 7}},
                                    [&](const app::pointer::PointerBatch&) { QTest::mousePress(canvas, Qt::LeftButton, {}, at); });
    // The up names the same touch as the down, 7, and the release is sent inside the callback just
    // as the press was.
    app::pointer::trackPointerKinds({{app::pointer::PointerChange::up, app::pointer::PointerDeviceKind::touch, 7}},
                                    [&](const app::pointer::PointerBatch&) { QTest::mouseRelease(canvas, Qt::LeftButton, {}, at); });
    EXPECT_TRUE(events.empty());
    // A trackpad's finger nobody remembered takes overlayTrackpadDraws, off here.
    const std::unique_ptr<QPointingDevice> trackpad(QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad));
    QTest::touchEvent(canvas, trackpad.get()).press(0, at);
    QTest::touchEvent(canvas, trackpad.get()).release(0, at);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace mindmap::canvas
