/*
 * Holds one process-wide listener in a function-local static: built on first use, null until
 * something is registered, replaced by a later registration.
 */
#include "account/user_state_listener.h"

namespace account {

namespace {
std::shared_ptr<UserStateListener>& registered() {
    static std::shared_ptr<UserStateListener> listener;
    return listener;
}
}  // namespace

void registerUserStateListener(std::shared_ptr<UserStateListener> listener) { registered() = std::move(listener); }
std::shared_ptr<UserStateListener> userStateListener() { return registered(); }

}  // namespace account
