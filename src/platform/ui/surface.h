#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace platform::ui {

// Paints a rounded box with a border drawn fully inside `rect`, the surface
// that cards, dialogs, popovers, alerts and toasts share. A transparent
// border (or width 0) draws none.
void paintSurface(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border, qreal borderWidth,
                  qreal radius);

// The nearest T around `widget` (the widget itself included), or nullptr.
template <class T>
[[nodiscard]] T* nearestAncestor(const QWidget* widget);

// Makes `child` the one child of `host` that fills it, below anything the
// host lays over it; the child held in `slot` is deleted.
void setFillingChild(QWidget* host, QWidget*& slot, QWidget* child);

}  // namespace platform::ui

#include <QWidget>

template <class T>
T* platform::ui::nearestAncestor(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* found = qobject_cast<T*>(const_cast<QWidget*>(w))) return found;
    }
    return nullptr;
}
