/*
 * Covers the path of the theme choice from stored names to the finished theme.
 * appThemeSettingsProvider starts with a default, loads the two stored names while the event loop
 * runs, and its notifier writes changes back. buildAppTheme then turns a setting and the
 * platform's brightness into a theme, with a replaceable function as its last step. The name
 * parsers, which decide what a stored text means, and the compact header style are tested on their
 * own.
 */
#include "app/dialogs/ui_pump.h"
#include "app/preferences/app_preferences.h"
#include "app/root/accent_palette.h"
#include "app/root/app_theme_settings.h"
#include "app/root/compact_header_style.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "platform/ui/theme_presets.h"
#include "support/server/await_task.h"
#include "support/preferences_test.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using app::root::AppThemeModeOption;
using app::root::AppThemePalette;
using app::root::AppThemeSettings;
using app::root::appThemeSettingsProvider;
using platform::ui::Brightness;
using testing_support::awaitTask;

// Writes and reads the preference store directly, past the provider, so a test can prepare what a
// load finds and see exactly what was written back.
class AppThemeSettingsTest : public testing_support::PreferencesTest {
protected:
    // Waits for the write to finish, so a container created afterwards finds the value.
    void store(const QString& key, const QString& value) { awaitTask(preferences().setString(key, value)); }
    std::optional<QString> stored(const QString& key) { return storedString(key); }

    // The setting a fresh container ends with once its load has run.
    AppThemeSettings loadedSettings(platform::state::Container& container) {
        // The first read returns the default at once. The stored values arrive later, when pumping
        // the event loop lets the load run, so a caller reading just once would see dark blue
        // whatever is stored.
        const auto first = container.read(appThemeSettingsProvider);
        EXPECT_EQ(first, AppThemeSettings{});  // dark blue before the store is read
        shell_test::pumpFor(50);
        return container.read(appThemeSettingsProvider);
    }
};

// Matching is by exact text, without trimming or case folding. zinc, slate and red are accepted as
// other names for blue, but "Red" is not. An unknown name gives an empty optional and not a
// default, which lets the load tell "unknown" from "blue".
TEST(AppThemeNames, ParseExactNamesOnly) {
    using app::root::parseAppThemeModeOption;
    using app::root::parseAppThemePalette;
    const std::vector<std::pair<std::optional<QString>, std::optional<AppThemePalette>>> palettes{
        {std::nullopt, std::nullopt},        {QString(), std::nullopt},
        {"rose", AppThemePalette::rose},     {"violet", AppThemePalette::violet},
        {"zinc", AppThemePalette::blue},     {"slate", AppThemePalette::blue},
        {"red", AppThemePalette::blue},      {"Rose", std::nullopt},
        {" rose", std::nullopt},             {"Red", std::nullopt},
        {"purple", std::nullopt},
    };
    for (const auto& [text, expected] : palettes) EXPECT_EQ(parseAppThemePalette(text), expected) << text.value_or("<none>").toStdString();
    const std::vector<std::pair<std::optional<QString>, std::optional<AppThemeModeOption>>> modes{
        {std::nullopt, std::nullopt},           {QString(), std::nullopt},
        {"dark", AppThemeModeOption::dark},     {"light", AppThemeModeOption::light},
        {"system", AppThemeModeOption::system}, {"Dark", std::nullopt},
        {"auto", std::nullopt},
    };
    for (const auto& [text, expected] : modes) EXPECT_EQ(parseAppThemeModeOption(text), expected) << text.value_or("<none>").toStdString();
    // The written name must parse back to the same palette, or a saved choice would be lost at the
    // next start.
    for (const auto palette : {AppThemePalette::rose, AppThemePalette::orange, AppThemePalette::green,
                               AppThemePalette::blue, AppThemePalette::yellow, AppThemePalette::violet})
        EXPECT_EQ(parseAppThemePalette(app::root::appThemePaletteName(palette)), palette);
}

// A load that finds no keys must leave them absent; writing the default would turn it into a
// stored choice.
TEST_F(AppThemeSettingsTest, NothingStoredStaysDarkBlueAndWritesNothing) {
    platform::state::Container container;
    EXPECT_EQ(loadedSettings(container), AppThemeSettings{});
    EXPECT_EQ(stored(app::root::kThemePaletteKey), std::nullopt);
    EXPECT_EQ(stored(app::root::kThemeModeKey), std::nullopt);
}

// "red" parses as blue, and the load then stores the current name. The mode key is written as
// well, although it held nothing before.
TEST_F(AppThemeSettingsTest, AnOldPaletteNameReadsAsBlueAndBothKeysAreWrittenBack) {
    store(app::root::kThemePaletteKey, "red");
    platform::state::Container container;
    EXPECT_EQ(loadedSettings(container), (AppThemeSettings{AppThemePalette::blue, AppThemeModeOption::dark}));
    EXPECT_EQ(stored(app::root::kThemePaletteKey), QStringLiteral("blue"));
    EXPECT_EQ(stored(app::root::kThemeModeKey), QStringLiteral("dark"));
}

// "Violet" fails to parse because of its capital, so the palette stays blue, while the valid mode
// next to it is still taken.
TEST_F(AppThemeSettingsTest, AFieldThatDoesNotParseKeepsItsValueAndTheOtherStillApplies) {
    store(app::root::kThemePaletteKey, "Violet");
    store(app::root::kThemeModeKey, "light");
    platform::state::Container container;
    EXPECT_EQ(loadedSettings(container), (AppThemeSettings{AppThemePalette::blue, AppThemeModeOption::light}));
    // Nothing written back for a name that is merely unknown.
    EXPECT_EQ(stored(app::root::kThemePaletteKey), QStringLiteral("Violet"));
}

// Reading a bool as a string throws in the store. The load ends there without an error for the
// caller, and the valid "light" is not applied either.
TEST_F(AppThemeSettingsTest, AStoredValueOfAnotherKindEndsTheLoadQuietly) {
    // The inner wait yields the store, the outer one waits for the write.
    awaitTask(awaitTask(app::preferences::appPreferences())->setBool(app::root::kThemePaletteKey, true));
    store(app::root::kThemeModeKey, "light");
    platform::state::Container container;
    EXPECT_EQ(loadedSettings(container), AppThemeSettings{});
}

// The first container is destroyed at the end of its block, so the second can learn the choice
// just from the preferences.
TEST_F(AppThemeSettingsTest, ChangesArePersistedAndReadByTheNextContainer) {
    {
        platform::state::Container container;
        (void)loadedSettings(container);
        // The load has run by now, so the values checked below come from the two setters.
        auto notifier = container.read(appThemeSettingsProvider.notifier());
        awaitTask(notifier->setPalette(AppThemePalette::green));
        awaitTask(notifier->setThemeMode(AppThemeModeOption::system));
        EXPECT_EQ(container.read(appThemeSettingsProvider),
                  (AppThemeSettings{AppThemePalette::green, AppThemeModeOption::system}));
    }
    EXPECT_EQ(stored(app::root::kThemePaletteKey), QStringLiteral("green"));
    EXPECT_EQ(stored(app::root::kThemeModeKey), QStringLiteral("system"));
    platform::state::Container next;
    EXPECT_EQ(loadedSettings(next), (AppThemeSettings{AppThemePalette::green, AppThemeModeOption::system}));
}

// Blue and dark are already current, so both setters must return without a write. A write would
// show up as "blue" and "dark" instead of empty keys.
TEST_F(AppThemeSettingsTest, ChoosingTheCurrentValueWritesNothing) {
    platform::state::Container container;
    (void)loadedSettings(container);
    auto notifier = container.read(appThemeSettingsProvider.notifier());
    awaitTask(notifier->setPalette(AppThemePalette::blue));
    awaitTask(notifier->setThemeMode(AppThemeModeOption::dark));
    EXPECT_EQ(stored(app::root::kThemePaletteKey), std::nullopt);
    EXPECT_EQ(stored(app::root::kThemeModeKey), std::nullopt);
}

// The fixed modes are paired with the opposite platform brightness to show that it is ignored;
// system is tried with both.
TEST(BuildAppTheme, ModeDecidesTheVariantAndTheSeriesColoursComeAlong) {
    struct Case {
        AppThemeModeOption mode;
        Brightness platform;
        Brightness expected;
    };
    for (const auto& c : {Case{AppThemeModeOption::dark, Brightness::light, Brightness::dark},
                          Case{AppThemeModeOption::light, Brightness::dark, Brightness::light},
                          Case{AppThemeModeOption::system, Brightness::dark, Brightness::dark},
                          Case{AppThemeModeOption::system, Brightness::light, Brightness::light}}) {
        const auto theme = app::root::buildAppTheme({AppThemePalette::rose, c.mode}, c.platform);
        EXPECT_EQ(theme.brightness, c.expected);
        // Compared with the preset of the same accent and the expected brightness, so a theme that
        // has the right flag but the colours of the other variant fails.
        EXPECT_EQ(theme.colors.primary,
                  platform::ui::themePreset(platform::ui::AccentPreset::rose, c.expected).colors.primary);
        const auto* series = theme.extension<app::root::SeriesColors>();
        // Fatal, because the next lines read through the pointer.
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->colors.front(), QColor("#4C6FFF"));
        EXPECT_EQ(series->colors.back(), QColor("#F0932B"));
    }
}

// The registered function receives the chosen variant and returns the finished theme. This one
// calls applyAccentPalette itself and then changes the radius, so a replacement can build on the
// standard step.
TEST(BuildAppTheme, ARegisteredAccentPaletteFunctionFinishesTheTheme) {
    app::root::setAccentPaletteFunction([](const platform::ui::Theme& variant) {
        auto theme = app::root::applyAccentPalette(variant);
        theme.metrics.radius = 12;
        return theme;
    });
    const auto theme = app::root::buildAppTheme({}, Brightness::light);
    // The function is held globally, so it is taken out again before the checks; later tests would
    // otherwise get a radius of 12. The last check shows that an empty function brings the
    // standard result back.
    app::root::setAccentPaletteFunction({});
    EXPECT_EQ(theme.metrics.radius, 12);
    EXPECT_NE(app::root::buildAppTheme({}, Brightness::light).metrics.radius, 12);
}

}  // namespace

namespace {

// The two fields set here are not part of the compact form and must pass through as 120 and 10;
// the others are replaced.
TEST(CompactHeaderStyle, DropsPaddingBoxMinimumHeightAndActionSpacing) {
    platform::ui::HeaderStyle style;
    style.maxHeight = 120;
    style.titleSpacing = 10;
    const auto compact = app::root::CompactHeaderStyle{}.apply(style);
    EXPECT_EQ(compact.padding, QMargins(0, 0, 0, 0));
    EXPECT_FALSE(compact.drawFill);
    EXPECT_FALSE(compact.drawBorder);
    EXPECT_EQ(compact.minHeight, 0);
    EXPECT_EQ(compact.actionSpacing, 0);
    EXPECT_EQ(compact.maxHeight, 120);
    EXPECT_EQ(compact.titleSpacing, 10);
}

}  // namespace
