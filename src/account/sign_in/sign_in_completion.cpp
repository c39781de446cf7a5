#include "account/sign_in/sign_in_completion.h"

#include "account/auth_gate.h"
#include "account/auth_navigation.h"
#include "account/last_login_method_store.h"
#include "app/dialogs/page_context.h"
#include "account/sign_in/pending_password_setup.h"
#include "account/user_state.h"
#include "app/router/auth_locations.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/state/ref.h"

namespace account::sign_in {

QCoro::Task<> finishSmsLogin(app::dialogs::PageContext& page, const platform::state::Ref& ref, QString loginToken, QString phone) {
    // Everything the later steps need is taken before the first wait: the
    // session change below may dispose the caller's state.
    auto* client = ref.read(app::state::clientProvider);
    const auto pending = ref.read(pendingPasswordSetupProvider.notifier());
    const auto grant = co_await client->smsIdp().finishLogin(loginToken, phone, std::nullopt);
    co_await client->authSessionManager().updateSignedInUser(grant);
    co_await saveLastLoginMethod(LastLoginMethod::sms);
    if (ref.isMounted()) ref.invalidate(lastLoginMethodProvider);
    pending->clear();
    if (page.isShown()) co_await navigateAfterSignIn(page, ref);
}

QCoro::Task<> navigateAfterSignIn(app::dialogs::PageContext& page, const platform::state::Ref& ref) {
    const auto gate = ref.read(authGateProvider.notifier());
    co_await gate->forceRefresh();
    goToNextLocation(page, ref);
}

void goToNextLocation(app::dialogs::PageContext& page, const platform::state::Ref& ref) {
    if (!page.isShown() || !ref.isMounted()) return;
    const auto user = ref.read(userStateProvider);
    const auto gateState = ref.read(authGateProvider);
    const auto next = nextLocationAfterAuth(app::router::userHasAnyRole(user), gateState.phoneBound,
                                            page.matchedPath(), page.location());
    if (next) page.go(*next);
}

}  // namespace account::sign_in
