#include "account/sign_in/install_sign_in.h"

#include "account/sign_in/phone_auth_page.h"
#include "app/router/screen_registry.h"
#include "platform/router/route_state.h"

namespace account::sign_in {

void installSignInScreens() {
    app::router::registerScreen(app::router::screens::phoneAuth,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new PhoneAuthPage(context.container, context.state.uri);
                                });
}

}  // namespace account::sign_in
