#pragma once

#include <functional>
#include <memory>

namespace platform::state {
class Container;
}
namespace app::dialogs {
class PageContext;
}

namespace community::home {

// What the community's views lend the home, registered at start-up by the
// library that owns them (the home links before it). Each hook hands back a
// subscription: dropping it ends what the hook started.
struct HomeHooks {
    using Subscription = std::shared_ptr<void>;

    // The unread notification count: calls `changed` with the count now (0
    // while it loads or fails) and again on every change. Without it the
    // social tab has no dot.
    std::function<Subscription(platform::state::Container& container, std::function<void(int count)> changed)>
        unreadNotificationCount;
    // The contact events while the home is mounted: the banners (only while
    // it is shown) and the feedback invalidation. Without it there is none.
    std::function<Subscription(app::dialogs::PageContext& page, platform::state::Container& container)>
        subscribeContactEvents;
};

void registerHomeHooks(HomeHooks hooks);
[[nodiscard]] const HomeHooks& homeHooks();

}  // namespace community::home
