#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/router/refresh_listenable.h"
#include "platform/router/router.h"
#include "platform/state/provider.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace platform::router {
class PageHost;
}

namespace platform::state {
class Container;
}

namespace app::router {

struct ScreenHostSlot;

// Asks the router to run its redirect again for the current location; the
// refresh listeners notify it. Lives as long as the router's provider.
class RouterRefreshNotifier : public platform::router::RefreshListenable {
    Q_OBJECT

public:
    using RefreshListenable::RefreshListenable;
};

// The value of appRouterProvider: the application's router, with the
// container its screens are built in.
//
// The root view shows it like this:
//
//     watcher_->watch(appRouterProvider);   // keeps the router alive
//     auto router = container.read(appRouterProvider);
//     auto* host = router->createPageHost(container, parent);
//
// The page host shows the current route's screen (and the pages under it);
// PageHost::routerOf(widget) finds the router from inside any page.
// A new value of the provider (a new container after the signed-in identity
// changed) is a new router at the initial location: build a new host for it.
// Once the provider's state is disposed the redirect stays put, since the
// providers it reads are gone; drop the old router then.
class AppRouter {
public:
    // Takes the routes' host slot, which it fills with the router and, once
    // a page host is made, the container.
    AppRouter(platform::router::RouterConfig config, std::unique_ptr<RouterRefreshNotifier> refresh,
              std::shared_ptr<ScreenHostSlot> host);
    ~AppRouter();
    AppRouter(const AppRouter&) = delete;
    AppRouter& operator=(const AppRouter&) = delete;

    [[nodiscard]] platform::router::Router& router() const { return *router_; }
    [[nodiscard]] RouterRefreshNotifier& refreshNotifier() const { return *refresh_; }

    // The widget that shows the router's pages; screens are built in
    // `container`, which must be the one this router's provider lives in.
    [[nodiscard]] platform::router::PageHost* createPageHost(platform::state::Container& container,
                                                             QWidget* parent = nullptr);
    // Sets the container screens are built in without making a host (tests
    // that look at the built pages through their own host). Until one is set,
    // building a screen fails and the host shows its failure page.
    void setScreenContainer(platform::state::Container* container);
    [[nodiscard]] platform::state::Container* screenContainer() const;

private:
    // Declared before the router, which holds a pointer to it.
    std::unique_ptr<RouterRefreshNotifier> refresh_;
    std::shared_ptr<ScreenHostSlot> host_;
    std::unique_ptr<platform::router::Router> router_;
};

// The five steps of the router provider's build: keep the client for the
// signed-in test, keep the providers of keptAliveWithRouter alive, create the
// refresh notifier, register the three refresh listeners, build the routes
// and the router.
[[nodiscard]] std::shared_ptr<AppRouter> buildAppRoutes(platform::state::Ref& ref);

// Auto-disposing: the router lives while the root view watches it, and a new
// container builds a new one.
inline const platform::state::Provider<std::shared_ptr<AppRouter>> appRouterProvider{
    QStringLiteral("appRouterProvider"), buildAppRoutes, app::state::catalogueOptions("appRouterProvider")};

}  // namespace app::router
