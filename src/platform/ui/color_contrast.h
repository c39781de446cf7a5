#pragma once

#include <QColor>

namespace platform::ui {

// Relative luminance (WCAG) of an sRGB colour, 0 for black to 1 for white.
[[nodiscard]] double relativeLuminance(const QColor& color);
// Whether text on `background` should be dark: (L + 0.05)² above 0.15, the
// threshold at which black text reads better than white. It puts black on
// #FDD835 and #F9A825 and white on the other status colours.
[[nodiscard]] bool isLightColor(const QColor& background);
// The contrast ratio (WCAG) of two opaque colours, 1 to 21.
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

}  // namespace platform::ui
