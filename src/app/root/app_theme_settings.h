#pragma once

#include "platform/state/notifier.h"
#include "platform/ui/theme.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace app::root {

// The accent palettes the user can choose, in the order they are offered.
enum class AppThemePalette { rose, orange, green, blue, yellow, violet };
// The theme mode setting, in the order it is offered.
enum class AppThemeModeOption { dark, light, system };

inline constexpr char kThemePaletteKey[] = "app_theme_palette_v1";
inline constexpr char kThemeModeKey[] = "app_theme_mode_v1";

// The stored names: "rose", ..., "violet"; "dark", "light", "system".
[[nodiscard]] QString appThemePaletteName(AppThemePalette palette);
[[nodiscard]] QString appThemeModeOptionName(AppThemeModeOption mode);

// Exact names only (case included). The old names "zinc", "slate" and "red"
// read as blue; absent or empty text gives none.
[[nodiscard]] std::optional<AppThemePalette> parseAppThemePalette(const std::optional<QString>& text);
[[nodiscard]] std::optional<AppThemeModeOption> parseAppThemeModeOption(const std::optional<QString>& text);
// Whether a stored palette text is one of the old names that must be written
// back as blue.
[[nodiscard]] bool isLegacyPaletteName(const std::optional<QString>& text);

// The user's appearance setting. Dark blue until the stored one is read.
struct AppThemeSettings {
    AppThemePalette palette = AppThemePalette::blue;
    AppThemeModeOption mode = AppThemeModeOption::dark;

    [[nodiscard]] AppThemeSettings copyWith(std::optional<AppThemePalette> nextPalette,
                                            std::optional<AppThemeModeOption> nextMode = std::nullopt) const {
        return {nextPalette.value_or(palette), nextMode.value_or(mode)};
    }
    friend bool operator==(const AppThemeSettings&, const AppThemeSettings&) = default;
};

// Keeps the setting of one state container: read from the preference store
// once, in the background after the first build, and written on each change.
// A store that cannot be opened, or a stored value that is not text, leaves
// the setting as it is and says nothing.
class AppThemeSettingsNotifier : public platform::state::Notifier<AppThemeSettings> {
public:
    AppThemeSettings build() override;

    QCoro::Task<> setThemeMode(AppThemeModeOption mode);
    QCoro::Task<> setPalette(AppThemePalette palette);

    // The background load, awaitable by tests.
    [[nodiscard]] QCoro::Task<> load();

private:
    QCoro::Task<> persist();
};

inline const platform::state::NotifierProvider<AppThemeSettingsNotifier> appThemeSettingsProvider{
    QStringLiteral("appThemeSettingsProvider")};

// The UI kit's theme for the setting: the mode decides dark or light (the
// platform's brightness for "system"), the palette the kit's preset, and the
// registered accent-palette function finishes it.
[[nodiscard]] platform::ui::Theme buildAppTheme(const AppThemeSettings& settings,
                                                platform::ui::Brightness platformBrightness);

}  // namespace app::root
