/*
 * Connects the sign-in code to the rest of the application. The SMS screen receives a function
 * that starts the WeChat sign-in, and the router receives a factory for each of two routes, which
 * builds the page when its screen is asked for.
 */
#include "account/sign_in/install_sign_in.h"

#include "account/sign_in/phone_auth_page.h"
#include "account/sign_in/phone_bind_page.h"
#include "account/sign_in/sms_login_screen.h"
#include "account/sign_in/wechat_login_controller.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "app/router/screen_registry.h"
#include "platform/router/route_state.h"

namespace account::sign_in {

void installSignInScreens() {
    SmsLoginScreen::setWechatStart([](platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> page,
                                      bool agreementAccepted) {
        // The caller does not wait for this task, so the page goes in as a shared pointer and the
        // label names the task.
        platform::async::startDetached(
            container.read(wechatLoginControllerProvider.notifier())->signIn(agreementAccepted, std::move(page)),
            QStringLiteral("WechatLoginController.signIn"));
    });
    app::router::registerScreen(app::router::screens::phoneAuth,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    // This page also takes the URI it was opened with; the binding
                                    // page needs just the container.
                                    return new PhoneAuthPage(context.container, context.state.uri);
                                });
    app::router::registerScreen(app::router::screens::bindPhone,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new PhoneBindPage(context.container);
                                });
}

}  // namespace account::sign_in
