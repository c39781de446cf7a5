#include "account/pages/account_deletion.h"

#include "app/dialogs/page_context.h"
#include "account/pages/caller_message.h"
#include "account/pages/renew_app_session.h"
#include "app/root/app_key_provider.h"
#include "app/router/auth_locations.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/state/container.h"

namespace account::pages {

QCoro::Task<> deleteAccountConfirmed(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> page,
                                     std::shared_ptr<app::dialogs::PageContext> dialog) {
    // Read before anything is awaited: the container is replaced at the end.
    auto* client = container.read(app::state::clientProvider);
    const auto appKey = container.read(app::root::appKeyProvider.notifier());
    try {
        (void)co_await client->user().deleteAccount();
        if (!page->isShown()) co_return;
        co_await client->authSessionManager().updateSignedInUser(nullptr);
        if (!page->isShown()) co_return;
    } catch (...) {
        const auto error = std::current_exception();
        if (page->isShown())
            page->toast(serverExceptionMessage(error).value_or(QStringLiteral("操作失败，请稍后重试")));
        co_return;
    }
    if (dialog->isShown()) dialog->pop();
    page->toast(QStringLiteral("账户已销毁"));
    page->go(app::router::smsSignInLocation());
    renewAppSession(appKey);
}

}  // namespace account::pages
