/*
 * Keeps a turn share and derives the arrow's angle from it at each repaint.
 */
#include "platform/ui/turning_chevron.h"

#include "platform/ui/icons.h"

#include <QPainter>

namespace platform::ui {

TurningChevron::TurningChevron(int box, QWidget* parent) : Themed(parent) { setFixedSize(box, box); }

void TurningChevron::setTurn(double share) {
    turn_ = share;
    update();
}

void TurningChevron::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, the rotation pivots there: a share of 0.5 turns the arrow 45
    // degrees in place.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(90.0 * turn_);
    paintIcon(painter, QRectF(-width() / 2.0, -height() / 2.0, width(), height()), icons::chevronRight,
              theme().colors.mutedForeground, 20);
}

}  // namespace platform::ui
