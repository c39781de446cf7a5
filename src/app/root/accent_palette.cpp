/*
 * Supplies the chart series colours and finishes each kit theme through a replaceable function.
 * The function sits in one static slot that starts empty; applyRegisteredAccentPalette calls what
 * is there, or falls back to applyAccentPalette, which only attaches the colours.
 */
#include "app/root/accent_palette.h"

namespace app::root {

namespace {
AccentPaletteFunction& registered() {
    static AccentPaletteFunction function;
    return function;
}
}  // namespace

const SeriesColors& appSeriesColors() {
    static const SeriesColors colors{{QColor("#4C6FFF"), QColor("#00B8A9"), QColor("#FF8F3D"), QColor("#EE5253"),
                                      QColor("#9B59B6"), QColor("#22A6B3"), QColor("#6AB04C"), QColor("#F0932B")}};
    return colors;
}

// The result may belong to the theme, so do not keep it longer than the theme lives.
const SeriesColors& seriesColorsOf(const platform::ui::Theme& theme) {
    const auto* colors = theme.extension<SeriesColors>();
    return colors ? *colors : appSeriesColors();
}

platform::ui::Theme applyAccentPalette(const platform::ui::Theme& variant) {
    return variant.withExtension(appSeriesColors());
}

// Takes effect for themes built afterwards; nothing here rebuilds one already shown.
void setAccentPaletteFunction(AccentPaletteFunction function) { registered() = std::move(function); }

bool hasAccentPaletteFunction() { return static_cast<bool>(registered()); }

platform::ui::Theme applyRegisteredAccentPalette(const platform::ui::Theme& variant) {
    if (const auto& function = registered()) return function(variant);
    return applyAccentPalette(variant);
}

}  // namespace app::root
