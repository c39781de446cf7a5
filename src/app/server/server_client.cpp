/*
 * Creates one caller per listed endpoint plus the module holder, lists both for lookup, and
 * decides which calls need authorization. Constructor and lookup expand the same endpoint list, so
 * they cannot drift apart. The session is filled in by createServerClient after construction;
 * until then authSessionManager() throws.
 */
#include "app/server/server_client.h"

#include "app/server/auth_cache_guard.h"
#include "app/server/cross_tab_jwt_auth_key_provider.h"
#include "app/server/session_expiry_handler.h"
#include "app/server/unauthenticated_calls.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/secure_store.h"

namespace app::server {

// Defined here because a unique_ptr needs the complete type to destroy what it holds, and the
// headers included above provide it.
ServerClientSession::ServerClientSession() = default;
ServerClientSession::~ServerClientSession() = default;
ServerClientSession::ServerClientSession(ServerClientSession&&) noexcept = default;
ServerClientSession& ServerClientSession::operator=(ServerClientSession&&) noexcept = default;

// X(jwtRefresh, JwtRefreshEndpoint) becomes
// jwtRefresh_(std::make_unique<JwtRefreshEndpoint>(*this)) with a trailing comma, so another
// initializer, modules_, has to follow the list.
#define LORVAN_ENDPOINT_INIT(name, Type) name##_(std::make_unique<Type>(*this)),
ServerClient::ServerClient(const QString& serverAddress)
    : RpcClient(serverAddress),
      LORVAN_APP_ENDPOINTS(LORVAN_ENDPOINT_INIT) modules_(std::make_unique<ModuleHolder>(*this)) {}
#undef LORVAN_ENDPOINT_INIT

ServerClient::~ServerClient() {
    // The RpcClient base outlives this class's members, so it must let go of the monitor and the
    // key provider before the session that owns them is destroyed.
    setConnectivityMonitor(nullptr);
    setAuthKeyProvider(nullptr);
}

bool ServerClient::requiresAuthorization(const QString& endpoint, const QString& method) const {
    return !goesWithoutAuthorization(endpoint, method);
}

std::vector<std::pair<QString, EndpointCaller*>> ServerClient::endpointLookup() const {
    std::vector<std::pair<QString, EndpointCaller*>> lookup;
#define LORVAN_ENDPOINT_ENTRY(name, Type) lookup.emplace_back(name##_->wireName(), name##_.get());
    LORVAN_APP_ENDPOINTS(LORVAN_ENDPOINT_ENTRY)
#undef LORVAN_ENDPOINT_ENTRY
    return lookup;
}

std::vector<std::pair<QString, ModuleCaller*>> ServerClient::moduleLookup() const { return modules_->lookup(); }

platform::rpc::AuthSessionManager& ServerClient::authSessionManager() const {
    if (!session_.sessionManager)
        throw platform::StateError(QStringLiteral("The server client has no auth session manager yet."));
    return *session_.sessionManager;
}

}  // namespace app::server
