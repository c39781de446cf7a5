#include "account/pages/accent_palette.h"

#include "account/platform_font_config.h"
#include "app/root/accent_palette.h"
#include "platform/ui/theme_presets.h"

namespace account::pages {

namespace {

platform::ui::AccentPreset presetOf(app::root::AppThemePalette palette) {
    using app::root::AppThemePalette;
    using platform::ui::AccentPreset;
    switch (palette) {
    case AppThemePalette::rose: return AccentPreset::rose;
    case AppThemePalette::orange: return AccentPreset::orange;
    case AppThemePalette::green: return AccentPreset::green;
    case AppThemePalette::blue: return AccentPreset::blue;
    case AppThemePalette::yellow: return AccentPreset::yellow;
    case AppThemePalette::violet: return AccentPreset::violet;
    }
    return AccentPreset::blue;
}

}  // namespace

platform::ui::Theme applyAccentPalette(const platform::ui::Theme& variant) {
    return app::root::applyAccentPalette(withPlatformFonts(variant));
}

QColor paletteSwatchColor(app::root::AppThemePalette palette) {
    return applyAccentPalette(platform::ui::themePreset(presetOf(palette), platform::ui::Brightness::light))
        .colors.primary;
}

}  // namespace account::pages
