#pragma once

#include "platform/state/subscription.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform::rpc {
class AuthSessionManager;
}

namespace app::state {

// Calls back when the signed-in identity (strategy and user) goes away or
// changes; a first sign-in and a token refresh for the same user do not.
class AuthIdentityWatcher {
public:
    AuthIdentityWatcher(platform::rpc::AuthSessionManager& sessionManager, std::function<void()> onChanged);
    ~AuthIdentityWatcher();
    AuthIdentityWatcher(const AuthIdentityWatcher&) = delete;
    AuthIdentityWatcher& operator=(const AuthIdentityWatcher&) = delete;

    // authStrategy + "|" + authUserId of the current grant; none when signed out.
    [[nodiscard]] static std::optional<QString> identityKey(const platform::rpc::AuthSessionManager& sessionManager);

private:
    void sessionChanged();

    platform::rpc::AuthSessionManager& sessionManager_;
    std::function<void()> onChanged_;
    std::optional<QString> lastKey_;
    platform::state::Subscription listenerId_;
};

}  // namespace app::state
