#include "app/router/app_router_provider.h"
#include "app/router/start_location.h"

#include "app/router/app_redirect.h"
#include "app/router/app_routes.h"
#include "app/router/auth_gate_hooks.h"
#include "app/router/auth_locations.h"
#include "app/router/route_error_page.h"
#include "app/router/router_kept_providers.h"
#include "app/router/sign_in_status.h"
#include "app/router/version_gate_refresh.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/version/version_gate_provider.h"
#include "platform/router/page_host.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/state/ref.h"

namespace app::router {

using platform::router::RouteState;

AppRouter::AppRouter(platform::router::RouterConfig config, std::unique_ptr<RouterRefreshNotifier> refresh,
                     std::shared_ptr<ScreenHostSlot> host)
    : refresh_(std::move(refresh)), host_(std::move(host)) {
    config.refreshListenable = refresh_.get();
    router_ = std::make_unique<platform::router::Router>(std::move(config));
    host_->router = router_.get();
}

AppRouter::~AppRouter() = default;

platform::router::PageHost* AppRouter::createPageHost(platform::state::Container& container, QWidget* parent) {
    setScreenContainer(&container);
    return new platform::router::PageHost(router_.get(), parent);
}

void AppRouter::setScreenContainer(platform::state::Container* container) { host_->container = container; }

platform::state::Container* AppRouter::screenContainer() const { return host_->container; }

std::shared_ptr<AppRouter> buildAppRoutes(platform::state::Ref& ref) {
    // 1. The client, kept for the signed-in test of every redirect run.
    app::server::ServerClient* client = ref.read(app::state::clientProvider);
    platform::rpc::AuthSessionManager* session = client != nullptr ? &client->authSessionManager() : nullptr;

    // 2. What lives exactly as long as the router.
    for (const auto& watch : routerKeptWatches()) watch(ref);

    // 3. The refresh notifier, gone with the provider's state.
    auto refresh = std::make_unique<RouterRefreshNotifier>();
    QPointer<RouterRefreshNotifier> notify(refresh.get());
    auto detached = std::make_shared<bool>(false);
    auto host = std::make_shared<ScreenHostSlot>();
    // Pages still shown after the container went must not reach into it:
    // building one then fails and its host shows the failure page.
    ref.onDispose([detached, host] {
        *detached = true;
        host->container = nullptr;
    });

    // 4. The three refresh listeners, in this order: auth gate, user state,
    // version gate.
    const std::shared_ptr<const SignInStatus> status = signInStatus();
    if (status) {
        status->listenAuthGate(ref, [ref, notify] {
            runAuthGateChangeHooks(ref);
            if (notify) notify->notifyListeners();
        });
        status->listenUserState(ref, [notify] {
            if (notify) notify->notifyListeners();
        });
    }
    ref.listen(app::version::versionGateProvider,
               [notify](const std::optional<platform::state::AsyncValue<VersionGateResult>>& previous,
                        const platform::state::AsyncValue<VersionGateResult>& next) {
                   if (notify && shouldRefreshForVersionGate(previous, next)) notify->notifyListeners();
               });

    // 5. The routes and the router.
    platform::router::RouterConfig config;
    config.routes = buildAppRouteList(host);
    config.initialLocation = initialRouterLocation();
    config.errorBuilder = [](const RouteState& state) { return routeNotFoundPage(state); };
    config.redirectLimit = 5;
    config.redirect = [ref, session, status, detached](const RouteState& state) -> std::optional<QString> {
        // A router outliving its provider reads nothing that is gone.
        if (*detached) return std::nullopt;
        SignInSnapshot signIn;
        signIn.signedIn = session != nullptr && session->isSignedIn();
        if (status) {
            signIn.phoneBound = status->phoneBound(ref);
            if (signIn.signedIn) signIn.hasRole = status->userHasAnyRole(ref);
        }
        return appRouterRedirect(state, currentVersionGateResult(ref), signIn);
    };
    return std::make_shared<AppRouter>(std::move(config), std::move(refresh), std::move(host));
}

}  // namespace app::router
