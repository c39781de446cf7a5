#pragma once

#include "app/root/app_theme_settings.h"
#include "platform/ui/theme.h"

#include <QColor>

namespace account::pages {

// The program's theme from one variant of a kit preset: the program's font
// families through every text style, the desktop's sizes and the series
// colours of the charts. Registered into the root view's theme build.
[[nodiscard]] platform::ui::Theme applyAccentPalette(const platform::ui::Theme& variant);

// The palette's swatch: the primary colour of its light preset, whatever
// mode is current.
[[nodiscard]] QColor paletteSwatchColor(app::root::AppThemePalette palette);

}  // namespace account::pages
