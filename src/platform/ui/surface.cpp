/*
 * Drawing and child-slot helpers that boxed widgets share: one paints a rounded, optionally
 * bordered box, the other swaps the widget that fills a host.
 */
#include "platform/ui/surface.h"

#include <QPainter>

namespace platform::ui {

void paintSurface(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border, qreal borderWidth,
                  qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool bordered = border.alpha() > 0 && borderWidth > 0;
    // A pen straddles its path, so a 2 px border is pulled in by 1 to stay inside rect.
    const qreal inset = bordered ? borderWidth / 2 : 0;
    painter.setPen(bordered ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void setFillingChild(QWidget* host, QWidget*& slot, QWidget* child) {
    // Without this, setting the held child again would delete it.
    if (slot == child) return;
    delete slot;
    slot = child;
    if (!child) return;
    child->setParent(host);
    child->setGeometry(host->rect());
    child->lower();
    child->show();
}

}  // namespace platform::ui
