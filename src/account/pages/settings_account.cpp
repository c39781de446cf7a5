#include "account/pages/settings_account.h"

#include "account/user_state.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "platform/rpc/auth_session_manager.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/auth_core_module.h"

namespace account::pages {

const platform::state::AsyncNotifierProvider<SettingsAccount> settingsAccountProvider(
    QStringLiteral("settingsAccountProvider"), app::state::catalogueOptions("settingsAccountProvider"));

QCoro::Task<SettingsAccountState> SettingsAccount::build() {
    // Every watch comes before the first wait.
    client_ = ref().watch(app::state::clientProvider);
    auto* client = client_;
    // A reload of the user state (after a rename, say) keeps the name shown
    // here until its outcome builds this again.
    const UserValue record = co_await ref().watch(userStateProvider.future());
    const auto& session = client->authSessionManager();
    if (!record) throw platform::StateError(QStringLiteral("settingsAccountProvider: no user record"));
    const auto& profile = record->userProfile();
    if (!profile) throw platform::StateError(QStringLiteral("settingsAccountProvider: the user has no profile"));
    const auto authUserId = session.authUserId();
    if (!session.isSignedIn() || !authUserId)
        throw platform::StateError(QStringLiteral("settingsAccountProvider: nobody is signed in"));
    co_return SettingsAccountState{.username = profile->userName().value_or(QString()),
                                   .userIdentifier = authUserId->toString()};
}

QCoro::Task<> SettingsAccount::changeName(QString name) {
    auto self = selfGuard();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        throw protocol::models::ServerException({.message = QStringLiteral("用户名不能为空"),
                                                 .errorType = protocol::models::ErrorType::InvalidOperationError});
    }
    auto* client = client_;
    (void)co_await client->profile().changeMyName(trimmed);
    co_await client->authSessionManager().restore();
    if (!isMounted()) co_return;
    // The new name shows at once; the reload of the user state that follows
    // brings the server's record.
    const auto current = state();
    if (const auto* value = current.valueOrNull()) {
        auto next = *value;
        next.username = trimmed;
        setData(next);
    }
    ref().invalidate(userStateProvider);
}

}  // namespace account::pages
