/*
 * Turns text styles into fonts, compares themes and blends their colours. lerpTheme sends each
 * colour role through lerpColor; ThemeScope calls it for the steps of an animated theme change.
 */
#include "platform/ui/theme.h"

#include "platform/ui/installed_font_families.h"

#include <algorithm>

namespace platform::ui {

// Line height is left out, since a QFont has no such setting. The size is rounded and kept at 1 or
// more because Qt rejects a pixel size of zero: 13.6 becomes 14 and 0.3 becomes 1. Without
// families the font keeps the application's default ones.
QFont Theme::font(const TextStyle& style) const {
    QFont font;
    if (!fontFamilies.isEmpty()) font.setFamilies(installedFontFamilies(fontFamilies));
    font.setPixelSize(std::max(1, qRound(style.size)));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(style.weight, 100, 900)));
    return font;
}

bool operator==(const Theme& a, const Theme& b) {
    return a.brightness == b.brightness && a.colors == b.colors && a.text == b.text && a.metrics == b.metrics &&
           a.fontFamilies == b.fontFamilies && a.extensions_ == b.extensions_;
}

QColor withOpacity(QColor color, double opacity) {
    // Replaces the alpha and does not multiply it: a half-transparent colour given 0.8 ends at
    // 0.8, not 0.4.
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QColor lerpColor(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Works on channels from 0 to 1: a red of 0.2 moving to 0.6 at t = 0.25 gives 0.3. Alpha is
    // mixed the same way, on its own.
    const auto mix = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    const QColor ra = a.toRgb();
    const QColor rb = b.toRgb();
    return QColor::fromRgbF(mix(ra.redF(), rb.redF()), mix(ra.greenF(), rb.greenF()), mix(ra.blueF(), rb.blueF()),
                            mix(ra.alphaF(), rb.alphaF()));
}

Theme lerpTheme(const Theme& from, const Theme& to, double t) {
    // Both ends return exact copies, free of rounding, so the last step of a change compares equal
    // to its target.
    if (t >= 1.0) return to;
    if (t <= 0.0) return from;
    Theme theme = to;
    ThemeColors& c = theme.colors;
    const ThemeColors& a = from.colors;
    const ThemeColors& b = to.colors;
    const auto mix = [t](const QColor& x, const QColor& y) { return lerpColor(x, y, t); };
    // A role added to ThemeColors needs a line here too; otherwise it jumps to the target's colour
    // at the first step.
    c.background = mix(a.background, b.background);
    c.foreground = mix(a.foreground, b.foreground);
    c.card = mix(a.card, b.card);
    c.cardForeground = mix(a.cardForeground, b.cardForeground);
    c.popover = mix(a.popover, b.popover);
    c.popoverForeground = mix(a.popoverForeground, b.popoverForeground);
    c.primary = mix(a.primary, b.primary);
    c.primaryForeground = mix(a.primaryForeground, b.primaryForeground);
    c.primaryContainer = mix(a.primaryContainer, b.primaryContainer);
    c.primaryContainerForeground = mix(a.primaryContainerForeground, b.primaryContainerForeground);
    c.secondary = mix(a.secondary, b.secondary);
    c.secondaryForeground = mix(a.secondaryForeground, b.secondaryForeground);
    c.muted = mix(a.muted, b.muted);
    c.mutedForeground = mix(a.mutedForeground, b.mutedForeground);
    c.accent = mix(a.accent, b.accent);
    c.accentForeground = mix(a.accentForeground, b.accentForeground);
    c.destructive = mix(a.destructive, b.destructive);
    c.destructiveForeground = mix(a.destructiveForeground, b.destructiveForeground);
    c.border = mix(a.border, b.border);
    c.input = mix(a.input, b.input);
    c.ring = mix(a.ring, b.ring);
    return theme;
}

}  // namespace platform::ui
