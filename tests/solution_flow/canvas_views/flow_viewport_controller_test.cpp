/*
 * Checks the viewport controller's arithmetic without a canvas widget. The tests hand it a
 * viewport and a content rectangle, call one operation after another and read the transform, the
 * return value or the callbacks that ran. Animations move when the virtual clock is advanced, so
 * their start, replacement and end can be checked exactly.
 */
#include "solution_flow/canvas_views/canvas_test_fixture.h"

#include "solution_flow/canvas/flow_viewport_controller.h"

namespace canvas_testing {
namespace {

using namespace solution_flow::canvas;

class ViewportControllerTest : public async_testing::VirtualTimeTest {
protected:
    std::shared_ptr<FlowViewportCells> cells = std::make_shared<FlowViewportCells>();
    const QSizeF viewport{1000, 800};
    // With the 800-high viewport, translateY can run from 0 down to 800 - 3000 = -2200.
    const QRectF tall{0, 0, 1000, 3000};
};

TEST_F(ViewportControllerTest, FreeWheelZoomsAboutThePointerUpToTwo) {
    FlowViewportController c(FlowViewportProfile::presentationFree, 2, cells);
    c.updateMetrics(viewport, QRectF(0, 0, 4000, 4000));
    // The controller's delta has the opposite sign to Qt's angle delta: -120 is one notch in, 1 to
    // 1.2. At scale 2 the same notch changes nothing and returns false.
    EXPECT_TRUE(c.handlePointerScroll({0, -120}, {500, 400}, ScrollDeviceKind::mouse, viewport,
                                      QRectF(0, 0, 4000, 4000), 0.1, 2));
    EXPECT_NEAR(c.transform().scale(), 1.2, 1e-9);
    c.jumpTo(Transform4::scaleTranslate(2, -100, -100), viewport, QRectF(0, 0, 4000, 4000));
    EXPECT_FALSE(c.handlePointerScroll({0, -120}, {500, 400}, ScrollDeviceKind::mouse, viewport,
                                       QRectF(0, 0, 4000, 4000), 0.1, 2));
}

TEST_F(ViewportControllerTest, TiledScrollsOnlyWithinTheContent) {
    for (const auto kind : {ScrollDeviceKind::mouse, ScrollDeviceKind::trackpad}) {
        FlowViewportController c(FlowViewportProfile::tiled, 1, cells);
        c.updateMetrics(viewport, tall);
        // The return value says whether the view moved. 300 gives -300, 100000 stops at -2200, and
        // 10 more is refused there, as is a sideways scroll.
        EXPECT_TRUE(c.handlePointerScroll({0, 300}, {10, 10}, kind, viewport, tall, 1, 1));
        EXPECT_DOUBLE_EQ(c.transform().translateY(), -300);
        EXPECT_TRUE(c.handlePointerScroll({0, 100000}, {10, 10}, kind, viewport, tall, 1, 1));
        EXPECT_DOUBLE_EQ(c.transform().translateY(), 800 - 3000);
        EXPECT_FALSE(c.handlePointerScroll({0, 10}, {10, 10}, kind, viewport, tall, 1, 1));
        EXPECT_FALSE(c.handlePointerScroll({40, 0}, {10, 10}, kind, viewport, tall, 1, 1));
        EXPECT_DOUBLE_EQ(c.transform().scale(), 1);
    }
}

TEST_F(ViewportControllerTest, PinnedOffsetBlocksFitRevealAndCentre) {
    FlowViewportController c(FlowViewportProfile::tiled, 1, cells);
    c.updateMetrics(viewport, tall);
    // While the pin is set, the three calls leave the transform at 0; the pin by itself does not
    // move it to -50 either.
    cells->pinnedVerticalOffset = -50;
    EXPECT_FALSE(c.fitToScene(QRectF(0, 2000, 100, 100), tall, viewport));
    c.centerRect(QRectF(0, 2000, 100, 100), tall, viewport);
    c.revealRect(QRectF(0, 2000, 100, 100), tall, viewport);
    EXPECT_DOUBLE_EQ(c.transform().translateY(), 0);
    cells->pinnedVerticalOffset.reset();
    EXPECT_TRUE(c.fitToScene(QRectF(0, 2000, 100, 100), tall, viewport));
    // The rectangle's centre, y 2050, comes to the viewport's middle, y 400: -1650, which lies
    // within the scroll range.
    EXPECT_DOUBLE_EQ(c.transform().translateY(), 400 - 2050);
}

TEST_F(ViewportControllerTest, AnimationsRunWaitingCallbacksAndEndOnTheTarget) {
    FlowViewportController c(FlowViewportProfile::tiled, 1, cells);
    c.updateMetrics(viewport, tall);
    int idle = 0;
    c.runWhenIdle([&] { ++idle; });
    EXPECT_EQ(idle, 1);  // no animation: at once
    c.centerRect(QRectF(0, 2000, 100, 100), tall, viewport, {}, true);
    ASSERT_TRUE(c.isAnimating());
    int waited = 0;
    c.runWhenIdle([&] { ++waited; });
    // A new animation runs what waited for the previous one.
    c.centerRect(QRectF(0, 1000, 100, 100), tall, viewport, {}, true);
    // Waiting callbacks run when their animation is replaced, not just when one finishes, so
    // queued work is not lost.
    EXPECT_EQ(waited, 1);
    c.runWhenIdle([&] { ++waited; });
    // 300 ms is enough to finish. The end is that of the second target, 400 - 1050 = -650.
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_FALSE(c.isAnimating());
    EXPECT_EQ(waited, 2);
    EXPECT_NEAR(c.transform().translateY(), 400 - 1050, 1e-6);
    EXPECT_DOUBLE_EQ(c.transform().entry(14), 0);
}

TEST_F(ViewportControllerTest, AnUnchangedTransformIsNotAppliedAgain) {
    FlowViewportController c(FlowViewportProfile::tiled, 1, cells);
    int writes = 0;
    auto listening = c.transformationController().observe([&] { ++writes; });
    c.jumpTo(Transform4::translation(0, -100), viewport, tall);
    EXPECT_EQ(writes, 1);
    // The silent write does not reach the observer, and the clamp finds an offset already in
    // range, so the count stays at 1.
    c.setMatrixSilently(Transform4::translation(0, -100.0005));
    c.clampToScene(tall, viewport);
    EXPECT_EQ(writes, 1);
}

}  // namespace
}  // namespace canvas_testing
