/*
 * Hooks the account pages into the app layer: three screens, the accent palette function and two
 * shared view factories. It has to run before any of these is asked for, since the app layer
 * reaches them through these registrations.
 */
#include "account/pages/install_account_pages.h"

#include "account/pages/accent_palette.h"
#include "account/pages/help_topic_dialog.h"
#include "account/pages/help_topic_video_section.h"
#include "account/pages/pick_user_type_page.h"
#include "account/pages/report_center_page.h"
#include "account/pages/settings_page.h"
#include "app/root/accent_palette.h"
#include "app/router/screen_registry.h"
#include "app/shared_views/shared_view_factories.h"

namespace account::pages {

void installAccountPages() {
    using app::router::NoArguments;
    using app::router::ScreenContext;
    // The builder passes no parent, so placing and owning the new page falls to whoever calls it;
    // the same holds for the two screens below.
    app::router::registerScreen(app::router::screens::pickUserType, [](const ScreenContext& context, const NoArguments&) {
        return new PickUserTypePage(context.container);
    });
    app::router::registerScreen(app::router::screens::settings, [](const ScreenContext& context, const NoArguments&) {
        return new SettingsPage(context.container);
    });
    app::router::registerScreen(app::router::screens::reportCenter, [](const ScreenContext& context, const NoArguments&) {
        return new ReportCenterPage(context.container);
    });
    app::root::setAccentPaletteFunction(&applyAccentPalette);
    // Bound by reference: assignments to a copy would be lost.
    auto& factories = app::shared_views::sharedViewFactories();
    factories.helpTopicVideoSection = [](const app::shared_views::HelpTopicResult& topic,
                                         platform::state::Container& container) -> QWidget* {
        return new HelpTopicVideoSection(topic, container);
    };
    // Assigned directly, without a container argument as above, because the function looks the
    // container up from its context widget.
    factories.showHelpTextWithVideoDialog = &showHelpTopicDialog;
}

}  // namespace account::pages
