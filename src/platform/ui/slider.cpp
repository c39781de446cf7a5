#include "platform/ui/slider.h"

#include "platform/ui/button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace platform::ui {
namespace {
constexpr qreal kThumb = 16;
constexpr qreal kTrack = 6;
}  // namespace

Slider::Slider(QWidget* parent) : Themed<QWidget>(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Slider::setRange(double minimum, double maximum) {
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    value_ = std::clamp(value_, minimum_, maximum_);
    update();
}

void Slider::setValue(double value) {
    value_ = std::clamp(value, minimum_, maximum_);
    update();
}

QSize Slider::sizeHint() const { return {160, static_cast<int>(kThumb) + 8}; }

QSize Slider::minimumSizeHint() const { return {static_cast<int>(kThumb) * 2, static_cast<int>(kThumb) + 8}; }

QRectF Slider::trackRect() const {
    return {kThumb / 2, (height() - kTrack) / 2, std::max<qreal>(0, width() - kThumb), kTrack};
}

double Slider::valueAt(qreal x) const {
    const QRectF track = trackRect();
    if (track.width() <= 0) return minimum_;
    const double share = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return minimum_ + share * (maximum_ - minimum_);
}

void Slider::userSet(double value) {
    value = std::clamp(value, minimum_, maximum_);
    value_ = value;
    update();
    emit valueChanged(value);
}

void Slider::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF track = trackRect();
    const double share = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colors.muted);
    painter.drawRoundedRect(track, kTrack / 2, kTrack / 2);
    QRectF filled = track;
    filled.setWidth(track.width() * share);
    painter.setBrush(theme.colors.primary);
    painter.drawRoundedRect(filled, kTrack / 2, kTrack / 2);
    const QRectF thumb(track.left() + track.width() * share - kThumb / 2, (height() - kThumb) / 2, kThumb, kThumb);
    painter.setPen(QPen(theme.colors.primary, 2));
    painter.setBrush(theme.colors.background);
    painter.drawEllipse(thumb.adjusted(1, 1, -1, -1));
    if (hasFocus()) paintFocusRing(painter, thumb.adjusted(-3, -3, 3, 3), kThumb, theme);
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    emit dragStarted();
    userSet(valueAt(event->position().x()));
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) userSet(valueAt(event->position().x()));
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    emit dragEnded();
}

void Slider::keyPressEvent(QKeyEvent* event) {
    const double step = (maximum_ - minimum_) / 100;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: userSet(value_ - step); return;
    case Qt::Key_Right:
    case Qt::Key_Up: userSet(value_ + step); return;
    case Qt::Key_Home: userSet(minimum_); return;
    case Qt::Key_End: userSet(maximum_); return;
    default: QWidget::keyPressEvent(event);
    }
}

}  // namespace platform::ui
