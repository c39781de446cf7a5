/*
 * Starts a hold timer on a left press and decides on release whether the press was short; once the
 * timer has fired, the release emits nothing more.
 */
#include "account/pages/long_press_button.h"

#include <QMouseEvent>

namespace account::pages {

LongPressButton::LongPressButton(const QString& text, platform::ui::ButtonVariant variant, QWidget* parent)
    : Button(text, variant, parent) {}

void LongPressButton::mousePressEvent(QMouseEvent* event) {
    Button::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    fired_ = false;
    hold_.start(kLongPress, [this] {
        fired_ = true;
        setDown(false);
        emit longPressed();
    });
}

// The base handler is not called, so a mouse release emits shortPressed() here and not clicked().
void LongPressButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasHeld = fired_;
    hold_.cancel();
    fired_ = false;
    if (event->button() == Qt::LeftButton && !wasHeld && isDown() && rect().contains(event->position().toPoint())) {
        setDown(false);
        emit shortPressed();
        return;
    }
    setDown(false);
}

}  // namespace account::pages
