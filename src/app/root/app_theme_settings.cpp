/*
 * Holds the palette and mode setting, loads and saves it as text, and turns it into a theme. build
 * answers with the defaults at once and queues load, which replaces them with what the preference
 * store holds. The setters change the state first and then persist it, so the view can follow
 * before the file is written. load and persist both swallow store errors, so a failed write leaves
 * the new setting in memory and does not reach the caller.
 */
#include "app/root/app_theme_settings.h"

#include "app/preferences/app_preferences.h"
#include "app/root/accent_palette.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/ui/theme_presets.h"

#include <array>
#include <utility>

namespace app::root {

namespace {

// Used in both directions, for writing and for parsing; changing a string here makes settings
// saved under the old one unreadable.
constexpr std::array<std::pair<AppThemePalette, const char*>, 6> kPaletteNames{{
    {AppThemePalette::rose, "rose"},
    {AppThemePalette::orange, "orange"},
    {AppThemePalette::green, "green"},
    {AppThemePalette::blue, "blue"},
    {AppThemePalette::yellow, "yellow"},
    {AppThemePalette::violet, "violet"},
}};

constexpr std::array<std::pair<AppThemeModeOption, const char*>, 3> kModeNames{{
    {AppThemeModeOption::dark, "dark"},
    {AppThemeModeOption::light, "light"},
    {AppThemeModeOption::system, "system"},
}};

platform::ui::AccentPreset presetOf(AppThemePalette palette) {
    switch (palette) {
    case AppThemePalette::rose: return platform::ui::AccentPreset::rose;
    case AppThemePalette::orange: return platform::ui::AccentPreset::orange;
    case AppThemePalette::green: return platform::ui::AccentPreset::green;
    case AppThemePalette::blue: return platform::ui::AccentPreset::blue;
    case AppThemePalette::yellow: return platform::ui::AccentPreset::yellow;
    case AppThemePalette::violet: return platform::ui::AccentPreset::violet;
    }
    // Reached only by a value outside the enumeration. Leaving out a default label lets the
    // compiler warn when a new palette has no case.
    return platform::ui::AccentPreset::blue;
}

}  // namespace

QString appThemePaletteName(AppThemePalette palette) {
    for (const auto& [value, name] : kPaletteNames) {
        if (value == palette) return QString::fromLatin1(name);
    }
    // The same palette a fresh AppThemeSettings starts with.
    return QStringLiteral("blue");
}

QString appThemeModeOptionName(AppThemeModeOption mode) {
    for (const auto& [value, name] : kModeNames) {
        if (value == mode) return QString::fromLatin1(name);
    }
    return QStringLiteral("dark");
}

bool isLegacyPaletteName(const std::optional<QString>& text) {
    return text && (*text == QLatin1String("zinc") || *text == QLatin1String("slate") || *text == QLatin1String("red"));
}

std::optional<AppThemePalette> parseAppThemePalette(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    // Checked apart from the table, which does not contain these names: "red" gives blue, while
    // "Red" matches nothing and gives none.
    if (isLegacyPaletteName(text)) return AppThemePalette::blue;
    for (const auto& [value, name] : kPaletteNames) {
        if (*text == QLatin1String(name)) return value;
    }
    return std::nullopt;
}

std::optional<AppThemeModeOption> parseAppThemeModeOption(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    for (const auto& [value, name] : kModeNames) {
        if (*text == QLatin1String(name)) return value;
    }
    return std::nullopt;
}

AppThemeSettings AppThemeSettingsNotifier::build() {
    // After the build: a store already open would otherwise answer inside it.
    platform::async::scheduleMicrotask([weak = std::weak_ptr<platform::state::detail::NotifierBase>(selfGuard())] {
        // The task holds only a weak pointer, so it does not keep a dropped notifier alive, and no
        // load starts for one that is gone or unmounted.
        const auto self = std::static_pointer_cast<AppThemeSettingsNotifier>(weak.lock());
        if (self && self->isMounted())
            platform::async::startDetached(self->load(), QStringLiteral("AppThemeSettingsNotifier.load"));
    });
    return AppThemeSettings{};
}

QCoro::Task<> AppThemeSettingsNotifier::load() {
    // Keeps the notifier alive while the coroutine is suspended, since its other owners may let go
    // meanwhile.
    auto self = selfGuard();
    app::preferences::AppPreferences* preferences = nullptr;
    try {
        preferences = co_await app::preferences::appPreferences();
    } catch (...) {
        co_return;
    }
    // The notifier may have been unmounted during the wait, so this is asked again before the
    // state is touched.
    if (!isMounted()) co_return;
    // A stored value of another kind, or a failed write back, ends the load
    // without a word: the setting stays as it is.
    try {
        const auto paletteText = preferences->getString(QString::fromLatin1(kThemePaletteKey));
        const auto modeText = preferences->getString(QString::fromLatin1(kThemeModeKey));
        const auto palette = parseAppThemePalette(paletteText);
        const auto mode = parseAppThemeModeOption(modeText);
        if (!palette && !mode) co_return;
        // A missing or unknown half keeps its current value: stored "green" with no mode gives
        // green and leaves the mode as it was.
        setState(state().copyWith(palette, mode));
        // The state is blue by now, so this replaces the old name in the store with "blue".
        if (isLegacyPaletteName(paletteText)) co_await persist();
    } catch (...) {
    }
}

QCoro::Task<> AppThemeSettingsNotifier::setThemeMode(AppThemeModeOption mode) {
    auto self = selfGuard();
    // Choosing the current value again neither sets the state nor writes.
    if (state().mode == mode) co_return;
    // The empty first argument keeps the palette; only the mode changes.
    setState(state().copyWith(std::nullopt, mode));
    co_await persist();
}

QCoro::Task<> AppThemeSettingsNotifier::setPalette(AppThemePalette palette) {
    auto self = selfGuard();
    if (state().palette == palette) co_return;
    setState(state().copyWith(palette));
    co_await persist();
}

QCoro::Task<> AppThemeSettingsNotifier::persist() {
    auto self = selfGuard();
    try {
        auto* preferences = co_await app::preferences::appPreferences();
        // Read after the wait, so a change made meanwhile is what is written.
        const auto settings = state();
        // Both keys come from the one copy taken above, so a change between the two writes cannot
        // mix old and new values.
        co_await preferences->setString(QString::fromLatin1(kThemePaletteKey), appThemePaletteName(settings.palette));
        co_await preferences->setString(QString::fromLatin1(kThemeModeKey), appThemeModeOptionName(settings.mode));
    } catch (...) {
        // The first key may stand without the second; the next change writes both.
    }
}

platform::ui::Theme buildAppTheme(const AppThemeSettings& settings, platform::ui::Brightness platformBrightness) {
    using platform::ui::Brightness;
    // Mode "system" matches neither test below, so the platform's value stands. With mode dark on
    // a light platform, the first test turns it to dark.
    Brightness brightness = platformBrightness;
    if (settings.mode == AppThemeModeOption::dark) brightness = Brightness::dark;
    if (settings.mode == AppThemeModeOption::light) brightness = Brightness::light;
    return applyRegisteredAccentPalette(platform::ui::themePreset(presetOf(settings.palette), brightness));
}

}  // namespace app::root
