/*
 * Sends Qt mouse, tablet and touch events to a content widget lying under a blackboard layer, and
 * checks which turn into ink and which get through. The layer's configuration decides this; ink is
 * read from the controller and passed presses from a counter in the content. Later tests look at
 * painting: how often the layer's raster is rebuilt, and whether a patched raster matches a fresh
 * one. Fades follow the virtual clock, while work the layer defers needs the real event loop.
 */
#include "learning/blackboard/blackboard_controller.h"
#include "learning/blackboard/blackboard_layer.h"
#include "platform/async/clock.h"
#include "support/render_output.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QTouchEvent>

#include <gtest/gtest.h>

namespace learning {
namespace {

using Layer = BlackboardLayerKind;
using namespace std::chrono_literals;

// Content beneath the board that counts the presses reaching it.
class Content final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    // Only mouse presses are counted. A tablet event that gets here is left unaccepted.
    void tabletEvent(QTabletEvent* event) override { event->ignore(); }
};

struct LayerTest : ::testing::Test {
    platform::async::VirtualClock clock;
    BlackboardController controller{&clock};
    // Declared after the controller, so it is destroyed first, while the controller that the layer
    // draws into still exists. As the Qt parent it also deletes the content.
    QWidget host;
    Content* content = new Content;
    BlackboardLayer* layer = nullptr;

    LayerTest() {
        host.resize(400, 300);
        content->setParent(&host);
        content->setGeometry(0, 0, 400, 300);
        layer = new BlackboardLayer(controller, content, &host);
        // The layer covers exactly the content's rectangle, so a position sent to the content is
        // the same position on the layer.
        layer->setGeometry(0, 0, 400, 300);
        layer->setConfig(drawingConfig(Layer::outer));
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // The starting point for the tests: drawing is on for the given layer, with no areas or offset
    // set. Tests change a copy and pass it to setConfig, which can be called again at any stage.
    static BlackboardLayerConfig drawingConfig(Layer kind) {
        BlackboardLayerConfig config;
        config.layer = kind;
        config.inputEnabled = true;
        config.profile = BlackboardPointerProfile::desktopDrawing;
        return config;
    }

    // Presses, moves in even steps and releases. The press gives one point and each step one more,
    // so a full drag leaves steps + 1 points, 6 by default; the release adds none.
    void drag(QPoint from, QPoint to, int steps = 5) {
        QTest::mousePress(content, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            const auto at = from + (to - from) * i / steps;
            // A move changes no button, so that argument is NoButton, while the set of held
            // buttons still has the left one. This is how Qt describes a drag.
            QMouseEvent move(QEvent::MouseMove, at, content->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(content, &move);
        }
        QTest::mouseRelease(content, Qt::LeftButton, {}, to);
    }

    void tablet(QEvent::Type type, const QPointingDevice& device, QPointF at, double pressure) {
        QTabletEvent event(type, &device, at, content->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                           type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton,
                           type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(content, &event);
    }
};

TEST_F(LayerTest, theMouseDrawsOnTheBoardAndNothingReachesTheContent) {
    drag({20, 20}, {200, 120});
    const auto& strokes = controller.strokesOf(Layer::outer);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes.front().size(), 6u);
    // A mouse reports no pressure the board uses.
    EXPECT_DOUBLE_EQ(strokes.front().points()[3].pressure, 0.5);
    EXPECT_EQ(content->presses, 0);
    EXPECT_FALSE(controller.drawingLayer());
}

TEST_F(LayerTest, passThroughAreasAndAnInactiveBoardLeaveThePointerToTheContent) {
    auto config = drawingConfig(Layer::outer);
    config.passThroughRect = QRectF(0, 200, 400, 100);
    config.extraPassThroughRects = {QRectF(300, 0, 100, 100)};
    config.paintOffset = QPointF(0, 50);
    layer->setConfig(config);
    // This click lies in the rectangle below y = 200 and the next in the extra area from x = 300,
    // so both count as content presses.
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(50, 250));
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(350, 50));
    EXPECT_EQ(content->presses, 2);

    // A stroke that moves into an extra area goes on; one that moves into the
    // pass-through rectangle ends there.
    drag({250, 50}, {350, 50});
    ASSERT_EQ(controller.strokesOf(Layer::outer).size(), 1u);
    // Steps of 20 from x = 250 enter the extra area at 310, and all six points are still recorded.
    EXPECT_EQ(controller.strokesOf(Layer::outer).front().size(), 6u);
    // Outer ink lives in the coordinates of the scrolled body.
    EXPECT_EQ(controller.strokesOf(Layer::outer).front().points()[0].position, QPointF(250, 100));
    drag({100, 100}, {100, 260}, 4);
    // Steps of 40 give y = 100, 140, 180, 220 and 260. The move to 220 is inside the pass-through
    // rectangle and ends the stroke, so three points remain.
    EXPECT_EQ(controller.strokesOf(Layer::outer).back().size(), 3u);
    EXPECT_FALSE(controller.activeStrokeLayer());

    config.inputEnabled = false;
    layer->setConfig(config);
    // This spot is in neither pass-through area. It reaches the content only because input is
    // switched off.
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(content->presses, 3);
}

TEST_F(LayerTest, aStylusDrawsWithItsPressureAndItsEraserEndRubsOutWithTheToolRestoredAfter) {
    const QPointingDevice pen(QStringLiteral("test pen"), 41, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    tablet(QEvent::TabletPress, pen, {50, 50}, 0.2);
    tablet(QEvent::TabletMove, pen, {80, 50}, 0.9);
    // Its zero pressure must not show up in the ink: the stroke keeps just the press and the move.
    tablet(QEvent::TabletRelease, pen, {80, 50}, 0.0);
    ASSERT_EQ(controller.strokesOf(Layer::outer).size(), 1u);
    EXPECT_DOUBLE_EQ(controller.strokesOf(Layer::outer).front().points()[0].pressure, 0.2);
    EXPECT_DOUBLE_EQ(controller.strokesOf(Layer::outer).front().points()[1].pressure, 0.9);
    EXPECT_EQ(content->presses, 0);

    const QPointingDevice eraser(QStringLiteral("test eraser"), 42, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Eraser,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    controller.setTool(BlackboardTool::laser);
    // The eraser end switches to the temporary eraser and rubs out at once. The ink's points are
    // 30 apart, more than the radius of 14, so this press takes the one at x = 50 and the move
    // below the one at x = 80.
    tablet(QEvent::TabletPress, eraser, {50, 50}, 0.5);
    EXPECT_EQ(controller.tool(), BlackboardTool::eraser);
    // The pen chosen meanwhile comes after the eraser end lifts.
    controller.setTool(BlackboardTool::pen);
    tablet(QEvent::TabletMove, eraser, {80, 50}, 0.5);
    tablet(QEvent::TabletRelease, eraser, {80, 50}, 0.0);
    EXPECT_TRUE(controller.strokesOf(Layer::outer).empty());
    EXPECT_EQ(controller.tool(), BlackboardTool::pen);
}

TEST_F(LayerTest, aSecondPointerDrawsNothingAndTouchIsTakenWithoutInk) {
    const QPointingDevice pen(QStringLiteral("second pen"), 43, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(10, 10));
    tablet(QEvent::TabletPress, pen, {100, 100}, 0.5);
    tablet(QEvent::TabletRelease, pen, {100, 100}, 0.0);
    // The mouse owns the stroke in progress. The pen's press must not start another, and its
    // release must not end the mouse's.
    EXPECT_EQ(controller.activeStrokeLayer(), Layer::outer);
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(controller.strokesOf(Layer::outer).size(), 1u);

    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    // The temporary touch sequence sends its event when it is destroyed at the end of the
    // statement, so the press goes out before the release below.
    QTest::touchEvent(content, screen.get()).press(0, QPoint(200, 200));
    QTest::touchEvent(content, screen.get()).release(0, QPoint(200, 200));
    EXPECT_EQ(controller.strokesOf(Layer::outer).size(), 1u);
}

TEST_F(LayerTest, anInnerLayerKeepsToItsRegionAndWithoutOneTakesNothing) {
    auto config = drawingConfig(Layer::inner);
    config.region = QRectF(0, 0, 200, 200);
    config.requireRegion = true;
    layer->setConfig(config);
    // Setting the configuration also publishes the region in the pointer state, which is shared
    // outside the layer; an empty region further down withdraws it.
    ASSERT_TRUE(app::pointer::pointerState().innerBoardRegion);
    EXPECT_EQ(app::pointer::pointerState().innerBoardRegion->right, 200);
    // Leaving the region ends the stroke at the last point inside; coming
    // back adds nothing.
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(100, 100));
    for (const QPoint at : {QPoint(150, 100), QPoint(250, 100), QPoint(150, 120)}) {
        QMouseEvent move(QEvent::MouseMove, at, content->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(content, &move);
    }
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(150, 120));
    ASSERT_EQ(controller.strokesOf(Layer::inner).size(), 1u);
    // The press at x = 100 and the move to 150 are inside. The move to 250 ends the stroke, so the
    // return to (150, 120) is not a third point.
    EXPECT_EQ(controller.strokesOf(Layer::inner).front().size(), 2u);
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(content->presses, 1);

    // A region is required here, so an empty one means no input at all rather than the whole
    // widget. The click at (50, 50), inside the former region, now goes to the content.
    config.region = QRectF(0, 0, 0, 0);
    layer->setConfig(config);
    EXPECT_FALSE(layer->hasInputSlot());
    EXPECT_FALSE(app::pointer::pointerState().innerBoardRegion);
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(content->presses, 2);
}

TEST_F(LayerTest, leavingDrawingModeMidStrokeEndsItAfterTheFrame) {
    controller.setTool(BlackboardTool::laser);
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(10, 10));
    auto config = drawingConfig(Layer::outer);
    config.inputEnabled = false;
    layer->setConfig(config);
    // Setting the configuration does not end the stroke on the spot.
    EXPECT_EQ(controller.activeStrokeLayer(), Layer::outer);
    // The deferred end runs from the real event loop, which the virtual clock does not drive.
    QTest::qWait(20);
    EXPECT_FALSE(controller.activeStrokeLayer());
    // The deferred end is a full one: it starts the laser's fade, and advancing the clock then
    // removes the ink.
    EXPECT_EQ(controller.pendingFadeCount(), 1u);
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(10, 10));
    clock.advance(2s);
    EXPECT_TRUE(controller.strokesOf(Layer::outer).empty());
}

TEST_F(LayerTest, theFinishedInkRasterGrowsStrokeByStrokeIsPatchedOnUndoAndRemadeForANewOffset) {
    // Builds up finished ink and paints after each stroke, so that the raster exists before the
    // baseline is taken. The checks below compare against that baseline rather than an absolute
    // count.
    for (int i = 0; i < 4; ++i) {
        drag({20, 20 + i * 30}, {300, 20 + i * 30});
        layer->repaint();
    }
    const auto rebuilds = layer->layerPainter().rasterRebuilds();
    drag({20, 200}, {300, 200});
    // repaint() paints before it returns, unlike update(), so the counter can be read on the next
    // line.
    layer->repaint();
    EXPECT_EQ(layer->layerPainter().rasterRebuilds(), rebuilds);
    // Undo redraws only where the stroke was, and the stroke is gone there.
    controller.removeLastStroke(Layer::outer);
    layer->repaint();
    EXPECT_EQ(layer->layerPainter().rasterRebuilds(), rebuilds);
    const auto picture = layer->grab().toImage();
    // The undone stroke ran from x = 20 to 300 at y = 200, so (160, 200) is its middle. The pixel
    // at y = 20 belongs to the first stroke and guards against a patch that wipes too much.
    EXPECT_EQ(qAlpha(picture.pixel(160, 200)), 0);
    EXPECT_GT(qAlpha(picture.pixel(160, 20)), 0);
    auto config = drawingConfig(Layer::outer);
    config.paintOffset = QPointF(0, 10);
    layer->setConfig(config);
    layer->repaint();
    EXPECT_EQ(layer->layerPainter().rasterRebuilds(), rebuilds + 1);
}

// Pen and laser strokes at several widths and pressures, on a light and a
// dark page, for people to look at.
TEST(BlackboardRender, penAndLaserStrokesAtSeveralWidthsAndPressures) {
    platform::async::VirtualClock clock;
    BlackboardController controller(&clock);
    const double widths[] = {1, 3, 6, 12, 16};
    // Rows are 50 apart and each wave swings 14 either way, which leaves 22 between the centre
    // lines of neighbouring rows.
    for (int row = 0; row < 5; ++row) {
        controller.setPenWidth(widths[row]);
        controller.setPenColor(blackboardPenColors[static_cast<std::size_t>(row)]);
        controller.beginStroke(Layer::outer, {{30, 40.0 + row * 50}, 0.5});
        for (int i = 1; i <= 40; ++i)
            controller.addPoint(Layer::outer, {{30.0 + i * 8, 40.0 + row * 50 + 14 * std::sin(i / 4.0)}, 0.5});
        controller.endStroke(Layer::outer);
        // The same with rising pressure, as a tablet reports it.
        controller.beginStroke(Layer::outer, {{400, 40.0 + row * 50}, 0.05});
        for (int i = 1; i <= 40; ++i)
            controller.addPoint(Layer::outer, {{400.0 + i * 8, 40.0 + row * 50 + 14 * std::sin(i / 4.0)}, i / 40.0});
        controller.endStroke(Layer::outer);
    }
    controller.setTool(BlackboardTool::laser);
    controller.setPenWidth(4);
    controller.beginStroke(Layer::outer, {{60, 300}, 0.5});
    for (int i = 1; i <= 60; ++i) controller.addPoint(Layer::outer, {{60.0 + i * 11, 300 + 20 * std::cos(i / 6.0)}, 0.5});
    controller.endStroke(Layer::outer);
    controller.beginStroke(Layer::outer, {{720, 280}, 0.5});
    controller.endStroke(Layer::outer);

    for (const auto& [name, background] : {std::pair{"light", QColor(250, 250, 250)}, std::pair{"dark", QColor(24, 24, 27)}}) {
        QImage image(760, 340, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        // A new painter for each background, so neither picture can reuse a raster from the other.
        BlackboardLayerPainter layerPainter;
        layerPainter.paint(painter, image.size(), 1.0, controller.strokesOf(Layer::outer), {}, false);
        paintEraserCursor(painter, {700, 60}, 14, true);
        painter.end();
        // Ink reached the picture: a pen pixel and the laser's glow.
        EXPECT_NE(image.pixel(30, 40), background.rgba());
        EXPECT_NE(image.pixel(60, 306), background.rgba());
        // The background's name goes into the file name, which keeps the two pictures apart.
        EXPECT_TRUE(testing_support::saveRender(image, QStringLiteral("blackboard_strokes_") + QString::fromLatin1(name)));
    }
    clock.advance(2s);
}

// An erase patches the kept raster only around its cuts; what it shows
// must be what painting the remaining strokes afresh shows, for sparse
// strokes across the width, dense short ones and pressure strokes alike.
TEST(BlackboardRender, anErasedSwathLeavesTheRasterAsAFreshPaintingDrawsIt) {
    platform::async::VirtualClock clock;
    BlackboardController controller(&clock);
    const QSize size(900, 500);
    // Rows are only 19 apart but swing by 25, so strokes cross. A patch around one cut therefore
    // has to redraw pieces of others.
    for (int s = 0; s < 24; ++s) {
        controller.setPenWidth(s % 3 == 0 ? 12 : 3);
        const double y = 30 + s * 19;
        const bool sparse = s % 2 == 0;
        const int points = sparse ? 50 : 120;
        // Sparse points are at least 17 apart, more than the eraser's radius of 14. Losing one
        // point also removes the lines to its neighbours, so ink vanishes well outside the circle
        // and the patch must reach that far.
        const double step = sparse ? 17 : 3;
        controller.beginStroke(Layer::outer, {{20, y}, s % 4 == 1 ? 0.1 : 0.5});
        for (int i = 1; i < points; ++i)
            controller.addPoint(Layer::outer, {{20 + i * step, y + 25 * std::sin(i / 6.0)}, s % 4 == 1 ? i / double(points) : 0.5});
        controller.endStroke(Layer::outer);
    }
    QImage patched(size, QImage::Format_ARGB32_Premultiplied);
    BlackboardLayerPainter kept;
    // Clears the picture first, so it shows just what this call paints. Anything kept between
    // calls is in the layer painter passed in, and that is what separates a patched result from a
    // fresh one.
    const auto paintWith = [&](BlackboardLayerPainter& layerPainter, QImage& image) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        layerPainter.paint(painter, image.size(), 1.0, controller.strokesOf(Layer::outer), {}, false);
    };
    paintWith(kept, patched);
    // Taken after the first painting, so the initial build is not counted.
    const auto rebuilds = kept.rasterRebuilds();
    controller.setTool(BlackboardTool::eraser);
    for (int i = 0; i < 30; ++i) {
        // The centres run diagonally from (200, 20) to (461, 484), about 18 apart, so the circles
        // of radius 14 overlap into one swath. Painting after every move makes each erase a patch
        // on top of the previous ones, and mistakes would add up.
        controller.eraseAt(Layer::outer, {200 + i * 9.0, 20 + i * 16.0});
        paintWith(kept, patched);
    }
    EXPECT_EQ(kept.rasterRebuilds(), rebuilds) << "every move was to be a patch";
    // Has no raster to start from, so it draws the remaining strokes from nothing.
    BlackboardLayerPainter fresh;
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    paintWith(fresh, expected);
    int largest = 0;
    int differing = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int d = std::abs(qAlpha(patched.pixel(x, y)) - qAlpha(expected.pixel(x, y)));
            largest = std::max(largest, d);
            // Counts pixels whose alpha is more than 24 apart. On failure each check below prints
            // the other's number, which helps to tell one bad pixel from a whole area.
            differing += d > 24 ? 1 : 0;
        }
    }
    // Sub-pixel differences of the antialiased edges only: no stale ink, no gap.
    EXPECT_LE(largest, 32) << differing;
    EXPECT_EQ(differing, 0) << largest;
}

}  // namespace
}  // namespace learning
