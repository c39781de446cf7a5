/*
 * Computes luminance from linearised sRGB channels and derives the light test and the contrast
 * ratio from it.
 */
#include "platform/ui/color_contrast.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

double relativeLuminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

bool isLightColor(const QColor& background) {
    const double l = relativeLuminance(background) + 0.05;
    // Equivalent to a luminance above about 0.337.
    return l * l > 0.15;
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a) + 0.05;
    const double lb = relativeLuminance(b) + 0.05;
    // Lighter over darker makes the argument order irrelevant; white and black give 1.05 / 0.05 =
    // 21.
    return std::max(la, lb) / std::min(la, lb);
}

}  // namespace platform::ui
