/*
 * Draws the small mark of a node kind, either on a painter the caller supplies or as a fixed-size
 * widget. The widget hands its whole rectangle, kind and optional colour to the same paint
 * function, so both uses look alike.
 */
#include "content/toolbar/node_kind_chip.h"

#include <QPainter>

namespace content::toolbar {

QColor nodeKindColor(ServerNodeKind kind, const platform::ui::Theme& theme) {
    switch (kind) {
    case ServerNodeKind::section: return theme.colors.mutedForeground;
    case ServerNodeKind::directory: return theme.colors.secondaryForeground;
    case ServerNodeKind::problem: break;
    }
    // Problem leaves the switch to get here, and so would a value outside the listed kinds.
    return theme.colors.primary;
}

void paintNodeKindChip(QPainter& painter, const QRectF& rect, ServerNodeKind kind, const std::optional<QColor>& color,
                       const platform::ui::Theme& theme) {
    QRectF box(0, 0, kKindChipSize, kKindChipSize);
    box.moveCenter(rect.center());
    // The painter belongs to the caller, and the section case moves and rotates it; restore()
    // undoes that along with the pen and brush.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.value_or(nodeKindColor(kind, theme)));
    switch (kind) {
    case ServerNodeKind::section: {
        // Turned by 45 degrees, the square would span about 11.0 with sharp corners; the radius of
        // 2 trims that to about 9.4, inside the 10 wide box.
        constexpr qreal side = 7.8;
        painter.translate(box.center());
        painter.rotate(45);
        painter.drawRoundedRect(QRectF(-side / 2, -side / 2, side, side), 2, 2);
        break;
    }
    case ServerNodeKind::directory: painter.drawRoundedRect(box, 3, 3); break;
    case ServerNodeKind::problem: painter.drawEllipse(box); break;
    }
    painter.restore();
}

NodeKindChip::NodeKindChip(ServerNodeKind kind, std::optional<QColor> color, QWidget* parent)
    : Themed<QWidget>(parent), kind_(kind), color_(std::move(color)) {
    setFixedSize(int(kKindChipSize), int(kKindChipSize));
}

void NodeKindChip::setKind(ServerNodeKind kind) {
    kind_ = kind;
    // A repaint is enough, as the size is the same for every kind.
    update();
}

void NodeKindChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintNodeKindChip(painter, QRectF(rect()), kind_, color_, theme());
}

}  // namespace content::toolbar
