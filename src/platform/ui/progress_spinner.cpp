/*
 * Draws a busy ring whose arc position is worked out from the clock at each paint, so no angle is
 * kept between frames. The periodic timer does nothing but ask for repaints; showing the widget
 * starts it and hiding the widget stops it.
 */
#include "platform/ui/progress_spinner.h"

#include <QPainter>

#include <cmath>

namespace platform::ui {

ProgressSpinner::ProgressSpinner(SpinnerSize size, QWidget* parent)
    : Themed<QWidget>(parent), size_(size), ticks_(std::chrono::milliseconds(16), [this] { update(); }) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ProgressSpinner::setSpinnerSize(SpinnerSize size) {
    size_ = size;
    updateGeometry();
    update();
}

void ProgressSpinner::setColor(const QColor& color) {
    color_ = color;
    update();
}

qreal ProgressSpinner::diameter() const {
    switch (size_) {
    case SpinnerSize::small: return 16;
    case SpinnerSize::medium: return 32;
    case SpinnerSize::large: return 48;
    }
    return 32;
}

qreal ProgressSpinner::angle() const {
    // The angle follows from the clock alone: a count ending in 250 gives 250 * 360 / 1000 = 90
    // degrees, so spinners painted at the same moment agree.
    const auto now = async::clock().now().count();
    return static_cast<qreal>(now % 1000) * 360.0 / 1000.0;
}

QSize ProgressSpinner::sizeHint() const {
    const int side = static_cast<int>(std::ceil(diameter()));
    return {side, side};
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    ticks_.start();
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    ticks_.stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal d = diameter();
    // The floor of 2 matters for the small size, where 16 / 10 would give 1.6.
    const qreal stroke = std::max(2.0, d / 10);
    // The pen is centred on the outline, so the box is smaller by one stroke: 32 - 3.2 = 28.8
    // keeps the outer edge within 32.
    QRectF box(0, 0, d - stroke, d - stroke);
    box.moveCenter(QRectF(rect()).center());
    // A colour that was never set is invalid and leaves the choice to the theme.
    const QColor color = color_.isValid() ? color_ : theme.colors.primary;
    painter.setPen(QPen(withOpacity(color, 0.15), stroke));
    painter.drawEllipse(box);
    QPen arc(color, stroke);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt measures arcs counter-clockwise in sixteenths of a degree.
    painter.drawArc(box, static_cast<int>(-angle() * 16), -90 * 16);
}

}  // namespace platform::ui
