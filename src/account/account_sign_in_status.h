#pragma once

#include "app/router/sign_in_status.h"

namespace account {

// The redirect's view of the auth gate and the user state, answered from
// the states in the router's container: no wait, no call, no file read.
class AccountSignInStatus final : public app::router::SignInStatus {
public:
    [[nodiscard]] std::optional<bool> phoneBound(const platform::state::Ref& ref) const override;
    [[nodiscard]] std::optional<bool> userHasAnyRole(const platform::state::Ref& ref) const override;
    void listenAuthGate(const platform::state::Ref& ref, std::function<void()> onChange) const override;
    void listenUserState(const platform::state::Ref& ref, std::function<void()> onChange) const override;
};

}  // namespace account
