#pragma once

#include "platform/state/async_notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace app::server {
class ServerClient;
}

namespace account::pages {

// What the settings page shows of the account: the display name and the
// signed-in auth user's id.
struct SettingsAccountState {
    QString username;
    QString userIdentifier;
    std::optional<QString> userImage;
    int dialogShow = 0;

    friend bool operator==(const SettingsAccountState&, const SettingsAccountState&) = default;
};

// Built from the user state and the session; a missing user, profile or
// session fails it, since the settings page is reached signed in only.
class SettingsAccount final : public platform::state::AsyncNotifier<SettingsAccountState> {
public:
    QCoro::Task<SettingsAccountState> build() override;

    // Renames the user (trimmed; empty is refused with "用户名不能为空"
    // before any call), re-reads the session, reloads the user state and
    // shows the new name at once. Errors reach the caller.
    QCoro::Task<> changeName(QString name);

private:
    app::server::ServerClient* client_ = nullptr;
};

extern const platform::state::AsyncNotifierProvider<SettingsAccount> settingsAccountProvider;

}  // namespace account::pages
