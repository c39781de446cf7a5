#pragma once

#include "platform/ui/theme_scope.h"

#include <QEvent>

namespace platform::ui {

// The base of the kit's widgets: their theme is the nearest scope's, and a
// theme change updates their size and look. Widgets are usually built before
// they reach their place, so each looks again when it is first shown
// (Polish), and a widget moved to another parent tells everything below it.
template <class Base>
class Themed : public Base {
public:
    using Base::Base;

    [[nodiscard]] const Theme& theme() const { return themeOf(this); }

protected:
    // Called when the theme may have changed; the default asks for a new
    // size and a repaint.
    virtual void themeChanged() {
        this->updateGeometry();
        this->update();
    }

    bool event(QEvent* event) override {
        if (event->type() == themeChangeEventType() || event->type() == QEvent::Polish) {
            themeChanged();
        } else if (event->type() == QEvent::ParentChange) {
            broadcastThemeChange(this);
        }
        return Base::event(event);
    }
};

}  // namespace platform::ui
