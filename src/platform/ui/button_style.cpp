/*
 * Turns a theme plus a variant, size and state into plain values for painting a button. Sizes come
 * from the theme's metrics with fixed paddings. Colours come from its palette: filled variants
 * fade their own fill, while outline and ghost switch to the accent pair. The functions keep no
 * state between calls.
 */
#include "platform/ui/button_style.h"

namespace platform::ui {

ButtonMetrics buttonMetrics(const Theme& theme, ButtonSize size) {
    const ThemeMetrics& m = theme.metrics;
    // Spacing and icon size are not set below, so they keep the struct's defaults of 8 and 16.
    ButtonMetrics metrics;
    metrics.radius = m.radius;
    metrics.borderWidth = m.borderWidth;
    switch (size) {
    case ButtonSize::small:
        metrics.height = m.smallControlHeight;
        metrics.horizontalPadding = 12;
        metrics.verticalPadding = 6;
        break;
    case ButtonSize::large:
        metrics.height = m.largeControlHeight;
        metrics.horizontalPadding = 24;
        metrics.verticalPadding = 10;
        break;
    case ButtonSize::regular:
        metrics.height = m.controlHeight;
        metrics.horizontalPadding = 16;
        metrics.verticalPadding = 8;
        break;
    case ButtonSize::icon:
        metrics.height = m.controlHeight;
        metrics.horizontalPadding = 0;
        metrics.verticalPadding = 0;
        break;
    }
    return metrics;
}

// Scales the fill's own alpha instead of starting from full opacity, so a fill at 0.5 asks for
// 0.45 and a fully transparent one asks for 0.
QColor hoveredVariant(const QColor& fill) { return withOpacity(fill, 0.9 * fill.alphaF()); }

QColor pressedVariant(const QColor& fill) { return withOpacity(fill, 0.8 * fill.alphaF()); }

QColor disabledVariant(const QColor& color) { return withOpacity(color, kDisabledButtonOpacity * color.alphaF()); }

ButtonColors buttonColors(const Theme& theme, ButtonVariant variant, ButtonState state) {
    const ThemeColors& c = theme.colors;
    const bool pressed = state == ButtonState::pressed;
    const bool hovered = state == ButtonState::hovered;
    // A disabled button gets the plain fill here, just like a normal one.
    const auto shade = [&](const QColor& fill) {
        if (pressed) return pressedVariant(fill);
        if (hovered) return hoveredVariant(fill);
        return fill;
    };
    const QColor none(Qt::transparent);
    const bool lit = hovered || pressed;
    switch (variant) {
    case ButtonVariant::primary: return {shade(c.primary), c.primaryForeground, none};
    case ButtonVariant::secondary: return {shade(c.secondary), c.secondaryForeground, none};
    case ButtonVariant::destructive: return {shade(c.destructive), c.destructiveForeground, none};
    case ButtonVariant::outline:
        return {lit ? c.accent : c.background, lit ? c.accentForeground : c.foreground, c.input};
    case ButtonVariant::ghost: return {lit ? c.accent : none, lit ? c.accentForeground : c.foreground, none};
    case ButtonVariant::link: return {none, c.primary, none};
    }
    // Reached only by a value outside the enumerators, which gets the normal primary look.
    return {c.primary, c.primaryForeground, none};
}

}  // namespace platform::ui
