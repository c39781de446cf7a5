/*
 * Builds the application's root widget and keeps its theme and page chain in step with two watched
 * providers. build applies the theme first and rebuilds the chain only for a different router, so
 * a change of appearance leaves the pages standing. A change of the platform's look comes in
 * through eventFilter and touches the theme alone. applyTheme remembers in shown_ what it last
 * applied and skips a repeat.
 */
#include "app/root/app_root.h"

#include "app/palette/command_palette_host.h"
#include "app/root/root_notifier_scope.h"
#include "app/router/app_router_provider.h"
#include "app/shell/app_resume_watcher.h"
#include "app/shell/shell_navigator.h"
#include "app/shell/soft_update_banner.h"
#include "platform/router/page_host.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/text_toast_host.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QResizeEvent>

#include <chrono>

namespace app::root {

namespace {
constexpr std::chrono::milliseconds kThemeTransition{200};
}  // namespace

AppRootState::AppRootState() : rootNotifier(std::make_unique<RootNotifier>()) {}
AppRootState::~AppRootState() = default;

platform::ui::Brightness platformBrightness() {
    const auto window = QApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so 127 counts as dark and 128 as light.
    return window.lightness() < 128 ? platform::ui::Brightness::dark : platform::ui::Brightness::light;
}

AppRoot::AppRoot(platform::state::Container& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("app-root"));
    const auto initial = buildAppTheme(settings_, platformBrightness());
    // The scope and the toast host must exist before the refresh below, because build reaches them
    // through applyTheme and buildPageChain.
    appTheme_ = new platform::ui::ThemeScope(initial, this);
    textToasts_ = new platform::ui::TextToastHost;
    appTheme_->setChild(textToasts_);
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { build(); });
    watcher_->refresh();
    // The application hears of a new platform palette even where a widget
    // (below a theme scope with its own palette) would not.
    QCoreApplication::instance()->installEventFilter(this);
}

// Left to the QWidget destructor, the children would go only after router_ and state_, while the
// notifier scope was given a plain pointer into state_.
AppRoot::~AppRoot() {
    // The pages go while the router they show is still there.
    delete appTheme_;
    appTheme_ = nullptr;
}

void AppRoot::build() {
    settings_ = watcher_->watch(appThemeSettingsProvider);
    auto router = watcher_->watch(app::router::appRouterProvider);
    // shown_ is empty on the first build, so the first theme appears at once and only later ones
    // are animated.
    applyTheme(shown_.has_value());
    if (router != router_) {
        router_ = std::move(router);
        buildPageChain();
    }
}

void AppRoot::applyTheme(bool animate) {
    const auto brightness = platformBrightness();
    const auto key = std::make_pair(settings_, brightness);
    if (shown_ == key) return;
    // Set before the theme goes out, so a nested call with the same settings and brightness stops
    // at the check above.
    shown_ = key;
    const auto theme = buildAppTheme(settings_, brightness);
    // Windows that belong to no widget (a message box) take the shown theme.
    platform::ui::setApplicationTheme(theme);
    const auto duration = animate ? kThemeTransition : std::chrono::milliseconds(0);
    appTheme_->setTheme(theme, duration, platform::ui::Curve::linear);
    if (pageTheme_) pageTheme_->setTheme(theme, duration, platform::ui::Curve::linear);
}

void AppRoot::buildPageChain() {
    textToasts_->setChild(nullptr);
    pageTheme_ = nullptr;
    toaster_ = nullptr;
    banner_ = nullptr;
    navigator_ = nullptr;
    paletteHost_ = nullptr;
    pageHost_ = nullptr;
    // Without a router the chain stays empty and its accessors give null.
    if (!router_) return;
    // From the inside out.
    pageHost_ = router_->createPageHost(container_);
    paletteHost_ = new app::palette::CommandPaletteHost(container_, pageHost_);
    navigator_ = new app::shell::ShellNavigator(paletteHost_);
    banner_ = new app::shell::SoftUpdateBanner(container_, navigator_);
    auto* resume = new app::shell::AppResumeWatcher(container_, banner_);
    toaster_ = new platform::ui::Toaster;
    toaster_->setChild(resume);
    // build applied the theme before this, so the target already matches the current settings.
    pageTheme_ = new platform::ui::ThemeScope(appTheme_->targetTheme());
    pageTheme_->setChild(toaster_);
    auto* notifierScope = new RootNotifierScope(state_.rootNotifier.get(), pageTheme_);
    textToasts_->setChild(notifierScope);
}

// A filter on the application object sees the events of other objects too, hence the check of
// watched. The event is passed on to the base class, not consumed here.
bool AppRoot::eventFilter(QObject* watched, QEvent* event) {
    // Mode "system" follows the platform: look again when its look changes.
    if (watched == QCoreApplication::instance() &&
        (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
        applyTheme(true);
    return QWidget::eventFilter(watched, event);
}

void AppRoot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout sizes the theme scope, so it is fitted to the widget by hand.
    if (appTheme_) appTheme_->setGeometry(rect());
}

}  // namespace app::root
