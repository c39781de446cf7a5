/*
 * Scrolls a pane smoothly to a widget that may still be settling. A request waits two frames and
 * then starts an animation whose steps measure the widget afresh, so a layout that grows meanwhile
 * moves the destination and not the starting point. A shared generation counter ties the waiting
 * callbacks to the newest request and to the object's life.
 */
#include "solution_flow/editor/pane_reveal.h"

#include "platform/async/frame_scheduler.h"
#include "platform/ui/animation.h"

#include <QEasingCurve>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace solution_flow::flow_editor {

// With top 500, height 100, viewport 400 and alignment 0.2 the offset is 500 - 0.2 * 300 = 440; a
// maximum of 300 cuts it to 300. An item taller than the viewport makes the room negative, which
// moves the offset past the item's top. A negative maximum counts as 0, which keeps the clamp's
// bounds in order.
int paneRevealOffset(int itemTop, int itemHeight, int viewportHeight, double alignment, int maximum) {
    const double offset = itemTop - alignment * (viewportHeight - itemHeight);
    return std::clamp(int(std::lround(offset)), 0, std::max(0, maximum));
}

PaneReveal::PaneReveal(QScrollArea* pane) : pane_(pane) {}

PaneReveal::~PaneReveal() { ++*generation_; }

void PaneReveal::reveal(std::function<QWidget*()> target, double alignment) {
    target_ = std::move(target);
    alignment_ = alignment;
    // The running animation ends here and not in start(), so the pane stands still during the two
    // frames of waiting.
    animation_.reset();
    const int generation = ++*generation_;
    const std::weak_ptr<int> alive = generation_;
    // The callbacks hold the counter weakly: after destruction lock() gives null and `this` is not
    // touched, and after a newer reveal the numbers differ.
    const auto stillThis = [alive, generation] {
        const auto current = alive.lock();
        return current && *current == generation;
    };
    platform::async::addPostFrameCallback([this, stillThis] {
        if (!stillThis()) return;
        platform::async::addPostFrameCallback([this, stillThis] {
            if (stillThis()) start();
        });
    });
}

void PaneReveal::start() {
    if (!pane_ || !pane_->widget() || !target_) return;
    from_ = pane_->verticalScrollBar()->value();
    animation_ = std::make_unique<platform::ui::Animation>([this](double t) {
        if (!pane_ || !pane_->widget()) return;
        QWidget* item = target_();
        // A target that is missing or sits outside the pane's current widget skips this step; a
        // later step may find it again.
        if (!item || !pane_->widget()->isAncestorOf(item)) return;
        static const QEasingCurve curve = [] {
            QEasingCurve bezier(QEasingCurve::BezierSpline);
            bezier.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
            return bezier;
        }();
        auto* bar = pane_->verticalScrollBar();
        const int top = item->mapTo(pane_->widget(), QPoint(0, 0)).y();
        const int to = paneRevealOffset(top, item->height(), pane_->viewport()->height(), alignment_, bar->maximum());
        // Interpolates from the fixed start to the present goal: from 100 to 300 with the curve at
        // 0.5 the bar stands at 200.
        bar->setValue(int(std::lround(from_ + (to - from_) * curve.valueForProgress(t))));
    });
    animation_->reset(0);
    animation_->animateTo(1, std::chrono::milliseconds(220));
}

}  // namespace solution_flow::flow_editor
