/*
 * Fetches an author's balance and consumption figures through the shared client, and tells authors
 * from other users. The two fetches treat failure differently: the balance turns an exception into
 * null, while the consumption notifier lets it leave build.
 */
#include "commerce/balance/author_balance.h"

#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "platform/rpc/auth_session_manager.h"

namespace commerce::balance {

const platform::state::FutureProvider<models::Ptr<models::AuthorBalance>> authorBalanceProvider{
    QStringLiteral("authorBalanceProvider"),
    [](platform::state::Ref& ref) -> QCoro::Task<models::Ptr<models::AuthorBalance>> {
        auto* client = ref.watch(app::state::clientProvider);
        if (!client || !client->authSessionManager().isSignedIn()) co_return models::Ptr<models::AuthorBalance>();
        try {
            // Awaited inside the try, so a failure that arrives after the suspension is caught
            // here too.
            co_return co_await client->user().getAuthorBalance();
        } catch (...) {
            // A failed query never surfaces: views show no balance.
            co_return models::Ptr<models::AuthorBalance>();
        }
    },
    app::state::catalogueOptions("authorBalanceProvider")};

bool userHasAuthorRole(const platform::state::AsyncValue<account::UserValue>& userState) {
    const account::UserValue* user = userState.valueOrNull();
    // The order matters: a value must be present, then non-null, before its author id can be asked
    // for.
    return user && *user && (*user)->authorId().has_value();
}

QCoro::Task<models::Ptr<models::ConsumptionOverview>> AuthorConsumptionNotifier::build() {
    co_return co_await ref().read(app::state::clientProvider)->authorAnalytics().getConsumptionStats();
}

const platform::state::AsyncNotifierProvider<AuthorConsumptionNotifier> authorConsumptionProvider{
    QStringLiteral("authorConsumptionProvider"), app::state::catalogueOptions("authorConsumptionProvider")};

}  // namespace commerce::balance
