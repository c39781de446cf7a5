#include "account/pages/sign_out_from_me_page.h"

#include "app/dialogs/page_context.h"
#include "account/pages/renew_app_session.h"
#include "account/sign_out_this_device.h"
#include "app/root/app_key_provider.h"
#include "app/router/auth_locations.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/state/container.h"

namespace account::pages {

QCoro::Task<> signOutFromMePage(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> dialog) {
    // Read before the wait: the container is replaced at the end.
    auto* client = container.read(app::state::clientProvider);
    const auto appKey = container.read(app::root::appKeyProvider.notifier());
    (void)co_await signOutThisDevice(client->authSessionManager());
    if (dialog->isShown()) dialog->go(app::router::smsSignInLocation());
    if (dialog->isShown()) {
        // The dialog, then the sheet under it.
        dialog->pop();
        dialog->pop();
    }
    renewAppSession(appKey);
}

}  // namespace account::pages
