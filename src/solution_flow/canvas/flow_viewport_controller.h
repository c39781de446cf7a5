/*
 * Couples a notifying transform holder with a controller that listens to it, so a pan written
 * straight to the holder comes back through the clamps. The view and the controller also share a
 * set of cells, by which gesture state and a vertical pin reach the rules without a method call.
 * Outside writes are held to the rules only once a viewport and content rectangle have been given.
 * Moves may animate, and work that must wait for them is handed to runWhenIdle.
 */
#pragma once

#include "platform/state/observer_list.h"
#include "platform/ui/animation.h"
#include "solution_flow/canvas/viewport_rules.h"
#include "solution_flow/model/flow_viewport.h"

#include <QMarginsF>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The canvas viewport's transform and the rules that move it: the two
// profiles' clamps, the focus rectangle kept in view, 280 ms programmatic
// moves, wheel and trackpad scrolling, and the fit, reveal and centre
// operations with which the canvas answers focus requests.
namespace solution_flow::canvas {

using model::FlowViewportProfile;

// The transform holder the view paints through. Listeners hear of every
// write except the silent ones.
class TransformHolder {
public:
    [[nodiscard]] const Transform4& value() const { return value_; }
    void set(const Transform4& t) {
        // Stored before the notification, so listeners read the new value. A listener may call set
        // again, as the controller does to correct a pan, which nests a second notification inside
        // the first.
        value_ = t;
        listeners_.notify();
    }
    // No listener runs, so the controller's clamp does not see this write either.
    void setSilently(const Transform4& t) { value_ = t; }
    [[nodiscard]] platform::state::Subscription observe(std::function<void()> listener) {
        return listeners_.add(std::move(listener));
    }

private:
    Transform4 value_;
    platform::state::ObserverList<> listeners_;
};

// Cells the canvas view shares with its controller.
struct FlowViewportCells {
    // Reference for keeping the focus in view during a gesture; while it is empty the controller's
    // last transform is used.
    std::optional<Transform4> gestureStartTransform;
    // While set, fits, reveals and centrings do nothing, and a corrected outside write gets this y
    // translation. jumpTo does not consult it.
    std::optional<double> pinnedVerticalOffset;
    // With two or more entries outside writes pass unclamped, so a pinch is not corrected under
    // the fingers; settleAfterInteraction can clamp the result afterwards.
    std::map<int, QPointF> activePointers;
};

// Matters only in the free profile; the tiled one scrolls vertically for both kinds.
enum class ScrollDeviceKind { mouse, trackpad };

class FlowViewportController {
public:
    static constexpr auto kAnimationDuration = std::chrono::milliseconds(280);

    // A null cells pointer is replaced by a private set, so the methods can read the cells without
    // a check. maxScale limits fitToScene only; wheel zoom takes its limits with each call.
    FlowViewportController(FlowViewportProfile profile, double maxScale, std::shared_ptr<FlowViewportCells> cells);
    ~FlowViewportController();
    // Not copyable, because the listener and the animation callbacks capture this.
    FlowViewportController(const FlowViewportController&) = delete;
    FlowViewportController& operator=(const FlowViewportController&) = delete;

    // 1.
    [[nodiscard]] TransformHolder& transformationController() { return holder_; }
    // 2.
    bool fitToScene(const QRectF& focusRect, const QRectF& sceneRect, QSizeF viewport, bool animate = false,
                    bool keepTop = false, std::optional<QRectF> clampRect = std::nullopt);
    // 3. and 4.
    void revealRect(const QRectF& rect, const QRectF& sceneRect, QSizeF viewport, QMarginsF insets = {},
                    bool animate = false);
    void centerRect(const QRectF& rect, const QRectF& sceneRect, QSizeF viewport, QMarginsF insets = {},
                    bool animate = false);
    // 5.
    void jumpTo(const Transform4& t, QSizeF viewport, const QRectF& contentRect);
    // 6.
    void setMatrixSilently(const Transform4& t);
    // 7.
    [[nodiscard]] static bool matricesEqual(const Transform4& a, const Transform4& b, double tolerance = 0.001) {
        // The namespace qualifier is needed: unqualified, the name would find this member and
        // recurse.
        return canvas::matricesEqual(a, b, tolerance);
    }
    // 8.
    void clampToScene(const QRectF& contentRect, QSizeF viewport, std::optional<QRectF> focusRect = std::nullopt,
                      std::optional<Transform4> from = std::nullopt);
    // 9.
    void settleAfterInteraction(const QRectF& contentRect, std::optional<QRectF> focusRect, QSizeF viewport);
    // 10. and 11.
    void stopAnimation(bool runWaiting = true);
    [[nodiscard]] bool isAnimating() const { return animation_.isRunning(); }
    // 12. True when the view moved.
    bool handlePointerScroll(QPointF delta, QPointF focalPoint, ScrollDeviceKind kind, QSizeF viewport,
                             const QRectF& contentRect, double minScale, double maxScale,
                             std::optional<QRectF> focusRect = std::nullopt);
    // 13.
    void runWhenIdle(std::function<void()> callback);
    // 14.
    void recordScrollRect(std::optional<QRectF> rect) { recordedScrollRect_ = rect; }
    // 15.
    void updateMetrics(QSizeF viewport, const QRectF& contentRect, std::optional<QRectF> clampRect = std::nullopt,
                       std::optional<QRectF> focusRect = std::nullopt);

    [[nodiscard]] const Transform4& transform() const { return holder_.value(); }
    [[nodiscard]] FlowViewportProfile profile() const { return profile_; }
    // Moves by a pure vertical delta in scene units (keys, tiled wheels).
    bool scrollBy(const QRectF& contentRect, QSizeF viewport, double delta);
    [[nodiscard]] const std::optional<QRectF>& recordedScrollRect() const { return recordedScrollRect_; }

private:
    [[nodiscard]] bool free() const { return profile_ == FlowViewportProfile::presentationFree; }
    [[nodiscard]] bool pinned() const { return cells_->pinnedVerticalOffset.has_value(); }
    void setMetrics(QSizeF viewport, const QRectF& contentRect);
    [[nodiscard]] Transform4 constrainTransform(const Transform4& t, std::optional<Transform4> from) const;
    void setTarget(Transform4 t, QSizeF viewport, const QRectF& contentRect, bool animate);
    void setTargetUnconstrained(const Transform4& t, QSizeF viewport, const QRectF& contentRect, bool animate);
    void applyTransform(const Transform4& t);
    void animateTo(const Transform4& t);
    void onAnimationValue(double value);
    void onTransformChanged();
    void runWaiting();

    FlowViewportProfile profile_;
    double maxScale_;
    std::shared_ptr<FlowViewportCells> cells_;
    TransformHolder holder_;
    // Closed in the destructor, since its callback reaches into this object.
    platform::state::Subscription holderListener_;
    bool applying_ = false;
    // The last transform written here or accepted from outside. Comparing its scale with a new one
    // tells a zoom from a pan.
    std::optional<Transform4> lastTransform_;
    // This and the content rectangle stay empty until the first metrics arrive, which
    // onTransformChanged takes as a sign to leave writes alone.
    std::optional<QSizeF> viewportSize_;
    std::optional<QRectF> contentRect_;
    // Set by updateMetrics only; until then the free profile clamps to the content rectangle.
    std::optional<QRectF> clampRect_;
    std::optional<QRectF> focusRect_;
    // Kept for callers to read back; the clamps here do not use it.
    std::optional<QRectF> recordedScrollRect_;
    // Ticks are ignored while either endpoint is empty. That lets stopAnimation clear both and
    // then rewind the clock to 0 without moving the view back.
    std::optional<Transform4> animationStart_;
    std::optional<Transform4> animationEnd_;
    std::vector<std::function<void()>> waiting_;
    // Declared last and so destroyed first, before the fields its callbacks use.
    platform::ui::Animation animation_;
};

}  // namespace solution_flow::canvas
