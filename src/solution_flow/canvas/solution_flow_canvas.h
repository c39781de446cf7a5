#pragma once

#include "platform/state/subscription.h"
#include "platform/ui/themed.h"
#include "solution_flow/canvas/connector_geometry.h"
#include "solution_flow/canvas/flow_canvas_layer.h"
#include "solution_flow/canvas/flow_canvas_params.h"
#include "solution_flow/canvas/flow_viewport_controller.h"
#include "solution_flow/canvas/scene_frame.h"
#include "solution_flow/canvas/zoom_plan.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <unordered_map>

class QVBoxLayout;
class QWheelEvent;
class QKeyEvent;
class QTouchEvent;
class QNativeGestureEvent;

namespace solution_flow::segments {
class CardFieldDocument;
class PreparedSegmentCard;
}

// The solution flow (途衡) as one painted canvas: a column of step cards on
// a rail over a 40-unit grid, scrolled vertically at scale 1 in the editor
// and the previews, panned and zoomed freely in the presentation. Cards are
// prepared once per record, width and theme and painted; only those that
// meet the viewport are painted (a binary search over the column, which is
// sorted by card top). The canvas never changes the flow: it reports taps,
// deletes and viewport changes through the host's callbacks, and the host
// hands it new parameters.
namespace solution_flow::canvas {

class FlowCanvasViewport;
class CanvasClueOrigins;

class SolutionFlowCanvas : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SolutionFlowCanvas(SolutionFlowCanvasParams params, QWidget* parent = nullptr);
    ~SolutionFlowCanvas() override;

    // A host rebuild with new inputs.
    void setParams(SolutionFlowCanvasParams params);
    [[nodiscard]] const SolutionFlowCanvasParams& params() const { return params_; }

    [[nodiscard]] const SceneFrame& scene() const { return scene_; }
    [[nodiscard]] FlowViewportController& controller() { return *controller_; }
    [[nodiscard]] const Transform4& transform() const { return controller_->transform(); }
    [[nodiscard]] const MeasuredSizes& measuredSizes() const { return measuredSizes_; }
    [[nodiscard]] QWidget* viewportWidget() const;
    [[nodiscard]] QWidget* toolbarWidget() const { return toolbar_; }
    [[nodiscard]] const FlowCanvasViewport* viewport() const { return viewport_; }
    // A card's rectangle in the viewport's coordinates; empty when none.
    [[nodiscard]] QRectF cardRectInViewport(const Uuid& segmentId) const;
    [[nodiscard]] const segments::PreparedSegmentCard* preparedCard(const Uuid& segmentId) const;
    [[nodiscard]] bool userMoved() const { return userMoved_; }
    [[nodiscard]] bool fitted() const { return fitted_; }
    [[nodiscard]] int buildCount() const { return buildCount_; }
    // The zoom operations handed to the host (also for tests).
    [[nodiscard]] FlowCanvasCallbacks canvasCallbacks();
    [[nodiscard]] double minimumScale() const;
    // How many cards the last paint drew.
    [[nodiscard]] int lastPaintedCards() const { return lastPaintedCards_; }

protected:
    void themeChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FlowCanvasViewport;
    struct CardSlot;

    void build();
    void requestBuild();
    void rememberCanvasFlow();
    void detectWidthChange(double width);
    void detectIdentityChange();
    // The scene inputs of this build; `grown` adds the zoomed-out growth.
    [[nodiscard]] SceneInputs sceneInputs(bool grown) const;
    [[nodiscard]] SceneFrame computeScene() const;
    void clearZoomCells();
    void noteSceneChanged();
    void measureVisibleCards();
    void scheduleMeasurementSlice();
    void measureSlice();
    [[nodiscard]] segments::PreparedSegmentCard* ensureCard(std::size_t index, double width);
    [[nodiscard]] std::optional<Transform4> transformToRestore() const;
    bool applyRestore(const std::optional<Transform4>& target, bool identityChanged);
    bool serveFocus(bool restored, bool waitingForFit);
    bool serveReveal(bool restored, bool waitingForFit);
    void refitAfterLayout(bool skipFit, bool suppressClamp, bool clampOnly, bool holdClamp,
                          const std::optional<Transform4>& restored);
    void scheduleVerticalClamp();
    void bringContentBackIfGone();
    void keepCardsInViewWhileLive();
    void reportGeometry();
    void reportViewportChanged();
    void updateToolbar();
    void placeCornerOverlay();
    void handCallbacksIfChanged();
    void onHighlightChanged();

    // Input, from the viewport widget.
    void paintViewport(QPainter& painter, const QRectF& exposed);
    void pointerDown(QPointF point, bool touch);
    void pointerMove(QPointF point, bool touch);
    void pointerUp(QPointF point, bool touch, bool cancelled);
    void wheel(QWheelEvent* event);
    bool key(QKeyEvent* event);
    void nativeGesture(QNativeGestureEvent* event);
    void touch(QTouchEvent* event);
    void panStart();
    void panUpdate(double dy);
    void panEnd();
    void tapAt(QPointF point, QPointF pressPoint);
    void zoomCanvasTo(double targetScale, QPointF focal);
    void applyZoomPlan(const ZoomPlan& plan);
    void resetView();

    [[nodiscard]] bool free() const { return params_.viewportProfile == FlowViewportProfile::presentationFree; }
    [[nodiscard]] QSizeF viewportSize() const;
    [[nodiscard]] const QRectF& scrollRectForController() const;
    [[nodiscard]] std::optional<QRectF> focusRectForController() const;
    [[nodiscard]] QPointF toScene(QPointF viewportPoint) const;
    [[nodiscard]] std::optional<std::size_t> cardIndexAt(QPointF scenePoint) const;
    [[nodiscard]] bool allMeasured() const;

    SolutionFlowCanvasParams params_;
    model::FlowPtr canvasFlow_;
    std::shared_ptr<CanvasClueOrigins> clueOrigins_;
    std::optional<Uuid> stemSegmentId_;
    std::shared_ptr<FlowViewportCells> cells_ = std::make_shared<FlowViewportCells>();
    std::unique_ptr<FlowViewportController> controller_;
    platform::state::Subscription transformListener_;
    platform::state::Subscription highlightListener_;
    std::shared_ptr<model::PropositionHighlightController> listenedController_;

    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> toolbar_;
    FlowCanvasViewport* viewport_ = nullptr;
    QPointer<QWidget> cornerOverlay_;
    std::unique_ptr<FlowCanvasOverlayLayer> overlay_;
    bool overlayOwnsPointer_ = false;
    FlowCanvasLayerStages overlayStages_;

    SceneFrame scene_;
    FlowConnectorGeometry connectors_;
    MeasuredSizes measuredSizes_;
    std::unordered_map<Uuid, std::unique_ptr<CardSlot>> cards_;
    bool sliceScheduled_ = false;

    // The cells of the re-fit, the requests and the restore.
    std::optional<double> lastWidth_;
    bool fitted_ = false;
    bool userMoved_ = false;
    QString refitSignature_;
    bool skipNextClamp_ = false;
    std::optional<QString> lastFocusKey_;
    std::optional<Uuid> pendingFocusSegmentId_;
    model::FlowFocusViewportMode pendingFocusMode_ = model::FlowFocusViewportMode::centerPreserveScale;
    std::optional<QString> lastRevealKey_;
    std::optional<Uuid> pendingRevealSegmentId_;
    std::optional<Transform4> lastRestoredTransform_;
    std::optional<QString> lastViewportKey_;
    bool ignoreInitialTransform_ = false;
    bool focusSuppressed_ = false;
    bool interacting_ = false;
    bool scaledDuringGesture_ = false;
    bool widthChangedThisBuild_ = false;
    bool identityChangedThisBuild_ = false;
    std::size_t previousSegmentCount_ = 0;
    bool emptied_ = false;
    // Free mode.
    std::optional<FrozenSceneFrame> frozenFrame_;
    std::optional<double> zoomBaseline_;
    // The zoomed-out scale in use and what the scene is grown by for it.
    std::optional<double> requestedScale_;
    std::optional<SceneMargins> sceneMargins_;
    // The fit scale of the scene before that growth.
    double freshFitScale_ = 1;
    bool wasLive_ = false;
    LectureWidthPhase widthPhase_ = LectureWidthPhase::idle;
    QString callbacksSignature_;
    std::optional<double> pinchStartDistance_;
    Transform4 pinchStartTransform_;

    // What was last reported.
    std::optional<std::tuple<QRectF, QRectF, QSizeF>> reportedGeometry_;
    std::optional<QPointF> reportedOrigin_;

    // The press being tracked.
    struct Press {
        QPointF start;
        QPointF last;
        bool touch = false;
        bool panning = false;
        bool active = false;
        // A mouse press on a field's text selects instead of panning.
        bool onText = false;
        bool selecting = false;
    };
    Press press_;

    // The text selected in one field of one card. The card is looked up
    // again before each use: a rebuilt card has dropped it.
    struct TextSelection {
        Uuid segmentId;
        const segments::PreparedSegmentCard* card = nullptr;
        segments::CardFieldDocument* document = nullptr;
        QPointF fieldOrigin;  // the field's top-left in the scene
        int anchor = 0;
    };
    std::optional<TextSelection> textSelection_;
    [[nodiscard]] segments::CardFieldDocument* selectedField() const;
    bool beginTextSelection(QPointF point);
    void clearTextSelection();

    bool building_ = false;
    bool placingCorner_ = false;
    bool buildRequested_ = false;
    int buildCount_ = 0;
    int lastPaintedCards_ = 0;
    int generation_ = 0;
};

// The viewport area: paints what the canvas lays out and hands it its input.
class FlowCanvasViewport : public QWidget {
    Q_OBJECT

public:
    explicit FlowCanvasViewport(SolutionFlowCanvas& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    SolutionFlowCanvas& canvas_;
};

// Wheel deltas in the canvases' unit: the pixel delta when there is one,
// else the angle delta (120 a notch); scrolling down is positive.
[[nodiscard]] QPointF canvasWheelDelta(const QWheelEvent& event);

}  // namespace solution_flow::canvas
