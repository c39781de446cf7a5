/*
 * Paints a thin line in the theme's border colour.
 */
#include "platform/ui/divider.h"

#include <QPainter>

#include <cmath>

namespace platform::ui {

Divider::Divider(QWidget* parent) : Themed<QWidget>(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Rounded up to whole pixels and at least 1, so a border width of 0 still asks for one pixel.
QSize Divider::sizeHint() const { return {1, std::max(1, static_cast<int>(std::ceil(theme().metrics.borderWidth)))}; }

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme().colors.border);
}

}  // namespace platform::ui
