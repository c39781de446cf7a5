/*
 * Measures how far a pane's top lies below its window's top and asks for a rebuild when the
 * tracked offset changes. Event filters on the pane and the window queue a measurement for after
 * the frame, and the outcome decides between a rebuild, another try and nothing. The tracker is a
 * child of the pane and is deleted with it.
 */
#include "spectrum_editor/views/mindmap/support/side_pane_offset_tracker.h"

#include "platform/async/frame_scheduler.h"

#include <QEvent>

namespace mindmap::support {

SidePaneOffsetTracker::SidePaneOffsetTracker(QWidget* pane, std::function<void()> rebuild)
    : QObject(pane), pane_(pane), rebuild_(std::move(rebuild)) {
    pane->installEventFilter(this);
    watchWindow();
    scheduleMeasure();
}

void SidePaneOffsetTracker::watchWindow() {
    QWidget* window = pane_ ? pane_->window() : nullptr;
    if (window == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (window_ && window_ != pane_) window_->installEventFilter(this);
}

void SidePaneOffsetTracker::scheduleMeasure() {
    if (scheduled_) return;
    scheduled_ = true;
    platform::async::addPostFrameCallback([self = QPointer<SidePaneOffsetTracker>(this)] {
        if (!self) return;
        // Cleared before measuring, because measure() may schedule another try, which a set flag
        // would swallow.
        self->scheduled_ = false;
        self->measure();
    });
}

void SidePaneOffsetTracker::measure() {
    if (!pane_) return;
    watchWindow();
    std::optional<double> top;
    // Laid out: shown, in a window, with a size.
    if (pane_->isVisible() && pane_->width() > 0 && pane_->height() > 0 && window_) {
        // A pane whose top edge is 48 below the window's gives 48; a pane that is not laid out
        // leaves top empty.
        top = pane_->mapTo(window_, QPoint(0, 0)).y();
    }
    const double windowHeight = window_ ? window_->height() : 0;
    switch (offset_.measure(windowHeight, top)) {
    case layout::SidePaneOffset::Outcome::measureAgainNextFrame: scheduleMeasure(); break;
    case layout::SidePaneOffset::Outcome::unchanged: break;
    case layout::SidePaneOffset::Outcome::changed:
        if (rebuild_) rebuild_();
        break;
    }
}

bool SidePaneOffsetTracker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) scheduleMeasure();
    if (watched == pane_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        watchWindow();
        scheduleMeasure();
    }
    // False lets the watched widgets still handle their events.
    return false;
}

}  // namespace mindmap::support
