#pragma once

#include "app/root/app_theme_settings.h"
#include "platform/ui/theme.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace platform::router {
class PageHost;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class TextToastHost;
class ThemeScope;
class Toaster;
}  // namespace platform::ui
namespace app::router {
class AppRouter;
}
namespace app::palette {
class CommandPaletteHost;
}
namespace app::shell {
class ShellNavigator;
class SoftUpdateBanner;
}  // namespace app::shell

namespace app::root {

class RootNotifier;

// What the application view keeps for its whole life: the root notifier,
// made when it starts and never replaced.
struct AppRootState {
    AppRootState();
    ~AppRootState();
    std::unique_ptr<RootNotifier> rootNotifier;
};

// The platform's light or dark appearance, read from the lightness of the
// application palette's window colour (Qt 6.4 has no colour-scheme hint).
[[nodiscard]] platform::ui::Brightness platformBrightness();

// The application view of one state container: the theme of the stored
// appearance setting (changes animated over 200 ms, linear), the plain text
// toast host, and around the router's pages the fixed chain of wrappers,
// from the outside in: root notifier scope, the kit's theme scope, toaster,
// resume watcher, soft-update banner, shell navigator, palette host, pages.
class AppRoot : public QWidget {
    Q_OBJECT

public:
    explicit AppRoot(platform::state::Container& container, QWidget* parent = nullptr);
    ~AppRoot() override;

    [[nodiscard]] const AppRootState& state() const { return state_; }
    [[nodiscard]] platform::ui::ThemeScope* appThemeScope() const { return appTheme_; }
    [[nodiscard]] platform::ui::ThemeScope* pageThemeScope() const { return pageTheme_; }
    [[nodiscard]] platform::ui::TextToastHost* textToastHost() const { return textToasts_; }
    [[nodiscard]] platform::ui::Toaster* toaster() const { return toaster_; }
    [[nodiscard]] app::shell::SoftUpdateBanner* banner() const { return banner_; }
    [[nodiscard]] app::shell::ShellNavigator* shellNavigator() const { return navigator_; }
    [[nodiscard]] app::palette::CommandPaletteHost* paletteHost() const { return paletteHost_; }
    [[nodiscard]] platform::router::PageHost* pageHost() const { return pageHost_; }
    [[nodiscard]] app::router::AppRouter* router() const { return router_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void applyTheme(bool animate);
    void buildPageChain();

    platform::state::Container& container_;
    AppRootState state_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    AppThemeSettings settings_;
    std::optional<std::pair<AppThemeSettings, platform::ui::Brightness>> shown_;
    std::shared_ptr<app::router::AppRouter> router_;
    platform::ui::ThemeScope* appTheme_ = nullptr;
    platform::ui::TextToastHost* textToasts_ = nullptr;
    platform::ui::ThemeScope* pageTheme_ = nullptr;
    platform::ui::Toaster* toaster_ = nullptr;
    app::shell::SoftUpdateBanner* banner_ = nullptr;
    app::shell::ShellNavigator* navigator_ = nullptr;
    app::palette::CommandPaletteHost* paletteHost_ = nullptr;
    platform::router::PageHost* pageHost_ = nullptr;
};

}  // namespace app::root
