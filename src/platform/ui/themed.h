#pragma once

#include "platform/ui/theme_scope.h"

#include <QEvent>

namespace platform::ui {

// The base of the kit's widgets: their theme is the one their palette
// carries (see ThemeScope), and they restyle when Qt tells them of a new
// palette or style. Qt hands a palette to widgets added, moved or shown
// anywhere below a scope, so a view built and measured apart takes the
// theme of the place it reaches without further help.
template <class Base>
class Themed : public Base {
public:
    using Base::Base;

    [[nodiscard]] const Theme& theme() const { return lookup_.themeFor(this->palette()); }

protected:
    // Called when the theme may have changed; the default asks for a new
    // size and a repaint.
    virtual void themeChanged() {
        this->updateGeometry();
        this->update();
    }

    bool event(QEvent* event) override {
        const bool handled = Base::event(event);
        const QEvent::Type type = event->type();
        // A widget that sets part of its own palette while restyling (a
        // label's text colour) hears of that change too; once is enough.
        if ((type == QEvent::PaletteChange || type == QEvent::StyleChange) && !restyling_) {
            restyling_ = true;
            themeChanged();
            restyling_ = false;
        }
        return handled;
    }

private:
    mutable ThemeLookupCache lookup_;
    bool restyling_ = false;
};

}  // namespace platform::ui
