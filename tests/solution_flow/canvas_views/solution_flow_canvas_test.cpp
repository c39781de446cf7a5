/*
 * Drives the whole canvas widget as a host would: parameters go in through the constructor or
 * setParams, input arrives as Qt events on the viewport widget, and the results are read from the
 * scene, the transform and the host callbacks. The tests cover layout, selecting, panning, the
 * wheel, zooming, overlays, clue cards, text selection and card heights. Cards are measured over
 * several frames, so a test settles before it looks up a card or its rectangle. Some tests also
 * save pictures in the light and dark themes.
 */
#include "canvas_test_fixture.h"

#include "platform/ui/button.h"
#include "solution_flow/canvas/canvas_clue_embeds.h"
#include "solution_flow/canvas/canvas_zoom_controls.h"
#include "solution_flow/model/proposition_embed_tone.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "solution_flow/canvas/step_layout.h"
#include "support/solution_flow/seeded_flow_builder.h"
#include "solution_flow/segments/canvas_segment_card.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace canvas_testing {
namespace {

using namespace solution_flow::canvas;
using platform::geometry::Transform4;
namespace segments = solution_flow::segments;

TEST_F(CanvasTest, CardsSitAtTheirLayoutPlacesOverTheRailAndTheGrid) {
    const auto flow = showcase();
    auto* canvas = show(new SolutionFlowCanvas(paramsOf(*flow.flow)));
    // Card heights are known after measuring, which takes some frames. Reading the scene earlier
    // could give places that are not final.
    settle(40);
    const auto& scene = canvas->scene();
    ASSERT_EQ(scene.cards().size(), flow.flow->segments().size());
    // A size for each segment, including those outside the viewport, since the places of later
    // cards depend on the heights above them.
    EXPECT_EQ(canvas->measuredSizes().size(), flow.flow->segments().size());
    // The scene is the layout of the measured sizes, moved by the offset.
    const auto layout = layoutSteps(flow.flow->edges(), canvas->measuredSizes(), flow.flow->segments(),
                                    sceneCardWidth(FlowViewportProfile::tiled, canvas->viewportWidget()->width()));
    for (const auto& placed : layout.cards.list) {
        const auto* shown = scene.cards().find(placed.segment->id());
        ASSERT_TRUE(shown);
        // The layout starts at its own origin; contentOffset is the one shift between layout
        // places and scene places, and it is the same for all cards.
        EXPECT_EQ(shown->offset, placed.offset + scene.contentOffset);
        EXPECT_DOUBLE_EQ(shown->size.height(), canvas->measuredSizes().at(placed.segment->id()).height());
        EXPECT_GT(shown->size.height(), 40);
    }
    // The two parallel steps share a band.
    const auto* a = scene.cards().find(flow.parallelA);
    const auto* b = scene.cards().find(flow.parallelB);
    // Stacked with a gap of 16: if the first card starts at 100 and is 60 high, the second starts
    // at 176.
    EXPECT_DOUBLE_EQ(b->offset.y(), a->offset.y() + a->size.height() + 16);
    EXPECT_DOUBLE_EQ(scene.layout.railX, 40);
    // Tiled: x 0 and scale 1 always.
    EXPECT_DOUBLE_EQ(canvas->transform().scale(), 1);
    EXPECT_DOUBLE_EQ(canvas->transform().translateX(), 0);
    // The counter comes from painting, so this shows that a frame was really drawn and not just
    // laid out.
    EXPECT_GT(canvas->lastPaintedCards(), 0);
    // The stem card carries its own title and no delete icon.
    const auto* stem = canvas->preparedCard(flow.stemSegment);
    ASSERT_TRUE(stem);
    EXPECT_EQ(stem->header().title, segments::kStemCardTitle);
    EXPECT_FALSE(stem->header().deleteIcon);
    render(*canvas, QStringLiteral("flow-canvas-readonly-light"));
    useTheme(Brightness::dark);
    // The theme change dropped the window that held the first canvas, so a new one is built and
    // the old pointer is not used again.
    auto* dark = show(new SolutionFlowCanvas(paramsOf(*flow.flow)));
    render(*dark, QStringLiteral("flow-canvas-readonly-dark"));
}

TEST_F(CanvasTest, EditorTapSelectsACardAndDeleteIconsFollowTheRules) {
    const auto flow = showcase();
    std::optional<protocol::Uuid> selected;
    std::optional<protocol::Uuid> deleted;
    // readOnly is left alone here, and both callbacks are set, so the canvas acts as an editor.
    auto params = paramsOf(*flow.flow);
    params.onSelectSegment = [&](const protocol::Uuid& id) { selected = id; };
    params.onDeleteSegment = [&](const protocol::Uuid& id) { deleted = id; };
    params.selectedSegmentId = flow.parallelA;
    auto* canvas = show(new SolutionFlowCanvas(params));
    settle(40);
    // The rectangle is already in the viewport widget's coordinates and can be used for mouse
    // events as it is. An empty one would mean that there is no card to click, so the test stops
    // there.
    const QRectF card = canvas->cardRectInViewport(flow.stemSegment);
    ASSERT_FALSE(card.isEmpty());
    // On the header: the body holds text and a clue card, taps of their own.
    const QPoint onHeader = QPointF(card.center().x(), card.top() + 14).toPoint();
    QTest::mouseClick(canvas->viewportWidget(), Qt::LeftButton, {}, onHeader);
    // The tap is reported through the callback. The parameters still name parallelA as selected,
    // since the test does not pass the new choice back.
    EXPECT_EQ(selected, flow.stemSegment);
    EXPECT_FALSE(canvas->preparedCard(flow.stemSegment)->header().deleteIcon);
    EXPECT_TRUE(canvas->preparedCard(flow.parallelA)->header().deleteIcon);
    // A press and drag pans instead of tapping.
    selected.reset();
    // This point, 200 below the header, has to lie off a field's text: a drag that begins on text
    // selects it and does not pan.
    const QPoint start = onHeader + QPoint(0, 200);
    QTest::mousePress(canvas->viewportWidget(), Qt::LeftButton, {}, start);
    // 120 pixels is far enough to count as a drag, so the release at the end must not be taken for
    // a tap.
    QTest::mouseMove(canvas->viewportWidget(), start - QPoint(0, 120));
    QTest::mouseRelease(canvas->viewportWidget(), Qt::LeftButton, {}, start - QPoint(0, 120));
    EXPECT_FALSE(selected);
    EXPECT_TRUE(canvas->userMoved());
    render(*canvas, QStringLiteral("flow-canvas-editor-selected-light"));
    useTheme(Brightness::dark);
    auto* dark = show(new SolutionFlowCanvas(params));
    render(*dark, QStringLiteral("flow-canvas-editor-selected-dark"));

    // With one segment there is no delete icon.
    auto single = paramsOf(*flow.flow);
    // A segment other than the stem, because the stem has no delete icon in any case and would
    // pass for the wrong reason.
    single.segments = {flow.flow->segments()[1]};
    single.edges = {};
    // With the delete callback set, the missing icon must come from there being one segment, not
    // from a host that cannot delete.
    single.onDeleteSegment = [](const protocol::Uuid&) {};
    auto* one = show(new SolutionFlowCanvas(single));
    settle();
    EXPECT_FALSE(one->preparedCard(flow.flow->segments()[1]->id())->header().deleteIcon);
}

TEST_F(CanvasTest, TheWheelScrollsWithinTheClamp) {
    const auto flow = showcase();
    std::vector<Transform4> reported;
    auto params = paramsOf(*flow.flow);
    // Collects the transforms the canvas reports, so the test can check both the last one and that
    // nothing was reported.
    params.onViewportChanged = [&](const Transform4& t) { reported.push_back(t); };
    auto* canvas = show(new SolutionFlowCanvas(params), {900, 600});
    settle(40);
    QWidget* viewport = canvas->viewportWidget();
    // Far more notches than the content is long, so the view ends at the clamp. A negative angle
    // moves down the flow.
    for (int i = 0; i < 200; ++i) wheel(viewport, {200, 200}, {0, -120});
    const double H = viewport->height();
    const double contentHeight = canvas->scene().scrollRect.height();
    // The bottom of the content meets the bottom of the viewport. A viewport 600 high over content
    // 2000 high would end at -1400.
    EXPECT_NEAR(canvas->transform().translateY(), H - contentHeight, 0.01);
    EXPECT_FALSE(reported.empty());
    EXPECT_DOUBLE_EQ(reported.back().translateX(), 0);
    EXPECT_DOUBLE_EQ(reported.back().entry(14), 0);
    for (int i = 0; i < 200; ++i) wheel(viewport, {200, 200}, {0, 120});
    EXPECT_NEAR(canvas->transform().translateY(), 0, 0.01);
    // A horizontal-only wheel does nothing.
    const auto before = reported.size();
    wheel(viewport, {200, 200}, {-120, 0});
    // The count of reports stays the same, so a wheel turn that moves nothing does not bother the
    // host.
    EXPECT_EQ(reported.size(), before);
    // Keys: Down moves 40, End goes to the end.
    viewport->setFocus();
    QTest::keyClick(viewport, Qt::Key_Down);
    // The wheel had brought the view back to 0, so one press gives exactly -40.
    EXPECT_NEAR(canvas->transform().translateY(), -40, 0.01);
    QTest::keyClick(viewport, Qt::Key_End);
    EXPECT_NEAR(canvas->transform().translateY(), H - contentHeight, 0.01);
}

TEST_F(CanvasTest, APreviewAtTheEndOfItsRangePassesTheWheelToTheListAroundIt) {
    const auto flow = showcase();
    auto params = paramsOf(*flow.flow);
    params.readOnly = true;
    // With this set, a wheel turn the canvas cannot use goes on to the scroll area around it.
    params.forwardWheelToParent = true;
    auto* area = new QScrollArea();
    auto* list = new QWidget();
    auto* column = new QVBoxLayout(list);
    auto* canvas = new SolutionFlowCanvas(params);
    // A height of 360 keeps the preview smaller than its flow, so it has a range of its own, and
    // the 2000 of spacing gives the list something to scroll.
    canvas->setFixedHeight(360);
    column->addWidget(canvas);
    column->addSpacing(2000);
    area->setWidget(list);
    area->setWidgetResizable(true);
    show(area, {900, 600});
    settle(40);
    QWidget* viewport = canvas->viewportWidget();
    const int startValue = area->verticalScrollBar()->value();
    // Up at the top: the canvas cannot move, the list scrolls... it is at 0
    // too, so scroll down to the canvas's end first.
    for (int i = 0; i < 200; ++i) wheel(viewport, {100, 100}, {0, -120});
    const double end = canvas->transform().translateY();
    EXPECT_LT(end, 0);
    EXPECT_GT(area->verticalScrollBar()->value(), startValue);
    const int listBefore = area->verticalScrollBar()->value();
    wheel(viewport, {100, 100}, {0, -120});
    EXPECT_DOUBLE_EQ(canvas->transform().translateY(), end);
    // A forwarded notch moves the list by 120. The minimum is needed because the loop above may
    // have left the list at or near its end.
    EXPECT_EQ(area->verticalScrollBar()->value(), std::min(listBefore + 120, area->verticalScrollBar()->maximum()));
}

TEST_F(CanvasTest, BadViewportsAndHostTransformsDoNotBreakTheCanvas) {
    const auto flow = showcase();
    auto params = paramsOf(*flow.flow);
    Transform4 nan;
    // Entry 13 holds the vertical translation. NaN spreads through arithmetic and fails
    // comparisons, so a clamp by itself would not reliably remove it; the canvas has to refuse the
    // matrix.
    nan.setEntry(13, std::numeric_limits<double>::quiet_NaN());
    params.initialTransform = nan;
    params.viewportKey = QStringLiteral("k");
    // Narrower than the smallest card, which covers the lower limit of the card width along with
    // the bad transform.
    auto* canvas = show(new SolutionFlowCanvas(params), {100, 300});
    settle(40);
    // A 100-wide viewport still lays cards out 160 wide.
    EXPECT_DOUBLE_EQ(canvas->scene().cards().find(flow.stemSegment)->size.width(), kMinimumCardWidth);
    EXPECT_TRUE(std::isfinite(canvas->transform().translateY()));
    // Scale 0 is not restored either.
    params.initialTransform = Transform4::scaleTranslate(0, 10, 10);
    // The key changes together with the transform, so that the canvas takes up the new
    // initialTransform and does not treat it as the one already handled.
    params.viewportKey = QStringLiteral("k2");
    canvas->setParams(params);
    settle();
    // A matrix with scale 0 has no inverse, so points on screen could not be mapped back to the
    // scene.
    EXPECT_TRUE(isUsableTransform(canvas->transform()));
    // A 0×0 viewport and an empty flow build and paint.
    auto empty = paramsOf(*flow.flow);
    empty.segments.clear();
    empty.edges.clear();
    // No area and no cards at once. Places that divide by a width, or take the first card, meet
    // their empty case here, and the grab below forces a paint.
    auto* nothing = show(new SolutionFlowCanvas(empty), {0, 0});
    settle();
    EXPECT_TRUE(nothing->scene().cards().empty());
    (void)nothing->grab();
}

TEST_F(CanvasTest, ACanvasGoneOrAFlowReplacedWithWorkPendingChangesNothing) {
    const auto flow = showcase();
    auto params = paramsOf(*flow.flow);
    params.viewportKey = QStringLiteral("a");
    params.initialTransform = Transform4::translation(0, -200);
    auto* canvas = show(new SolutionFlowCanvas(params));
    // The restore waits in a microtask and the first measurements after the
    // frame; the canvas goes before either runs.
    params.viewportKey = QStringLiteral("b");
    canvas->setParams(params);
    // Deleted directly, with no events run in between, so the pending work is still queued. The
    // settle after it runs that work, which must notice that the canvas is gone; a callback that
    // still used it would touch freed memory.
    delete canvas;
    settle();
    // A flow replaced while a focus animation runs.
    auto* second = show(new SolutionFlowCanvas(paramsOf(*flow.flow)));
    settle(30);
    auto focused = paramsOf(*flow.flow);
    // The last segment lies far from the start of the view, so focusing it needs an animation.
    focused.focusSegmentId = flow.flow->segments().back()->id();
    focused.focusKey = QStringLiteral("k");
    second->setParams(focused);
    // Without a running animation the replacement below would prove nothing, so the test stops
    // here if there is none.
    ASSERT_TRUE(second->controller().isAnimating());
    auto shorter = paramsOf(*flow.flow);
    // The focused last segment is not among the three kept, so the animation's target no longer
    // exists.
    shorter.segments.resize(3);
    shorter.edges.clear();
    second->setParams(shorter);
    // Checked before time moves on: setParams itself stops the animation. The rounds after it then
    // show that nothing left over moves the view to an unusable place.
    EXPECT_FALSE(second->controller().isAnimating());
    settle(20);
    EXPECT_EQ(second->scene().cards().size(), 3u);
    EXPECT_TRUE(isUsableTransform(second->transform()));
}

TEST_F(CanvasTest, TappingAClueCardLightsItsClue) {
    const auto flow = showcase();
    auto controller = std::make_shared<solution_flow::model::PropositionHighlightController>();
    auto params = paramsOf(*flow.flow);
    params.readOnly = true;
    // The controller is shared with the test, which can then see which clue the canvas lit and
    // which occurrences it knows.
    params.highlightController = controller;
    // Tall enough for the card after the stem to be in view, so that the click lands on something
    // visible.
    auto* canvas = show(new SolutionFlowCanvas(params), {900, 1400});
    settle(40);
    // The first segment after the stem cites the clue in its derivation.
    const auto segmentId = flow.flow->segments()[1]->id();
    const auto* card = canvas->preparedCard(segmentId);
    ASSERT_TRUE(card);
    std::optional<QPointF> clueAt;
    // Looks over the card in a grid of 6 by 3 pixels until a point hits an embed. Both loop
    // conditions test clueAt, so the first hit ends the two loops.
    for (double y = 0; y < card->height() && !clueAt; y += 3)
        for (double x = 0; x < card->width() && !clueAt; x += 6)
            if (card->hitAt({x, y}).kind == segments::CardHit::Kind::embed) clueAt = QPointF(x, y);
    ASSERT_TRUE(clueAt);
    // From card coordinates to the viewport by adding the card's corner. That is enough because
    // the tiled profile stays at scale 1; a zoomed canvas would need the scale too.
    const QPointF at = canvas->cardRectInViewport(segmentId).topLeft() + *clueAt;
    QTest::mouseClick(canvas->viewportWidget(), Qt::LeftButton, {}, at.toPoint());
    ASSERT_TRUE(controller->highlightedId());
    EXPECT_EQ(*controller->highlightedId(), flow.citedClue.toString());
    EXPECT_EQ(controller->occurrences().size(), 4u);  // three segment embeds... and the host clue
    // The card's own occurrence is the current one.
    EXPECT_EQ(controller->currentOccurrence()->segId, segmentId);
}

TEST_F(CanvasTest, FreeModeZoomsBetweenTheFitScaleAndTwo) {
    const auto flow = showcase();
    std::optional<FlowCanvasCallbacks> callbacks;
    auto params = paramsOf(*flow.flow);
    params.readOnly = true;
    params.viewportProfile = FlowViewportProfile::presentationFree;
    params.contentMargin = 80;
    params.fitBeforeFocus = true;
    params.onCanvasCallbacks = [&](const FlowCanvasCallbacks& c) { callbacks = c; };
    auto* canvas = show(new SolutionFlowCanvas(params), {1200, 800});
    settle(60);
    ASSERT_TRUE(callbacks);
    // In the free profile the card width is a fixed 480 in the scene, and the transform does the
    // scaling. The tiled profile works its width out from the viewport.
    EXPECT_DOUBLE_EQ(canvas->scene().cards().find(flow.stemSegment)->size.width(), 480);
    const double fit = canvas->minimumScale();
    // Fitting may shrink the flow but does not enlarge it beyond scale 1.
    EXPECT_LE(fit, 1.0);
    callbacks->zoomToActualSize();
    EXPECT_NEAR(canvas->transform().scale(), 1.0, 1e-9);
    render(*canvas, QStringLiteral("flow-canvas-free-1to1-light"));
    QWidget* viewport = canvas->viewportWidget();
    // From scale 1 the limit is reached with the fourth notch, as 1.2 to the fourth is 2.07. The
    // other sixteen must leave the scale at 2.
    for (int i = 0; i < 20; ++i) wheel(viewport, {600, 300}, {0, 120});
    EXPECT_NEAR(canvas->transform().scale(), 2.0, 1e-9);
    render(*canvas, QStringLiteral("flow-canvas-free-2x-light"));
    // Forty steps lead well past the fit scale from 2, so this lands on the lower limit whatever
    // the length of the flow.
    for (int i = 0; i < 40; ++i) callbacks->zoomOut();
    EXPECT_NEAR(canvas->transform().scale(), fit, 1e-9);
    render(*canvas, QStringLiteral("flow-canvas-free-fit-light"));
    // A trackpad scroll pans instead of zooming.
    const double scale = canvas->transform().scale();
    // One step in from the fit scale, so the scroll is tried at a scale that is not at either
    // limit.
    callbacks->zoomIn();
    const auto before = canvas->transform();
    wheel(viewport, {600, 300}, {0, -60}, Qt::ScrollUpdate);
    EXPECT_DOUBLE_EQ(canvas->transform().scale(), before.scale());
    EXPECT_GT(canvas->transform().scale(), scale);
    // Reset: scale 1, the content centred across.
    callbacks->resetView();
    // This also sets the starting scale for the button checks below.
    EXPECT_NEAR(canvas->transform().scale(), 1.0, 1e-9);

    // The presentation's zoom buttons: zoom in, zoom out and fit, no 1:1.
    auto* controls = new CanvasZoomControls({.onZoomIn = callbacks->zoomIn,
                                             .onZoomOut = callbacks->zoomOut,
                                             .onResetScale = callbacks->zoomToActualSize,
                                             .onFitContent = callbacks->resetView,
                                             .showResetScale = false});
    // A child widget added to a window that is already visible stays hidden until show() is
    // called, hence the call further down.
    controls->setParent(canvas->viewportWidget());
    // Gives the controls their real width now, because the next line uses it to place them 16
    // pixels from the right edge.
    controls->adjustSize();
    controls->move(canvas->viewportWidget()->width() - controls->width() - 16, 16);
    controls->show();
    // Zoom in, zoom out and fit. Leaving out the reset button keeps the first two at index 0 and
    // 1, which the clicks below rely on.
    ASSERT_EQ(controls->buttons().size(), 3u);
    QTest::mouseClick(controls->buttons()[0], Qt::LeftButton);
    // One step in from 1 gives 1.2, and one step out divides by 1.2 again and returns to 1.
    EXPECT_NEAR(canvas->transform().scale(), 1.2, 1e-9);
    QTest::mouseClick(controls->buttons()[1], Qt::LeftButton);
    EXPECT_NEAR(canvas->transform().scale(), 1.0, 1e-9);
    render(*canvas, QStringLiteral("flow-canvas-free-controls-light"));
    useTheme(Brightness::dark);
    // The parameters still carry the callback from above, so showing this canvas replaces the
    // stored callbacks with its own.
    auto* dark = show(new SolutionFlowCanvas(params), {1200, 800});
    settle(60);
    // Built without callbacks, as these controls are counted and drawn but not pressed. The fourth
    // button is the one that resets the scale.
    auto* darkControls = new CanvasZoomControls({.showResetScale = true}, dark->viewportWidget());
    darkControls->adjustSize();
    darkControls->move(dark->viewportWidget()->width() - darkControls->width() - 16, 16);
    darkControls->show();
    EXPECT_EQ(darkControls->buttons().size(), 4u);
    render(*dark, QStringLiteral("flow-canvas-free-controls-dark"));
}

// A host layer that records the pointers it gets.
class RecordingLayer : public FlowCanvasOverlayLayer {
public:
    // The list belongs to the test. The layer just keeps a pointer, so the list must exist as long
    // as pointer events can reach the layer.
    explicit RecordingLayer(std::vector<QPointF>* downs) : downs_(downs) {}
    void paint(QPainter&, const QRectF&) override {}
    void pointerEvent(const FlowOverlayPointerEvent& event) override {
        // Counts presses alone, so a full click adds one entry although it also has a release.
        if (event.phase == FlowOverlayPointerEvent::Phase::down) downs_->push_back(event.position);
    }

private:
    std::vector<QPointF>* downs_;
};

TEST_F(CanvasTest, TheOverlayLayerTakesPointersThroughItsStages) {
    FlowCanvasLayerStages stages;
    const QSizeF viewport(800, 600);
    // The stages are tried on their own first, with a content box of 100 by 100 in a viewport of
    // 800 by 600.
    stages.update({}, viewport, Transform4::identity(), QSizeF(100, 100));
    EXPECT_TRUE(stages.takes({50, 50}));
    // Outside the content's box but within the viewport's size of it: the
    // inner stage still takes it.
    EXPECT_TRUE(stages.takes({500, 500}));
    // Turning off hit testing refuses even a point inside the content's box.
    stages.update({.hitTestable = false}, viewport, Transform4::identity(), QSizeF(100, 100));
    EXPECT_FALSE(stages.takes({50, 50}));
    const auto mapped = stageSettingsOf({true, true, false}, false, viewport);
    EXPECT_TRUE(mapped.active);
    EXPECT_TRUE(mapped.gateEnabled);
    EXPECT_FALSE(mapped.allowUnlistedKinds);
    EXPECT_FALSE(mapped.outer);
    // The margin is the viewport's size itself, the reach that let the layer take (500, 500)
    // above.
    EXPECT_EQ(mapped.hitMargin, viewport);

    // On the canvas: a press on the layer goes to it and does not pan or tap.
    const auto flow = showcase();
    std::vector<QPointF> downs;
    auto params = paramsOf(*flow.flow);
    params.readOnly = true;
    params.viewportProfile = FlowViewportProfile::presentationFree;
    // The canvas gets a new layer from this builder and owns it, while the recorded presses stay
    // in the test's list.
    params.overlayBuilder = [&](QSizeF) { return std::make_unique<RecordingLayer>(&downs); };
    auto* canvas = show(new SolutionFlowCanvas(params));
    settle(30);
    QTest::mouseClick(canvas->viewportWidget(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(downs.size(), 1u);
    // The same click at the same place, with one flag changed. The count must stay at 1, so the
    // canvas has to pass changed flags on to a layer that is already showing.
    params.overlayFlags.hitTestable = false;
    canvas->setParams(params);
    QTest::mouseClick(canvas->viewportWidget(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(downs.size(), 1u);
}

TEST_F(CanvasTest, ALargeFlowFarZoomedOutDrawsFramesOnly) {
    // Many more cards than the viewport holds at scale 1, so a far zoom brings a large number of
    // them into one frame.
    const auto flow = testing_support::buildSeededFlow({.segments = 300});
    auto params = paramsOf(*flow);
    params.readOnly = true;
    params.viewportProfile = FlowViewportProfile::presentationFree;
    std::optional<FlowCanvasCallbacks> callbacks;
    params.onCanvasCallbacks = [&](const FlowCanvasCallbacks& c) { callbacks = c; };
    auto* canvas = show(new SolutionFlowCanvas(params), {1200, 800});
    // More rounds than in the other tests, because 300 cards have to be measured.
    settle(80);
    ASSERT_TRUE(callbacks);
    // Sixty steps of 1.2 would shrink the view more than fifty thousand times, so the zoom ends at
    // its lower limit.
    for (int i = 0; i < 60; ++i) callbacks->zoomOut();
    EXPECT_LT(canvas->transform().scale(), 0.35);
    render(*canvas, QStringLiteral("flow-canvas-300-far-out-light"));
    // The count is of cards painted in the last frame, so the saved picture comes from a frame
    // that drew over 20 of them.
    EXPECT_GT(canvas->lastPaintedCards(), 20);
}

// A clue embedded twice in the step where it starts: its first card is the
// origin, the second reuses it, and so does its card in the next step. An
// editor that does not say which field it shows leaves the tone to the
// segments.
TEST_F(CanvasTest, AClueEmbeddedTwiceWhereItStartsIsItsOriginThenReused) {
    namespace models = protocol::models;
    using content::embeds::PropositionCardTone;
    const auto clueId = protocol::Uuid::parse(QStringLiteral("c1000000-0000-4000-8000-000000000001"));
    const auto first = protocol::Uuid::parse(QStringLiteral("c1000000-0000-4000-8000-000000000002"));
    const auto second = protocol::Uuid::parse(QStringLiteral("c1000000-0000-4000-8000-000000000003"));
    const auto clue = testing_support::clueEmbedInsert(clueId, QStringLiteral("小球从静止释放"));
    const auto text = [&](std::vector<platform::json::Json> ops) {
        // A rich text document ends with a newline, so the helper adds it and the callers list
        // just the content.
        ops.push_back(platform::json::Json{{"insert", "\n"}});
        return QString::fromStdString(platform::json::encode(platform::json::Json(ops)));
    };
    // One character long, and an embed also takes one place. In the sequence words, clue, words,
    // clue, the clue cards are therefore at offsets 1 and 3.
    const auto words = platform::json::Json{{"insert", "由"}};
    const auto segment = [&](const protocol::Uuid& id, const QString& derivation, const char* step) {
        return models::SolutionSegment::create({.id = id,
                                                .role = models::SolutionSegmentRole::main,
                                                .type = models::SolutionSegmentType::logical,
                                                .matchClaims = std::vector<models::Ptr<models::SolutionMatchClaim>>{},
                                                .derivationDelta = derivation,
                                                .propositionIds = std::vector{clueId},
                                                .stepKey = QString::fromLatin1(step)});
    };
    const auto flow = models::SolutionFlow::create(
        {.id = protocol::Uuid::parse(QStringLiteral("c1000000-0000-4000-8000-000000000004")),
         .scopeKind = models::SolutionFlowScopeKind::problem,
         .scopeRefId = QStringLiteral("content-1"),
         .segments = std::vector{segment(first, text({words, clue, words, clue}), "step:1"),
                                 segment(second, text({clue}), "step:2")},
         .edges = std::vector<models::Ptr<models::SolutionSegmentEdge>>{},
         .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{},
         .propositionLedger = std::vector{models::SolutionProposition::create(
             {.id = clueId, .text = QStringLiteral("小球从静止释放"), .linkedSegmentIds = std::vector{first},
              .originSegmentId = first})}});
    // Built once from the flow and shared by the cases, as the canvas's cards would share it.
    const auto origins = std::make_shared<CanvasClueOrigins>(flow);
    const auto highlight = std::make_shared<solution_flow::model::PropositionHighlightController>();

    // One editor to try: its segment, whether it is told which field it shows, the offsets of its
    // clue cards, the tone the context answers for them and the tone that is finally drawn.
    struct Case {
        protocol::Uuid segment;
        bool tagged;
        std::vector<qint64> offsets;
        std::vector<std::optional<PropositionCardTone>> occurrence;
        std::vector<PropositionCardTone> drawn;
    };
    // The first and third cases show the same text. Tagged, the cards at 1 and 3 are told apart as
    // origin and reuse; untagged, the context has no answer, and both are drawn as origin because
    // the clue starts in that segment.
    const std::vector<Case> cases = {
        {first, true, {1, 3}, {PropositionCardTone::origin, PropositionCardTone::reuse},
         {PropositionCardTone::origin, PropositionCardTone::reuse}},
        {second, true, {0}, {PropositionCardTone::reuse}, {PropositionCardTone::reuse}},
        {first, false, {1, 3}, {std::nullopt, std::nullopt}, {PropositionCardTone::origin, PropositionCardTone::origin}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment.toString().toStdString() + (c.tagged ? " tagged" : ""));
        // Compares by id to pick the stored text of the segment the case names.
        const auto& stored = c.segment == first ? flow->segments()[0]->derivationDelta() : flow->segments()[1]->derivationDelta();
        auto controller = platform::richtext::RichTextController::create(
            platform::richtext::Delta::fromJson(platform::json::parse(stored->toStdString())));
        auto builders = canvasCardEmbedBuilders({}, flow, origins, highlight, c.segment, std::nullopt);
        // The clue builder has to come last in the list. If that order changes, the cast gives
        // null and the assertion stops the test.
        const auto* builder = dynamic_cast<const content::embeds::PropositionEmbedBuilder*>(builders.back().get());
        ASSERT_NE(builder, nullptr);
        platform::richtext::RichTextEditor editor(controller);
        // The tag sits on the editor, and the context is given that editor when it is asked for a
        // tone. Skipping it produces the nullopt answers of the third case.
        if (c.tagged) solution_flow::model::setClueFieldKind(editor, solution_flow::model::PropositionRefFieldKind::derivation);
        editor.setEmbedBuilders(builders);
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            // The view matters as well as the clue's id: both cards in the first segment have the
            // same id, and their views are what tells them apart.
            const auto* view = editor.embedViewAt(c.offsets[i]);
            ASSERT_NE(view, nullptr);
            const auto& context = builder->settings().context;
            EXPECT_EQ(context->occurrenceTone(clueId.toString(), *view, &editor), c.occurrence[i]);
            // The same question is passed on through the lambda, so this checks what the look
            // makes of the answer, including the fallback when it is nullopt.
            const auto look = content::embeds::propositionEmbedLook(clue["insert"], builder->settings(), [&](const QString& id) {
                return context->occurrenceTone(id, *view, &editor);
            });
            EXPECT_EQ(look.tone, c.drawn[i]);
        }
    }
}

}  // namespace
}  // namespace canvas_testing

namespace canvas_testing {
namespace {

using namespace solution_flow::canvas;
namespace segments = solution_flow::segments;

// A mouse drag that starts on a card's text selects within that field and
// Ctrl+C copies it; it neither pans nor taps. A click elsewhere clears it.
TEST_F(CanvasTest, ADragOverACardsTextSelectsItAndCtrlCCopiesIt) {
    const auto flow = showcase();
    std::optional<protocol::Uuid> selected;
    auto params = paramsOf(*flow.flow);
    // Set so that a tap would show: if the drag were taken for one, selected would get a value.
    params.onSelectSegment = [&](const protocol::Uuid& id) { selected = id; };
    auto* canvas = show(new SolutionFlowCanvas(params));
    settle(40);
    const auto* card = canvas->preparedCard(flow.parallelA);
    ASSERT_TRUE(card);
    const QRectF rect = canvas->cardRectInViewport(flow.parallelA);
    ASSERT_FALSE(rect.isEmpty());
    // The first point of the card that lies on a field's text.
    std::optional<QPointF> onText;
    segments::CardTextField field;
    // Goes down the card at x 40 in steps of 2. The loop ends as soon as a point is found, so
    // field still describes the field at that point when it is used below.
    for (double y = 0; y < card->height() && !onText; y += 2) {
        const QPointF local(40, y);
        field = card->textFieldAt(local);
        // Clue cards inside a field are skipped, since a press there belongs to the embed and not
        // to the text.
        if (field.document && card->hitAt(local).kind != segments::CardHit::Kind::embed) onText = local;
    }
    ASSERT_TRUE(onText) << "the card shows no text";
    // Four pixels further down, the press is inside the line and not on its upper edge.
    const QPoint start = (rect.topLeft() + *onText + QPointF(0, 4)).toPoint();
    const auto transformBefore = canvas->transform();
    auto* viewport = canvas->viewportWidget();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(60, 0));
    // A sideways drag, first 60 and then 160 pixels, so the selection grows along the line.
    QTest::mouseMove(viewport, start + QPoint(160, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(160, 0));
    settle();
    EXPECT_FALSE(selected);
    // Checked in addition to the transform: the tiled profile does not move sideways, so a drag
    // wrongly taken as a pan could leave the matrix unchanged.
    EXPECT_FALSE(canvas->userMoved());
    EXPECT_EQ(canvas->transform(), transformBefore);
    // The field refers to the document the canvas draws from, so the selection made by the mouse
    // can be read here.
    ASSERT_TRUE(field.document->hasSelection());
    const QString text = field.document->selectedText();
    EXPECT_FALSE(text.trimmed().isEmpty());
    render(*canvas, QStringLiteral("flow-canvas-text-selection-light"));

    // Emptied first, so text left by something else cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(viewport, Qt::Key_C, Qt::ControlModifier);
    settle();
    // Compares trimmed text with contains(), since white space at the ends of the selection does
    // not matter here.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(text.trimmed()))
        << QGuiApplication::clipboard()->text().toStdString() << " / " << text.toStdString();

    // A click on the card clears the selection and taps as before.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, start);
    settle();
    EXPECT_FALSE(field.document->hasSelection());
    EXPECT_EQ(selected, flow.parallelA);
}

}  // namespace
}  // namespace canvas_testing

namespace canvas_testing {
namespace {

// A field that ends in a view taking a whole line (a clue card, a table, a
// picture) shows it below its last line of text: the card is as tall as
// that, or the view hangs below the card.
TEST_F(CanvasTest, AFieldEndingInAWholeLineViewIsMeasuredWithIt) {
    const auto flow = showcase();
    const auto& stem = flow.flow->segments().front();
    // The helper below replaces the first segment but reads the height by the stem's id, so the
    // two must be the same segment.
    ASSERT_EQ(stem->id(), flow.stemSegment);
    // Shows the flow with another narrative in its stem and returns the measured height of that
    // card. An empty picture name means that no picture is saved.
    const auto heightWith = [&](const QString& narrative, const QString& renderName = {}) {
        auto params = paramsOf(*flow.flow);
        params.readOnly = true;
        // copyWith makes a new segment, and the parameters hold their own list, so the showcase
        // flow stays as it was for the next call.
        params.segments.front() = stem->copyWith({.narrativeDelta = protocol::models::Replace<QString>(narrative)});
        auto* canvas = show(new SolutionFlowCanvas(params));
        settle(30);
        if (!renderName.isEmpty()) render(*canvas, renderName);
        // Read before the canvas is deleted on the next line, because the sizes belong to it.
        const double height = canvas->measuredSizes().at(flow.stemSegment).height();
        delete canvas;
        return height;
    };
    const QString text = QStringLiteral("题干给出三条关键信息：释放条件、最低点速度与所求压力。");
    // In a raw string the backslash and n reach the JSON parser as two characters, and the parser
    // turns them into the newline that ends the text.
    const double textOnly = heightWith(QStringLiteral(R"([{"insert":"%1\n"}])").arg(text));
    // The stored explanation: the text, then a clue card at its end.
    const double withClue = heightWith(*stem->narrativeDelta(), QStringLiteral("flow-canvas-stem-card-light"));
    // If the clue card were left out of the measurement, the two heights would be about equal.
    // With text alone at 100, the full field must come to at least 120.
    EXPECT_GE(withClue - textOnly, 20);
    // The dark run is there for its picture; the height it returns is not compared.
    useTheme(Brightness::dark);
    (void)heightWith(*stem->narrativeDelta(), QStringLiteral("flow-canvas-stem-card-dark"));
}

}  // namespace
}  // namespace canvas_testing

namespace canvas_testing {
namespace {

// The clue card keeps a picture of itself; painted under a zoomed-out
// canvas's scale it must look as the card drawn small does, not as the card
// at full size cut to its small rectangle.
TEST_F(CanvasTest, AClueCardPaintedZoomedOutIsDrawnAtThatScale) {
    const auto flow = showcase();
    // The segment after the stem, whose derivation cites a clue and so contains a clue card.
    const auto& segment = flow.flow->segments()[1];
    auto controller = platform::richtext::RichTextController::create(
        platform::richtext::Delta::fromJson(platform::json::parse(segment->derivationDelta()->toStdString())));
    const auto origins = std::make_shared<CanvasClueOrigins>(flow.flow);
    const auto highlight = std::make_shared<solution_flow::model::PropositionHighlightController>();
    platform::richtext::RichTextEditor editor(controller);
    editor.setEmbedBuilders(canvasCardEmbedBuilders({}, flow.flow, origins, highlight, segment->id(), std::nullopt));
    const platform::richtext::EmbedView* view = nullptr;
    // Tries the first eight offsets and keeps the first embed that fills a line. An offset without
    // an embed gives null, which the condition passes over.
    for (qint64 offset = 0; offset < 8 && !view; ++offset)
        if (auto* found = editor.embedViewAt(offset); found && found->takesWholeLine()) view = found;
    ASSERT_NE(view, nullptr);
    // The view is laid out once for a width of 600, and the scale goes on the painter. That is the
    // situation on a zoomed canvas: full-size geometry, small output.
    const QSizeF size = view->size(600);
    const auto paintAt = [&](double scaleX, double scaleY) {
        // Rounded up, with two spare pixels, so smoothed edges are not cut off. A width of 600 at
        // scale 0.5 gives an image 302 wide.
        QImage image(QSize(int(std::ceil(size.width() * scaleX)) + 2, int(std::ceil(size.height() * scaleY)) + 2),
                     QImage::Format_ARGB32_Premultiplied);
        // A white ground in both images, so the grey values compared below differ by what the card
        // draws and not by what lies behind it.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scaleX, scaleY);
        view->paint(painter, QRectF(QPointF(0, 0), size));
        return image;
    };
    // Scales that differ across and down (by a hair) draw the card directly:
    // what it looks like at that scale.
    const QImage expected = paintAt(0.5, 0.5000001);
    for (int round = 0; round < 2; ++round) {  // the picture is made, then reused
        const QImage drawn = paintAt(0.5, 0.5);
        // The loops below read both images at the same coordinates, so their sizes have to match.
        ASSERT_EQ(drawn.size(), expected.size());
        // Adds up the grey differences, from 0 to 255 a pixel, and divides by the number of
        // pixels. The limit applies to the mean, so a few differing pixels at letter edges do not
        // matter, but a card drawn at the wrong size does.
        double difference = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                difference += std::abs(qGray(drawn.pixel(x, y)) - qGray(expected.pixel(x, y)));
        // Text smoothing differs a little between the two; the card at full
        // size cut down differs by over 40.
        EXPECT_LT(difference / (drawn.width() * drawn.height()), 20.0) << round;
    }
}

}  // namespace
}  // namespace canvas_testing
