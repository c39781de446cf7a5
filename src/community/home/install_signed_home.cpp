/*
 * Hands two factories to their registries, one for the manifesto dialog and one for the tabbed
 * home. No widget is made until a factory is called, and each call makes a new one; the home also
 * gets the route's location.
 */
#include "community/home/install_signed_home.h"

#include "app/router/screen_registry.h"
#include "community/home/first_use_manifesto_dialog.h"
#include "community/home/signed_home_tabs.h"
#include "account/pages/first_use_manifesto_schedule.h"
#include "platform/router/route_state.h"

namespace community::home {

void installSignedHome() {
    account::pages::registerFirstUseManifestoDialog([] { return new FirstUseManifestoDialog; });
    app::router::registerScreen(app::router::screens::home,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new SignedHomeTabs(context.container, context.state.uri);
                                });
}

}  // namespace community::home
