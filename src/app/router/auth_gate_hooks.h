#pragma once

namespace platform::state {
class Ref;
}

namespace app::router {

// Runs the hooks of addAuthGateChangeHook in the order they were added.
void runAuthGateChangeHooks(const platform::state::Ref& ref);

}  // namespace app::router
