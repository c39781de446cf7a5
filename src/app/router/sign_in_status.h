#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace platform::state {
class Ref;
}

namespace app::router {

// What the redirect needs to know of the signed-in user, owned by the account
// core: the auth gate's phone binding and whether the user record has a role,
// with notices of their changes. The account core links this library, never
// the reverse, so it implements this interface and registers it at start-up.
//
// Every read is given the router provider's own `ref`, so an implementation
// reads the account core's providers in the container the router lives in.
// Reads never wait: a value still being fetched is unknown (none).
class SignInStatus {
public:
    virtual ~SignInStatus() = default;

    // `phoneBound` of the auth gate now: true, false, or none while unknown.
    [[nodiscard]] virtual std::optional<bool> phoneBound(const platform::state::Ref& ref) const = 0;
    // `userHasAnyRole` of the current user state: none while the state holds
    // no user (loading, signed out, failed without an earlier value).
    [[nodiscard]] virtual std::optional<bool> userHasAnyRole(const platform::state::Ref& ref) const = 0;

    // Call `onChange` on every change of the auth gate's state, and of the
    // user state, for as long as `ref`'s state lives (use ref.listen, or end
    // the subscription in ref.onDispose).
    virtual void listenAuthGate(const platform::state::Ref& ref, std::function<void()> onChange) const = 0;
    virtual void listenUserState(const platform::state::Ref& ref, std::function<void()> onChange) const = 0;
};

// The registered status, or nullptr when none is registered: the redirect
// then reads both values as unknown, so a signed-in user stays on the
// sign-in page rather than passing the guard.
[[nodiscard]] std::shared_ptr<const SignInStatus> signInStatus();
// Replaces the registered status; nullptr removes it. A router built before
// the call keeps the status it was built with.
void registerSignInStatus(std::shared_ptr<const SignInStatus> status);

// Run, in order, on every change of the auth gate before the router is asked
// to refresh: the admin console adds the invalidation of its admin status
// here. Each hook gets the router provider's ref. Returns an id for
// removeAuthGateChangeHook.
int addAuthGateChangeHook(std::function<void(const platform::state::Ref&)> hook);
void removeAuthGateChangeHook(int id);

}  // namespace app::router
