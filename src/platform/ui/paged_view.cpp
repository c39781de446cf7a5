/*
 * Slides a row of page widgets sideways under one fractional position, one view width per page.
 * Drags write that position directly, while the wheel and a drag's release go through the
 * animation, which writes it frame by frame. The settled page is kept apart from it and changes
 * when a slide ends, on a jump or with a new set of pages.
 */
#include "platform/ui/paged_view.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {
// A drag past this share of the width, or a wheel turn past one notch,
// moves a page.
constexpr double kDragShare = 0.2;
constexpr double kWheelStep = 120;
}  // namespace

PagedView::PagedView(QWidget* parent)
    : Themed(parent),
      animation_(
          [this](double value) {
              position_ = value;
              placePages();
          },
          [this] { settle(int(std::lround(position_))); }) {}

// Deletes the old pages first, so none of them may be in the new set. The current page is set
// without pageChanged.
void PagedView::setPages(std::vector<QWidget*> pages, int current) {
    for (auto* old : pages_) delete old;
    pages_ = std::move(pages);
    for (auto* page : pages_) {
        page->setParent(this);
        page->show();
    }
    current_ = pages_.empty() ? 0 : std::clamp(current, 0, count() - 1);
    position_ = current_;
    animation_.reset(position_);
    placePages();
}

QWidget* PagedView::page(int index) const { return index < 0 || index >= count() ? nullptr : pages_[index]; }

void PagedView::animateTo(int page, milliseconds duration, Curve curve) {
    if (pages_.empty()) return;
    page = std::clamp(page, 0, count() - 1);
    // A drag moves position_ without the animation, so the animation is brought up to it before
    // the slide starts.
    animation_.reset(position_);
    animation_.animateTo(page, duration, curve);
}

void PagedView::jumpTo(int page) {
    if (pages_.empty()) return;
    page = std::clamp(page, 0, count() - 1);
    animation_.reset(page);
    position_ = page;
    placePages();
    // No slide ends here to settle the page, so pageChanged goes out within this call.
    settle(page);
}

void PagedView::settle(int page) {
    // A drag that falls back to its own page ends here without a signal.
    if (page == current_) return;
    current_ = page;
    emit pageChanged(page);
}

void PagedView::placePages() {
    const int w = width();
    for (int i = 0; i < count(); ++i) {
        // With position_ 1.25 and a width of 400, page 1 lies at -100 and page 2 at 300, both
        // shown; page 0 is 1.25 pages away and hidden.
        const double x = (i - position_) * w;
        pages_[i]->setGeometry(int(std::lround(x)), 0, w, height());
        // Pages out of view are hidden so that focus and hover skip them.
        pages_[i]->setVisible(std::abs(i - position_) < 1.0);
    }
}

void PagedView::resizeEvent(QResizeEvent*) { placePages(); }

void PagedView::mousePressEvent(QMouseEvent* event) {
    if (frozen_ || event->button() != Qt::LeftButton || pages_.empty()) return QWidget::mousePressEvent(event);
    dragging_ = true;
    dragStartX_ = event->position().x();
    dragStartPosition_ = position_;
    animation_.stop();
}

void PagedView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || width() <= 0) return QWidget::mouseMoveEvent(event);
    // Moving left goes forward: 100 pixels to the left in a width of 400 add 0.25 of a page.
    const double moved = (dragStartX_ - event->position().x()) / width();
    position_ = std::clamp(dragStartPosition_ + moved, 0.0, double(count() - 1));
    placePages();
}

void PagedView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    // Measured from the settled page, so one drag moves by at most one page however far it went:
    // 0.25 goes on to the next, 0.15 slides back.
    const double moved = position_ - current_;
    int target = current_;
    if (moved > kDragShare) target = current_ + 1;
    if (moved < -kDragShare) target = current_ - 1;
    animateTo(target);
}

void PagedView::wheelEvent(QWheelEvent* event) {
    if (frozen_ || pages_.empty()) return;
    // A touchpad reports sideways movement; a plain wheel turns downwards.
    const QPoint delta = event->angleDelta();
    // The stronger axis counts, negated so that turning down goes forward. Small touchpad deltas
    // add up: three of -40 reach 120 and move one page.
    wheelAccumulated_ += std::abs(delta.x()) > std::abs(delta.y()) ? -delta.x() : -delta.y();
    if (std::abs(wheelAccumulated_) < kWheelStep) return;
    const int step = wheelAccumulated_ > 0 ? 1 : -1;
    wheelAccumulated_ = 0;
    // The sum is already cleared, so a step that falls into a running slide is dropped, not
    // queued.
    if (!isAnimating()) animateTo(current_ + step);
    event->accept();
}

}  // namespace platform::ui
