/*
 * Moves one transform under the tiled or the free rules. Calls that carry a viewport and content
 * rectangle store them first, because the clamps, including those on later outside writes, read
 * the stored values. Programmatic moves then either write at once or animate from the current
 * transform to the target. Notifying writes made here go through applyTransform, whose flag stops
 * the holder's listener from clamping them again; writes made straight on the holder are corrected
 * in onTransformChanged. Callbacks queued during an animation run when it ends, is replaced or is
 * stopped, unless the stop asks to drop them.
 */
#include "solution_flow/canvas/flow_viewport_controller.h"

#include "platform/ui/cubic_curve.h"

#include <cmath>

namespace solution_flow::canvas {

namespace {
constexpr platform::ui::CubicCurve kViewportCurve{0.645, 0.045, 0.355, 1.0};
}

FlowViewportController::FlowViewportController(FlowViewportProfile profile, double maxScale,
                                               std::shared_ptr<FlowViewportCells> cells)
    : profile_(profile),
      maxScale_(maxScale),
      cells_(cells ? std::move(cells) : std::make_shared<FlowViewportCells>()),
      animation_([this](double value) { onAnimationValue(value); }, [this] { runWaiting(); }) {
    holderListener_ = holder_.observe([this] { onTransformChanged(); });
}

FlowViewportController::~FlowViewportController() { holderListener_.close(); }

// Leaves clampRect_ alone, so in the free profile the rectangle from the last updateMetrics goes
// on bounding moves even when a later call brings another content rectangle.
void FlowViewportController::setMetrics(QSizeF viewport, const QRectF& contentRect) {
    viewportSize_ = viewport;
    contentRect_ = contentRect;
}

void FlowViewportController::updateMetrics(QSizeF viewport, const QRectF& contentRect, std::optional<QRectF> clampRect,
                                           std::optional<QRectF> focusRect) {
    setMetrics(viewport, contentRect);
    // The two optionals differ when empty: no clamp rectangle resets the clamp to the content,
    // while no focus rectangle keeps the earlier focus.
    clampRect_ = clampRect.value_or(contentRect);
    if (focusRect) focusRect_ = focusRect;
    if (!lastTransform_) lastTransform_ = holder_.value();
}

Transform4 FlowViewportController::constrainTransform(const Transform4& t, std::optional<Transform4> from) const {
    const QSizeF viewport = viewportSize_.value_or(QSizeF());
    const QRectF content = contentRect_.value_or(QRectF());
    if (!free()) return clampTiled(content, t, viewport);
    auto out = clampWithFitPadding(clampRect_.value_or(content), t, viewport);
    // The focus rule runs after the clamp and so has the last word on the position. An empty
    // rectangle counts as no focus.
    if (focusRect_ && !focusRect_->isEmpty()) out = keepRectVisible(*focusRect_, out, viewport, from);
    return out;
}

// The holder notifies synchronously, so the flag must be up during set; otherwise
// onTransformChanged would clamp animation frames and unconstrained targets.
void FlowViewportController::applyTransform(const Transform4& t) {
    applying_ = true;
    holder_.set(t);
    applying_ = false;
    lastTransform_ = t;
}

void FlowViewportController::setTarget(Transform4 t, QSizeF viewport, const QRectF& contentRect, bool animate) {
    setMetrics(viewport, contentRect);
    t = constrainTransform(t, std::nullopt);
    if (cells_->pinnedVerticalOffset) t.setEntry(13, *cells_->pinnedVerticalOffset);
    if (animate && !matricesEqual(t, holder_.value())) {
        animateTo(t);
        return;
    }
    if (!animate) stopAnimation();
    applyTransform(t);
}

// Used by free reveals and centrings, whose target may lie where the clamp would pull it back.
// Only the metrics are stored; the target is taken as it stands.
void FlowViewportController::setTargetUnconstrained(const Transform4& t, QSizeF viewport, const QRectF& contentRect,
                                                    bool animate) {
    setMetrics(viewport, contentRect);
    if (animate && !matricesEqual(t, holder_.value())) {
        animateTo(t);
        return;
    }
    if (!animate) stopAnimation();
    applyTransform(t);
}

bool FlowViewportController::fitToScene(const QRectF& focusRect, const QRectF& sceneRect, QSizeF viewport,
                                        bool animate, bool keepTop, std::optional<QRectF> clampRect) {
    if (pinned() || !hasArea(viewport)) return false;
    if (free()) {
        // The upper bound is raised to the fit scale when maxScale_ is smaller, because std::clamp
        // needs its low bound not to exceed its high one.
        const double scale = std::clamp(coverScale(sceneRect, viewport), fitScale(sceneRect, viewport),
                                        std::max(fitScale(sceneRect, viewport), maxScale_));
        // Puts the focus centre in the middle of the viewport. With an 800 by 600 viewport, scale
        // 0.5 and centre (500, 400), the translation is (150, 100), and 500 · 0.5 + 150 gives 400,
        // half the width.
        auto t = scaledTransform(scale, viewport.width() / 2 - focusRect.center().x() * scale,
                                 viewport.height() / 2 - focusRect.center().y() * scale);
        t = coverViewport(sceneRect, t, viewport, focusRect);
        setTarget(t, viewport, sceneRect, animate);
        return true;
    }
    // Tiled moves keep scale 1, so centring needs only a vertical shift: a 600 high viewport and a
    // focus centre at 900 give -600 before the clamp.
    const double y = keepTop ? 0 : viewport.height() / 2 - focusRect.center().y();
    setTarget(Transform4::translation(0, y, 0), viewport, clampRect.value_or(sceneRect), animate);
    return true;
}

void FlowViewportController::revealRect(const QRectF& rect, const QRectF& sceneRect, QSizeF viewport,
                                        QMarginsF insets, bool animate) {
    if (pinned() || !hasArea(viewport)) return;
    // An empty target means there is nothing to move, and the stored metrics and any running
    // animation stay as they were.
    const auto target = revealRectTarget(free(), rect, holder_.value(), viewport, insets);
    if (!target) return;
    if (free()) setTargetUnconstrained(*target, viewport, sceneRect, animate);
    else setTarget(*target, viewport, sceneRect, animate);
}

void FlowViewportController::centerRect(const QRectF& rect, const QRectF& sceneRect, QSizeF viewport,
                                        QMarginsF insets, bool animate) {
    if (pinned() || !hasArea(viewport)) return;
    const auto target = centerRectTarget(free(), rect, holder_.value(), viewport, insets);
    if (!target) return;
    if (free()) setTargetUnconstrained(*target, viewport, sceneRect, animate);
    else setTarget(*target, viewport, sceneRect, animate);
}

// Neither clamps nor looks at the pinned offset. Callbacks waiting on a stopped animation run
// before the new transform is written, so they still read the old one.
void FlowViewportController::jumpTo(const Transform4& t, QSizeF viewport, const QRectF& contentRect) {
    setMetrics(viewport, contentRect);
    stopAnimation();
    applyTransform(t);
}

void FlowViewportController::setMatrixSilently(const Transform4& t) {
    holder_.setSilently(t);
    // Kept in step although no listener ran, so that the next outside write is compared with this
    // transform and not with an older one.
    lastTransform_ = t;
}

void FlowViewportController::clampToScene(const QRectF& contentRect, QSizeF viewport, std::optional<QRectF> focusRect,
                                          std::optional<Transform4> from) {
    setMetrics(viewport, contentRect);
    if (free() && focusRect) focusRect_ = focusRect;
    auto t = constrainTransform(holder_.value(), from);
    // Centres only on a focus passed in this call; a remembered one takes part through
    // constrainTransform alone.
    if (free() && focusRect && !focusRect->isEmpty()) t = centerHorizontallyOn(*focusRect, t, viewport);
    if (!matricesEqual(t, holder_.value())) applyTransform(t);
}

void FlowViewportController::settleAfterInteraction(const QRectF& contentRect, std::optional<QRectF> focusRect,
                                                    QSizeF viewport) {
    setMetrics(viewport, contentRect);
    // Assigned even when empty, so unlike the other calls this one can clear the remembered focus.
    focusRect_ = focusRect;
    Transform4 t;
    if (free()) {
        t = clampWithFitPadding(clampRect_.value_or(contentRect), holder_.value(), viewport);
        if (focusRect)
            t = keepRectVisible(*focusRect, t, viewport,
                                cells_->gestureStartTransform ? cells_->gestureStartTransform : lastTransform_);
    } else {
        t = constrainTransform(holder_.value(), std::nullopt);
    }
    applyTransform(t);
}

void FlowViewportController::stopAnimation(bool runWaitingCallbacks) {
    const bool wasRunning = animation_.isRunning();
    if (wasRunning) {
        animation_.stop();
        animationStart_.reset();
        animationEnd_.reset();
    }
    // The list is moved out before any callback runs, so a callback that queues another cannot
    // change the vector being walked. With runWaitingCallbacks false the moved list is simply
    // dropped.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    if (runWaitingCallbacks)
        for (auto& callback : waiting) callback();
    if (wasRunning) animation_.reset(0);
}

bool FlowViewportController::scrollBy(const QRectF& contentRect, QSizeF viewport, double delta) {
    if (delta == 0 || !std::isfinite(delta)) return false;
    setMetrics(viewport, contentRect);
    const auto current = holder_.value();
    // A positive delta moves the content up: from y = -100 a delta of 30 asks for -130. If the
    // clamp gives back -100, the result is false and a running animation is left alone.
    const auto t = constrainTransform(Transform4::translation(0, current.translateY() - delta, 0), std::nullopt);
    if (std::abs(t.translateY() - current.translateY()) < 0.01) return false;
    stopAnimation();
    applyTransform(t);
    return true;
}

bool FlowViewportController::handlePointerScroll(QPointF delta, QPointF focalPoint, ScrollDeviceKind kind,
                                                 QSizeF viewport, const QRectF& contentRect, double minScale,
                                                 double maxScale, std::optional<QRectF> focusRect) {
    if (delta.x() == 0 && delta.y() == 0) return false;
    setMetrics(viewport, contentRect);
    if (focusRect) focusRect_ = focusRect;
    if (!free()) {
        if (delta.y() == 0) return false;
        return scrollBy(contentRect, viewport, delta.y());
    }
    const auto current = holder_.value();
    if (!isUsableTransform(current)) return false;
    Transform4 t;
    // In the free profile a trackpad pans vertically and then recentres on the focus, while a
    // mouse wheel zooms about the pointer. The horizontal delta is not used by either.
    if (kind == ScrollDeviceKind::trackpad) {
        t = constrainTransform(withTranslation(current, current.translateX(), current.translateY() - delta.y()),
                               std::nullopt);
        if (focusRect_ && !focusRect_->isEmpty()) t = centerHorizontallyOn(*focusRect_, t, viewport);
    } else {
        const double factor = wheelZoomFactor(delta.y());
        if (std::abs(factor - 1) < 0.0001) return false;
        t = constrainTransform(zoomAboutPoint(current, focalPoint, factor, minScale, maxScale), std::nullopt);
    }
    // A move the clamp cancels out reports false and does not interrupt an animation.
    if (matricesEqual(t, current)) return false;
    stopAnimation();
    applyTransform(t);
    return true;
}

void FlowViewportController::runWhenIdle(std::function<void()> callback) {
    if (!animation_.isRunning()) {
        callback();
        return;
    }
    waiting_.push_back(std::move(callback));
}

void FlowViewportController::runWaiting() {
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& callback : waiting) callback();
}

void FlowViewportController::animateTo(const Transform4& t) {
    animationStart_ = holder_.value();
    animationEnd_ = t;
    // Callbacks that waited for the previous move run now and do not wait for the new one.
    runWaiting();
    animation_.stop();
    animation_.reset(0);
    animation_.animateTo(1, kAnimationDuration);
}

void FlowViewportController::onAnimationValue(double value) {
    if (!animationStart_ || !animationEnd_) return;
    const double e = kViewportCurve.at(value);
    const auto& a = *animationStart_;
    const auto& b = *animationEnd_;
    Transform4 t;
    if (free()) {
        // Interpolates each matrix entry, so scale and translation share one eased progress. At e
        // = 0.5 a scale going from 1 to 2 is 1.5.
        for (int i = 0; i < 16; ++i) t.setEntry(i, a.entry(i) + (b.entry(i) - a.entry(i)) * e);
    } else {
        // Only y is interpolated and the rest is rebuilt: from -100 to -300 at e = 0.5 gives -200
        // with scale 1.
        t = Transform4::translation(0, a.translateY() + (b.translateY() - a.translateY()) * e, 0);
    }
    applyTransform(t);
}

// Writes from outside the controller (the view's pan) are held to the rules.
void FlowViewportController::onTransformChanged() {
    // Skips the controller's own writes, gestures with two or more pointers, and writes that come
    // before the first metrics, when there is nothing to clamp against.
    if (applying_ || cells_->activePointers.size() >= 2 || !viewportSize_ || !contentRect_) return;
    const auto current = holder_.value();
    const QSizeF viewport = *viewportSize_;
    Transform4 e;
    if (free() && focusRect_ && !focusRect_->isEmpty()) {
        const QRectF r = clampRect_.value_or(*contentRect_);
        Transform4 u;
        // A scale change of 0.0001 or more marks a zoom, which gets the plain clamp; otherwise the
        // write is a pan, and the clamp also weighs where the focus was when the gesture began.
        if (!lastTransform_ || std::abs(current.scale() - lastTransform_->scale()) >= 0.0001)
            u = clampWithFitPadding(r, current, viewport);
        else
            u = clampKeepingFocus(*focusRect_, current, r, viewport,
                                  cells_->gestureStartTransform ? cells_->gestureStartTransform : lastTransform_);
        e = centerHorizontallyOn(*focusRect_, u, viewport);
        // Centring on a focus near the edge can uncover part of the viewport, so coverage is
        // checked again and wins over centring.
        if (!coversViewport(r, e, viewport)) e = clampWithFitPadding(r, e, viewport);
    } else {
        e = constrainTransform(current, std::nullopt);
    }
    if (!matricesEqual(e, current)) {
        // Correcting the write may have changed y, so the pinned value is put back before the
        // result is applied.
        if (cells_->pinnedVerticalOffset) e.setEntry(13, *cells_->pinnedVerticalOffset);
        applyTransform(e);
        lastTransform_ = e;
    } else {
        lastTransform_ = current;
    }
}

}  // namespace solution_flow::canvas
