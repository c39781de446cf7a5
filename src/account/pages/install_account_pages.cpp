#include "account/pages/install_account_pages.h"

#include "account/pages/accent_palette.h"
#include "account/pages/pick_user_type_page.h"
#include "account/pages/settings_page.h"
#include "app/root/accent_palette.h"
#include "app/router/screen_registry.h"

namespace account::pages {

void installAccountPages() {
    using app::router::NoArguments;
    using app::router::ScreenContext;
    app::router::registerScreen(app::router::screens::pickUserType, [](const ScreenContext& context, const NoArguments&) {
        return new PickUserTypePage(context.container);
    });
    app::router::registerScreen(app::router::screens::settings, [](const ScreenContext& context, const NoArguments&) {
        return new SettingsPage(context.container);
    });
    app::root::setAccentPaletteFunction(&applyAccentPalette);
}

}  // namespace account::pages
