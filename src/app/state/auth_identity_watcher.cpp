/*
 * Keeps the last identity key and compares it with a fresh one on each session notification. The
 * constructor seeds the key, so a session already signed in counts as the previous identity.
 */
#include "app/state/auth_identity_watcher.h"

#include "platform/rpc/auth_session_manager.h"
#include "protocol/models/auth_core_module.h"

namespace app::state {

AuthIdentityWatcher::AuthIdentityWatcher(platform::rpc::AuthSessionManager& sessionManager,
                                         std::function<void()> onChanged)
    : sessionManager_(sessionManager), onChanged_(std::move(onChanged)), lastKey_(identityKey(sessionManager)) {
    listenerId_ = sessionManager_.addListener([this] { sessionChanged(); });
}

AuthIdentityWatcher::~AuthIdentityWatcher() = default;

std::optional<QString> AuthIdentityWatcher::identityKey(const platform::rpc::AuthSessionManager& sessionManager) {
    const auto& grant = sessionManager.currentGrant();
    if (!grant) return std::nullopt;
    return grant->authStrategy() + u'|' + grant->authUserId().toString();
}

void AuthIdentityWatcher::sessionChanged() {
    // Stores the new key before the callback, so a notification raised inside it compares against
    // the current identity.
    const auto previous = std::exchange(lastKey_, identityKey(sessionManager_));
    if (previous && previous != lastKey_) onChanged_();
}

}  // namespace app::state
