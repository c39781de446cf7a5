#pragma once

#include "platform/state/ref.h"

#include <functional>
#include <vector>

namespace app::router {

// Providers that live exactly as long as the router: its provider watches
// each of them while it builds (the recharge recovery controller registers
// here, so that it is created with the router and ends with it). A watched
// provider that changes builds a new router, so register only providers whose
// value never changes.
using RouterKeptWatch = std::function<void(platform::state::Ref& ref)>;

// Returns an id for forgetKeptWithRouter. Routers built afterwards watch it.
int keepAliveWithRouter(RouterKeptWatch watch);
void forgetKeptWithRouter(int id);

template <class Provider>
int keepProviderAliveWithRouter(const Provider& provider) {
    return keepAliveWithRouter([&provider](platform::state::Ref& ref) { (void)ref.watch(provider); });
}

// The registered watches, in the order they were added.
[[nodiscard]] std::vector<RouterKeptWatch> routerKeptWatches();

}  // namespace app::router
