#pragma once

#include <QRectF>

#include <functional>

class QEvent;
class QWidget;

namespace platform::ui {

// Where a control's focus ring goes: the outline of what the control draws
// (in its own coordinates) and that outline's corner radius.
struct FocusRingShape {
    QRectF outline;
    qreal radius = 0;
};

class FocusRing;

// Gives `control` the kit's focus ring: the theme's ring colour, 2 px wide,
// drawn just outside the control's shape. It shows only when focus arrives
// from the keyboard (Tab, Backtab, a shortcut) and goes on a mouse press or
// when focus leaves. The ring is a widget of its own above the control, so
// that it can lie outside the control's bounds. The ring lives as long as
// the control, which hands it its events (see focusRingEvent); Themed
// widgets do so through enableFocusRing.
[[nodiscard]] FocusRing* attachFocusRing(QWidget* control, std::function<FocusRingShape()> shape);
// What the control's event() hands on to its ring (focus, presses, moves).
void focusRingEvent(FocusRing* ring, const QEvent* event);

// Whether `control`'s focus ring shows now.
[[nodiscard]] bool focusRingShown(const QWidget* control);

}  // namespace platform::ui
