#pragma once

#include "platform/ui/focus_ring.h"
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
    // size (unless only colours changed) and a repaint.
    virtual void themeChanged() {
        if (!onlyColorsChanged_) this->updateGeometry();
        // Qt repaints a widget of a new palette or style itself.
        if (!restyling_) this->update();
    }

    // Gives the widget the kit's keyboard focus ring around `shape`.
    void enableFocusRing(std::function<FocusRingShape()> shape) { ring_ = attachFocusRing(this, std::move(shape)); }

    // Whether the change being told is one of colours alone (a switch
    // between dark and light, a step of an animated change): what depends
    // on sizes and fonts can stay. False outside such a change, so that a
    // widget calling themeChanged() itself after a setter restyles fully.
    [[nodiscard]] bool onlyColorsChanged() const { return onlyColorsChanged_; }

    bool event(QEvent* event) override {
        if (ring_) focusRingEvent(ring_, event);
        const bool handled = Base::event(event);
        const QEvent::Type type = event->type();
        // A widget that sets part of its own palette while restyling (a
        // label's text colour) hears of that change too; once is enough.
        if ((type == QEvent::PaletteChange || type == QEvent::StyleChange) && !restyling_) {
            (void)lookup_.shared(this->palette());
            restyling_ = true;
            onlyColorsChanged_ = type == QEvent::PaletteChange && restyledSizes_ == lookup_.sizes();
            restyledSizes_ = lookup_.sizes();
            themeChanged();
            onlyColorsChanged_ = false;
            restyling_ = false;
        }
        return handled;
    }

private:
    mutable ThemeLookupCache lookup_;
    FocusRing* ring_ = nullptr;
    quint64 restyledSizes_ = 0;
    bool restyling_ = false;
    bool onlyColorsChanged_ = false;
};

}  // namespace platform::ui
