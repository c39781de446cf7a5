#include "platform/ui/animated_size_box.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

int between(int from, int to, double t) { return int(std::lround(from + (to - from) * t)); }

}  // namespace

AnimatedSizeBox::AnimatedSizeBox(QWidget* view, milliseconds duration, Curve curve, QWidget* parent)
    : QWidget(parent), view_(view), duration_(duration), curve_(curve), progress_([this](double t) { step(t); }) {
    // Never squeezed below the size it shows; wider where the layout has room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    view_->setParent(this);
    view_->installEventFilter(this);
    view_->show();
    follow();
}

QSize AnimatedSizeBox::sizeHint() const { return current_; }

QSize AnimatedSizeBox::minimumSizeHint() const { return current_; }

QSize AnimatedSizeBox::wantedSize() const {
    if (!view_ || view_->isHidden()) return {0, 0};
    // The view's own limits win over its hints, as a layout would have it.
    const QSize least = view_->minimumSize();
    QSize lowest = view_->minimumSizeHint().expandedTo(QSize(0, 0));
    if (least.width() > 0) lowest.setWidth(least.width());
    if (least.height() > 0) lowest.setHeight(least.height());
    const QSize most = view_->maximumSize();
    const QSize hint = view_->sizeHint().expandedTo(lowest);
    const int width = std::clamp(hint.width(), std::min(lowest.width(), most.width()), most.width());
    const int laidOut = std::max(width, this->width());
    const int height = view_->hasHeightForWidth() ? view_->heightForWidth(std::min(laidOut, most.width())) : hint.height();
    return {width, std::clamp(height, std::min(lowest.height(), most.height()), most.height())};
}

void AnimatedSizeBox::follow() {
    const QSize wanted = wantedSize();
    if (sized_ && wanted == to_) return;
    to_ = wanted;
    // Nothing shown yet, nothing to move from.
    if (!painted_ || !isVisible() || duration_ <= milliseconds(0)) {
        sized_ = true;
        progress_.reset(1);
        step(1);
        return;
    }
    // From wherever it is now, also halfway through an earlier move.
    from_ = current_;
    progress_.reset(0);
    progress_.animateTo(1, duration_, curve_);
}

void AnimatedSizeBox::step(double t) {
    const QSize next = t >= 1 ? to_ : QSize(between(from_.width(), to_.width(), t), between(from_.height(), to_.height(), t));
    layoutView();
    if (next == current_) return;
    current_ = next;
    updateGeometry();
}

void AnimatedSizeBox::layoutView() {
    if (!view_) return;
    // At its new size at once: what the box does not show yet is clipped.
    const QRect place(0, 0, std::max(width(), to_.width()), to_.height());
    if (view_->geometry() != place) view_->setGeometry(place);
}

bool AnimatedSizeBox::eventFilter(QObject* watched, QEvent* event) {
    // The view's own layout changed: Qt tells the widget that holds it.
    if (watched == view_ && event->type() == QEvent::LayoutRequest) follow();
    return false;
}

bool AnimatedSizeBox::event(QEvent* event) {
    // The size hint of a view without a layout changed: Qt tells its parent.
    if (event->type() == QEvent::LayoutRequest) follow();
    if (event->type() == QEvent::Paint) painted_ = true;
    return QWidget::event(event);
}

void AnimatedSizeBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can change the height the view asks for.
    follow();
    layoutView();
}

}  // namespace platform::ui
