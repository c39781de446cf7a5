/*
 * Slides a content widget sideways over an optional background and reports a swipe that went far
 * enough. The row filters the events of the content and its descendants, turns drags and touchpad
 * scrolls into offset_, and place() turns offset_ into geometry. A finished drag hands offset_ to
 * the spring-back animation, which drives it to 0 through the same place().
 */
#include "platform/ui/swipe_row.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

namespace platform::ui {

namespace {
constexpr int kDragThreshold = 6;
constexpr auto kSpringBack = std::chrono::milliseconds(200);
}  // namespace

SwipeRow::SwipeRow(QWidget* content, QWidget* background, QWidget* parent)
    : QWidget(parent), content_(content), background_(background) {
    if (background_) {
        background_->setParent(this);
        background_->lower();
    }
    // Parented after the background, so the content stacks above it and hides it at rest.
    content_->setParent(this);
    content_->setAutoFillBackground(true);
    content_->installEventFilter(this);
    // The filter goes to the descendants that exist now; widgets added to the content later are
    // not watched.
    for (auto* child : content_->findChildren<QWidget*>()) child->installEventFilter(this);
    springBack_ = std::make_unique<Animation>([this](double value) {
        // Written directly, because setOffset() would stop the very animation that is calling.
        offset_ = value;
        place();
    });
    setSizePolicy(content_->sizePolicy());
}

SwipeRow::~SwipeRow() = default;

QSize SwipeRow::sizeHint() const { return content_->sizeHint(); }
QSize SwipeRow::minimumSizeHint() const { return content_->minimumSizeHint(); }

void SwipeRow::setSwipeable(bool swipeable) {
    swipeable_ = swipeable;
    if (!swipeable) setOffset(0);
}

void SwipeRow::setOffset(double offset) {
    // A spring-back still running would overwrite the new offset on its next tick.
    springBack_->stop();
    offset_ = std::clamp(offset, 0.0, double(width()));
    place();
}

void SwipeRow::place() {
    content_->setGeometry(int(-offset_), 0, width(), height());
    if (background_) {
        background_->setGeometry(rect());
        background_->setVisible(offset_ > 0);
    }
}

void SwipeRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void SwipeRow::release() {
    // On a row 300 px wide the swipe completes from 120 px on; a row without width never
    // completes.
    const bool complete = width() > 0 && offset_ >= width() * kCompleteShare;
    springBack_->reset(offset_);
    springBack_->animateTo(0, kSpringBack, Curve::easeOut);
    if (complete) emit swiped();
}

bool SwipeRow::eventFilter(QObject* watched, QEvent* event) {
    if (!swipeable_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) break;
        dragging_ = true;
        moved_ = false;
        // Global, because the content moves under the pointer and local positions would shift with
        // it.
        pressX_ = mouse->globalPosition().x();
        break;
    }
    case QEvent::MouseMove: {
        if (!dragging_) break;
        const double travel = pressX_ - static_cast<QMouseEvent*>(event)->globalPosition().x();
        // Travel under 6 px stays a click and goes on to the content. Once past that, the drag
        // holds even when the pointer comes back near the press.
        if (!moved_ && std::abs(travel) < kDragThreshold) break;
        moved_ = true;
        setOffset(travel);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!dragging_) break;
        dragging_ = false;
        if (!moved_) break;
        // A drag is no click: the content does not hear the release.
        release();
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Without pixel data the angle stands in: a usual notch of 120 becomes 30 px.
        const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 4 : wheel->pixelDelta();
        // A touchpad's horizontal scroll; a plain wheel has no phases.
        if (wheel->phase() == Qt::NoScrollPhase || std::abs(delta.x()) <= std::abs(delta.y())) break;
        wheelTravel_ -= delta.x();
        setOffset(wheelTravel_);
        if (wheel->phase() == Qt::ScrollEnd) {
            wheelTravel_ = 0;
            release();
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform::ui
