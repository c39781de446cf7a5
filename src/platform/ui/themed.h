#pragma once

#include "platform/ui/theme_scope.h"

#include <QEvent>
#include <QPointer>

namespace platform::ui {

// The base of the kit's widgets: their theme is the nearest scope's, and a
// theme change updates their size and look. Widgets are usually built before
// they reach their place, so each looks again when it is first shown
// (Polish), and a widget moved to another parent tells everything below it.
// Polish comes only once, though, and often early (a label's size hint asks
// for it), and a move tells only the moved widget, which is often a plain
// container: so each also looks again whenever it is shown below another
// scope than the one it last took its theme from.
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
        const QEvent::Type type = event->type();
        if (type == themeChangeEventType() || type == QEvent::Polish) {
            retheme();
        } else if (type == QEvent::Show) {
            if (themeScopeOf(this) != themedBy_) retheme();
        } else if (type == QEvent::ParentChange) {
            broadcastThemeChange(this);
        }
        return Base::event(event);
    }

private:
    void retheme() {
        themedBy_ = themeScopeOf(this);
        themeChanged();
    }

    QPointer<const ThemeScope> themedBy_;
};

}  // namespace platform::ui
