#pragma once

#include "platform/ui/theme.h"

#include <QColor>

#include <array>
#include <functional>

namespace app::root {

// The eight fixed colours of chart series, carried by every application
// theme as an extension.
struct SeriesColors {
    std::array<QColor, 8> colors;
};
[[nodiscard]] const SeriesColors& appSeriesColors();
// The theme's series colours, or the fixed eight when it carries none.
[[nodiscard]] const SeriesColors& seriesColorsOf(const platform::ui::Theme& theme);

// Turns one brightness variant of a kit preset into the application's theme.
using AccentPaletteFunction = std::function<platform::ui::Theme(const platform::ui::Theme& variant)>;

// The least form: the variant as the kit sizes it for the desktop, with the
// series colours attached.
[[nodiscard]] platform::ui::Theme applyAccentPalette(const platform::ui::Theme& variant);

// The appearance screens register their fuller form (typography and
// component styles) here; an empty function puts the least form back. The
// registered form must keep the series colours attached.
void setAccentPaletteFunction(AccentPaletteFunction function);
[[nodiscard]] bool hasAccentPaletteFunction();
[[nodiscard]] platform::ui::Theme applyRegisteredAccentPalette(const platform::ui::Theme& variant);

}  // namespace app::root
