#pragma once

#include "app/server/app_endpoints.h"
#include "app/server/endpoints.h"
#include "app/server/module_callers.h"
#include "platform/rpc/rpc_client.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform::rpc {
class AuthSessionManager;
class ConnectivityMonitor;
}  // namespace platform::rpc
namespace platform::storage {
class SecureStore;
}

namespace app::server {

class AuthCacheGuard;
class CrossTabJwtAuthKeyProvider;
class SessionExpiryHandler;

// What createServerClient builds around the client, owned by it and living
// as long as it does.
struct ServerClientSession {
    ServerClientSession();
    ~ServerClientSession();
    ServerClientSession(ServerClientSession&&) noexcept;
    ServerClientSession& operator=(ServerClientSession&&) noexcept;

    std::unique_ptr<platform::storage::SecureStore> store;
    std::unique_ptr<CrossTabJwtAuthKeyProvider> keyProvider;
    std::unique_ptr<platform::rpc::AuthSessionManager> sessionManager;
    std::unique_ptr<SessionExpiryHandler> expiryHandler;
    std::unique_ptr<AuthCacheGuard> cacheGuard;
    std::unique_ptr<platform::rpc::ConnectivityMonitor> connectivityMonitor;
};

// The one RPC client of the program: the endpoint callers of the app's
// server (created in the registry's order, each reached by its accessor,
// each with the typed methods its schema describes), the six module callers,
// the lookups, and which calls go without authorization. Made by
// createServerClient, which adds the auth session.
//
//     const auto user = co_await client.user().findSelf();
class ServerClient final : public platform::rpc::RpcClient {
public:
    explicit ServerClient(const QString& serverAddress);
    ~ServerClient() override;

#define LORVAN_ENDPOINT_ACCESSOR(name, Type) \
    [[nodiscard]] Type& name() const { return *name##_; }
    LORVAN_APP_ENDPOINTS(LORVAN_ENDPOINT_ACCESSOR)
#undef LORVAN_ENDPOINT_ACCESSOR

    [[nodiscard]] const ModuleHolder& modules() const { return *modules_; }

    [[nodiscard]] bool requiresAuthorization(const QString& endpoint, const QString& method) const override;
    // The app endpoints in registry order; module endpoints are not in it.
    [[nodiscard]] std::vector<std::pair<QString, EndpointCaller*>> endpointLookup() const override;
    [[nodiscard]] std::vector<std::pair<QString, ModuleCaller*>> moduleLookup() const override;

    // The auth session manager; a StateError until createServerClient has
    // attached one.
    [[nodiscard]] platform::rpc::AuthSessionManager& authSessionManager() const;
    [[nodiscard]] const ServerClientSession& session() const { return session_; }
    [[nodiscard]] ServerClientSession& session() { return session_; }

private:
#define LORVAN_ENDPOINT_MEMBER(name, Type) std::unique_ptr<Type> name##_;
    LORVAN_APP_ENDPOINTS(LORVAN_ENDPOINT_MEMBER)
#undef LORVAN_ENDPOINT_MEMBER
    std::unique_ptr<ModuleHolder> modules_;
    // Last, so that what uses the callers goes before them.
    ServerClientSession session_;
};

}  // namespace app::server
