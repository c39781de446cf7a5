// The free (presentation) profile on a host built as the presentation builds
// it: wheel and pinch zoom, reset, the lecture divider and emptied flows.
#include "canvas_test_fixture.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace canvas_testing {
namespace {

using namespace solution_flow::canvas;
using platform::geometry::Transform4;

// Shows the showcase flow in the free profile and keeps what the canvas reports to its host: the
// latest callbacks and the number of width changes.
class FreeCanvasTest : public CanvasTest {
protected:
    SolutionFlowCanvasParams freeParams() {
        auto params = paramsOf(*flow.flow);
        params.readOnly = true;
        params.viewportProfile = FlowViewportProfile::presentationFree;
        params.contentMargin = 80;
        params.fitBeforeFocus = true;
        // These lambdas hold the fixture itself, which works because TearDown drops the window
        // before the fixture's members are destroyed.
        params.onCanvasCallbacks = [this](const FlowCanvasCallbacks& c) { callbacks = c; };
        params.onWidthChanged = [this] { ++widthChanges; };
        return params;
    }
    SolutionFlowCanvas* showFree(const SolutionFlowCanvasParams& params, QSize size = {1200, 800}) {
        auto* canvas = show(new SolutionFlowCanvas(params), size);
        // Another 2400 ms of virtual time on top of show()'s own, so measuring and the first fit
        // are over before a test takes its starting values.
        settle(60);
        return canvas;
    }
    static QRectF cardOnScreen(SolutionFlowCanvas& canvas, const protocol::Uuid& id) {
        return canvas.cardRectInViewport(id);
    }
    // The host's divider: the resize starts with the drag; letting go ends
    // the drag first, then the resize.
    static void startDividerDrag(SolutionFlowCanvas& canvas, SolutionFlowCanvasParams& params) {
        // Both flags go in with one setParams call, so the canvas sees the resize and the drag
        // begin together.
        params.lectureResizeActive = true;
        params.lectureDividerDragging = true;
        canvas.setParams(params);
    }
    void endDividerDrag(SolutionFlowCanvas& canvas, SolutionFlowCanvasParams& params) {
        // Two separate setParams calls, because the canvas must see the state between them: no
        // longer dragging, still resizing. Settling waits until both are done.
        params.lectureDividerDragging = false;
        canvas.setParams(params);
        params.lectureResizeActive = false;
        canvas.setParams(params);
        settle();
    }

    testing_support::ShowcaseFlow flow = showcase();
    std::optional<FlowCanvasCallbacks> callbacks;
    int widthChanges = 0;
};

TEST_F(FreeCanvasTest, TheWheelZoomsOutByNotchesDownToTheFitScaleAndATrackpadScrolls) {
    auto* canvas = showFree(freeParams());
    ASSERT_TRUE(callbacks);
    // The canvas opens fitted, at a scale that depends on the content. Going to scale 1 gives the
    // notch arithmetic below a known start.
    callbacks->zoomToActualSize();
    QWidget* viewport = canvas->viewportWidget();
    wheel(viewport, {600, 400}, {0, -360});  // three notches down
    // An angle of -360 is three notches of 1.2, and 1.2 cubed is 1.728, so the scale falls from 1
    // to about 0.579.
    EXPECT_NEAR(canvas->transform().scale(), 1 / 1.728, 1e-9);
    // Thirty more notches would go far below the fit scale, so the result shows that the zoom
    // stops at minimumScale().
    for (int i = 0; i < 10; ++i) wheel(viewport, {600, 400}, {0, -360});
    EXPECT_NEAR(canvas->transform().scale(), canvas->minimumScale(), 1e-9);
    // Zoomed out until the cards no longer fill the viewport: centred across.
    const QRectF cards = mapRect(canvas->transform(), canvas->scene().contentRect);
    // 600 is half of the 1200-wide window.
    EXPECT_NEAR(cards.center().x(), 600, 1.0);
    // The same scroll on a trackpad moves down at the same scale.
    callbacks->zoomToActualSize();
    const auto before = canvas->transform();
    // The scroll phase is the one difference from the first wheel call; it is what turns a zoom
    // into a scroll.
    wheel(viewport, {600, 400}, {0, -360}, Qt::ScrollUpdate);
    EXPECT_DOUBLE_EQ(canvas->transform().scale(), before.scale());
    EXPECT_NE(canvas->transform().translateY(), before.translateY());
}

TEST_F(FreeCanvasTest, ResetViewKeepsTheVerticalPositionAndALaterClampDoesNotMoveIt) {
    auto* canvas = showFree(freeParams());
    ASSERT_TRUE(callbacks);
    callbacks->zoomToActualSize();
    QWidget* viewport = canvas->viewportWidget();
    // Moves away from the top first. At the top, a reset that jumped to the start would give the
    // same y and go unnoticed.
    for (int i = 0; i < 8; ++i) QTest::keyClick(viewport, Qt::Key_Down);
    callbacks->zoomIn();
    callbacks->zoomIn();
    const double y = canvas->transform().translateY();
    callbacks->resetView();
    settle();
    EXPECT_NEAR(canvas->transform().scale(), 1.0, 1e-9);
    // What is kept is translateY itself, although the scale went from 1.44 back to 1. Across, the
    // cards are centred again.
    EXPECT_NEAR(canvas->transform().translateY(), y, 0.01);
    const QRectF cards = mapRect(canvas->transform(), canvas->scene().contentRect);
    EXPECT_NEAR(cards.center().x(), 600, 0.5);
    // A rebuild with the same flow clamps again; the position holds.
    auto params = freeParams();
    // A changed selection makes the parameters differ while the flow stays the same.
    params.selectedSegmentId = flow.flow->segments()[2]->id();
    canvas->setParams(params);
    settle();
    EXPECT_NEAR(canvas->transform().translateY(), y, 0.01);
}

TEST_F(FreeCanvasTest, ZoomingOutAndInAgainComesBackToTheSamePlace) {
    auto* canvas = showFree(freeParams());
    ASSERT_TRUE(callbacks);
    callbacks->zoomToActualSize();
    settle();
    const auto id = flow.flow->segments()[1]->id();
    const QRectF start = cardOnScreen(*canvas, id);
    // Three steps lead from 1 to about 0.579. They must stay above the fit scale: a step cut short
    // there would make the three steps back end above 1.
    for (int i = 0; i < 3; ++i) callbacks->zoomOut();
    settle();
    for (int i = 0; i < 3; ++i) callbacks->zoomIn();
    settle();
    EXPECT_NEAR(canvas->transform().scale(), 1.0, 1e-9);
    // The card's place on screen is compared as well as the scale, since a zoom about a shifting
    // point could return to scale 1 somewhere else.
    const QRectF back = cardOnScreen(*canvas, id);
    EXPECT_NEAR(back.left(), start.left(), 1.0);
    EXPECT_NEAR(back.top(), start.top(), 1.0);
}

TEST_F(FreeCanvasTest, ARebuildAfterAZoomOutKeepsTheCardsStill) {
    auto* canvas = showFree(freeParams());
    ASSERT_TRUE(callbacks);
    callbacks->zoomToActualSize();
    // Zoomed out, a scene planned anew could place the cards differently, so this is where a
    // rebuild would show as a jump.
    for (int i = 0; i < 4; ++i) callbacks->zoomOut();
    settle();
    // A rebuild keeps the planned scene: the cards do not move.
    const auto id = flow.flow->segments()[1]->id();
    const QRectF before = cardOnScreen(*canvas, id);
    auto params = freeParams();
    params.selectedSegmentId = id;
    canvas->setParams(params);
    settle();
    const QRectF after = cardOnScreen(*canvas, id);
    EXPECT_NEAR(after.left(), before.left(), 0.5);
    EXPECT_NEAR(after.top(), before.top(), 0.5);
}

TEST_F(FreeCanvasTest, TheDividerKeepsTheCardsStillIgnoresZoomsAndSettlesOnce) {
    auto params = freeParams();
    auto* canvas = showFree(params);
    ASSERT_TRUE(callbacks);
    callbacks->zoomToActualSize();
    settle();
    const auto id = flow.flow->segments()[1]->id();
    const QRectF start = cardOnScreen(*canvas, id);
    const double scale = canvas->transform().scale();
    // Showing the canvas may already have reported widths, so the test counts from here.
    const int changesBefore = widthChanges;
    startDividerDrag(*canvas, params);
    // The window narrows in steps while the drag is on. Two rounds let the layout follow without
    // ending the drag.
    for (const int width : {1150, 1100, 1000}) {
        window->resize(width, 800);
        settle(2);
        EXPECT_NEAR(cardOnScreen(*canvas, id).top(), start.top(), 0.5) << width;
    }
    // Taken from the canvas during the drag, so these are the callbacks a zoom button would use at
    // that moment. The zoom leaves the scale exactly as it was.
    const auto zoomDuring = canvas->canvasCallbacks();
    zoomDuring.zoomIn();
    EXPECT_DOUBLE_EQ(canvas->transform().scale(), scale);
    endDividerDrag(*canvas, params);
    // The three widths passed on the way are not reported; the end of the drag reports once.
    EXPECT_EQ(widthChanges, changesBefore + 1);
}

// Zoomed out, the cards sit in the middle of a scene far wider than the
// viewport; a divider narrowing it past them pushes them along with its
// edge instead of leaving an empty board.
TEST_F(FreeCanvasTest, ZoomedOutTheDividerPushesTheCardsAlongAndNeverLeavesThemOutOfView) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        useTheme(brightness);
        const QString look = brightness == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
        // Clears the callbacks of the previous round's canvas, so the assertion below proves that
        // the new canvas delivered its own.
        callbacks.reset();
        auto params = freeParams();
        auto* canvas = showFree(params);
        ASSERT_TRUE(callbacks);
        for (int i = 0; i < 20; ++i) callbacks->zoomOut();
        settle();
        const double scale = canvas->transform().scale();
        const auto cardsOnScreen = [&] { return mapRect(canvas->transform(), canvas->scene().contentRect); };
        const QRectF start = cardsOnScreen();
        // The steps below depend on this. Cards centred at 600 with their left edge past 500 are
        // under 200 wide and end before 700, so they can stay still at width 800 but not at 600,
        // where the right edge may reach 576 at most.
        ASSERT_GT(start.left(), 500);
        const int changesBefore = widthChanges;
        startDividerDrag(*canvas, params);
        const struct {
            int width;
            // Whether the cards should keep their left edge at this width or be pushed along.
            bool still;
        } steps[] = {{1000, true}, {800, true}, {600, false}, {450, false}, {300, false}};
        for (const auto& step : steps) {
            window->resize(step.width, 800);
            settle(2);
            const QRectF cards = cardsOnScreen();
            const double w = canvas->viewportWidget()->width();
            // The cards keep 24 pixels to both sides, with half a pixel for rounding. Even at
            // width 300 that leaves 252, enough for cards under 200 wide.
            EXPECT_GE(cards.left(), 24 - 0.5) << step.width;
            EXPECT_LE(cards.right(), w - 24 + 0.5) << step.width;
            EXPECT_NEAR(cards.top(), start.top(), 0.5) << step.width;
            if (step.still) EXPECT_NEAR(cards.left(), start.left(), 0.5) << step.width;
            EXPECT_DOUBLE_EQ(canvas->transform().scale(), scale) << step.width;
            if (step.width == 450) render(*canvas, QStringLiteral("flow-canvas-free-divider-narrowed-") + look);
        }
        // The drag ends: one settle, the cards still whole in view.
        endDividerDrag(*canvas, params);
        EXPECT_EQ(widthChanges, changesBefore + 1);
        EXPECT_TRUE(QRectF(0, 0, canvas->viewportWidget()->width(), 800).contains(cardsOnScreen()));
    }
}

TEST_F(FreeCanvasTest, APinchZoomsAndABarelyMovingOneChangesNothing) {
    auto* canvas = showFree(freeParams());
    ASSERT_TRUE(callbacks);
    callbacks->zoomToActualSize();
    settle();
    QWidget* viewport = canvas->viewportWidget();
    // The test owns the device, which must outlive the touch events sent through it.
    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    auto* device = screen.get();
    const auto before = canvas->transform();
    // A touchEvent chain is sent as one event when its temporary ends at the semicolon, so both
    // fingers go down together, 200 pixels apart.
    QTest::touchEvent(viewport, device).press(0, {500, 400}).press(1, {700, 400});
    QTest::touchEvent(viewport, device).move(0, {500, 400}).move(1, {700, 400});
    // The trailing stationary(0) overrides the state of finger 0, so one event mixes a resting and
    // a moving finger. The distance is still 200 and the scale must not change.
    QTest::touchEvent(viewport, device).move(0, {500, 400}).move(1, {700, 400}).stationary(0);
    EXPECT_DOUBLE_EQ(canvas->transform().scale(), before.scale());
    // The fingers are now 300 apart, and 300 / 200 gives scale 1.5 from the starting scale of 1.
    QTest::touchEvent(viewport, device).move(0, {450, 400}).move(1, {750, 400});
    EXPECT_NEAR(canvas->transform().scale(), 1.5, 1e-6);
    QTest::touchEvent(viewport, device).release(0, {450, 400}).release(1, {750, 400});
    // Lifting the fingers and letting time pass must not snap the scale back.
    settle();
    EXPECT_NEAR(canvas->transform().scale(), 1.5, 1e-6);
}

TEST_F(FreeCanvasTest, DeletingTheLastSegmentGoesToTheIdentityAndAddingOneFitsAnew) {
    auto params = freeParams();
    auto* canvas = showFree(params);
    ASSERT_TRUE(callbacks);
    // Moves the view off its fitted place before the flow is emptied.
    callbacks->zoomIn();
    settle();
    auto empty = params;
    empty.segments.clear();
    empty.edges.clear();
    canvas->setParams(empty);
    settle();
    EXPECT_TRUE(matricesEqual(canvas->transform(), Transform4::identity()));
    // Starts from the full parameters, not the empty ones. The edges go too, because their
    // segments are no longer there.
    auto one = params;
    one.segments.resize(1);
    one.edges.clear();
    canvas->setParams(one);
    // The card has to be measured before the view can fit to it, hence the extra rounds.
    settle(30);
    EXPECT_TRUE(canvas->fitted());
    const QRectF card = cardOnScreen(*canvas, one.segments.front()->id());
    EXPECT_TRUE(QRectF(0, 0, 1200, 800).contains(card)) << card.x() << "," << card.y();
}

}  // namespace
}  // namespace canvas_testing

namespace canvas_testing {
namespace {

// Steps hidden in a presentation hold the view; where the steps left
// leaves nothing to see, the cards that remain come back into view.
TEST_F(FreeCanvasTest, FewerStepsWhereTheViewWasBringTheRestBackIntoView) {
    auto params = freeParams();
    auto* canvas = showFree(params);
    ASSERT_TRUE(callbacks);
    callbacks->zoomToActualSize();
    // Down to the last steps, then zoomed out a little.
    for (int i = 0; i < 60; ++i) QTest::keyClick(canvas->viewportWidget(), Qt::Key_Down);
    for (int i = 0; i < 3; ++i) callbacks->zoomOut();
    settle();
    const QRectF viewport(QPointF(0, 0), QSizeF(canvas->viewportWidget()->size()));
    // The cards must be in view before steps are taken away, or the check after it would not show
    // what the removal did.
    ASSERT_TRUE(mapRect(canvas->transform(), canvas->scene().contentRect).intersects(viewport));
    auto fewer = params;
    // The first three segments stay, which lie at the top of the flow, while the view is near its
    // end.
    fewer.segments.resize(3);
    fewer.edges.clear();
    canvas->setParams(fewer);
    settle();
    EXPECT_TRUE(mapRect(canvas->transform(), canvas->scene().contentRect).intersects(viewport))
        << canvas->transform().translateY();
    // Where the rest is still in view, the view holds.
    const auto held = canvas->transform();
    auto two = params;
    two.segments.resize(2);
    two.edges.clear();
    canvas->setParams(two);
    settle();
    EXPECT_TRUE(matricesEqual(canvas->transform(), held));
}

}  // namespace
}  // namespace canvas_testing
