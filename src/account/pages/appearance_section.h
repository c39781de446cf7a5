#pragma once

#include "app/root/app_theme_settings.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <vector>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class ListTile;
}

namespace account::pages {

// The palettes in the order the settings page offers them, which is not the
// order of the enum.
inline constexpr app::root::AppThemePalette kPaletteDisplayOrder[] = {
    app::root::AppThemePalette::blue,   app::root::AppThemePalette::rose,  app::root::AppThemePalette::orange,
    app::root::AppThemePalette::yellow, app::root::AppThemePalette::green, app::root::AppThemePalette::violet};

// "颜色" and "显示模式" of the settings page, following the stored setting.
class AppearanceSection : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AppearanceSection(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<platform::ui::ListTile*>& paletteTiles() const { return paletteTiles_; }
    [[nodiscard]] const std::vector<platform::ui::ListTile*>& modeTiles() const { return modeTiles_; }
    // Whether the tile shows the selected mark.
    [[nodiscard]] static bool isMarked(const platform::ui::ListTile* tile);

private:
    void refresh();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    std::vector<platform::ui::ListTile*> paletteTiles_;
    std::vector<platform::ui::ListTile*> modeTiles_;
};

}  // namespace account::pages
