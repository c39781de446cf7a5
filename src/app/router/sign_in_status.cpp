/*
 * Holds the account core's status object and the auth gate hooks for the whole process. Hook ids
 * rise from 1 and are not reused after removal, and the map's key order makes hooks run in the
 * order they were added.
 */
#include "app/router/sign_in_status.h"

#include "app/router/auth_gate_hooks.h"

#include <map>
#include <utility>

namespace app::router {
namespace {

std::shared_ptr<const SignInStatus>& registeredStatus() {
    static std::shared_ptr<const SignInStatus> status;
    return status;
}

std::map<int, std::function<void(const platform::state::Ref&)>>& authGateHooks() {
    static std::map<int, std::function<void(const platform::state::Ref&)>> hooks;
    return hooks;
}

int& nextHookId() {
    static int id = 0;
    return id;
}

}  // namespace

// Hands out shared ownership, so a holder's status outlives its replacement.
std::shared_ptr<const SignInStatus> signInStatus() { return registeredStatus(); }

void registerSignInStatus(std::shared_ptr<const SignInStatus> status) { registeredStatus() = std::move(status); }

int addAuthGateChangeHook(std::function<void(const platform::state::Ref&)> hook) {
    const int id = ++nextHookId();
    authGateHooks().emplace(id, std::move(hook));
    return id;
}

void removeAuthGateChangeHook(int id) { authGateHooks().erase(id); }

void runAuthGateChangeHooks(const platform::state::Ref& ref) {
    // A copy, so a hook may remove itself.
    const auto hooks = authGateHooks();
    // A hook removed during this run is still called; one added waits for the next run.
    for (const auto& [id, hook] : hooks) hook(ref);
}

}  // namespace app::router
