#pragma once

#include "platform/router/route.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform::router {
class Router;
}

namespace platform::state {
class Container;
}

namespace app::router {

// Where the routes' builders find the container and the router they build
// screens for; the router's owner fills it in.
struct ScreenHostSlot {
    platform::state::Container* container = nullptr;
    platform::router::Router* router = nullptr;
};

// The 37 routes in table order, the admin console's routes as the children
// of one shell route in seventh place.
[[nodiscard]] std::vector<platform::router::Route> buildAppRouteList(std::shared_ptr<const ScreenHostSlot> host);

// Whether the admin shell shows its header for the page on top.
[[nodiscard]] bool adminShellShowsHeader(const platform::router::RouteState& state);

}  // namespace app::router
