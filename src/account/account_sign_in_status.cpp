/*
 * Answers from values already held in the container that `ref` reaches, and turns changes of those
 * values into plain callbacks. The two listeners drop the new value, so a caller that is notified
 * has to call the matching query again to learn the answer.
 */
#include "account/account_sign_in_status.h"

#include "account/auth_gate.h"
#include "account/user_state.h"
#include "app/router/auth_locations.h"
#include "platform/state/ref.h"

namespace account {

std::optional<bool> AccountSignInStatus::phoneBound(const platform::state::Ref& ref) const {
    return ref.read(authGateProvider).phoneBound;
}

// The whole AsyncValue goes to the helper, which alone decides when the answer is nullopt.
std::optional<bool> AccountSignInStatus::userHasAnyRole(const platform::state::Ref& ref) const {
    return app::router::userHasAnyRole(ref.read(userStateProvider));
}

void AccountSignInStatus::listenAuthGate(const platform::state::Ref& ref, std::function<void()> onChange) const {
    ref.listen(authGateProvider, [onChange = std::move(onChange)](const AuthGateState&) { onChange(); });
}

void AccountSignInStatus::listenUserState(const platform::state::Ref& ref, std::function<void()> onChange) const {
    ref.listen(userStateProvider,
               [onChange = std::move(onChange)](const platform::state::AsyncValue<UserValue>&) { onChange(); });
}

}  // namespace account
