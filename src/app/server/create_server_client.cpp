#include "app/server/create_server_client.h"

#include "app/server/auth_cache_guard.h"
#include "app/server/cross_tab_jwt_auth_key_provider.h"
#include "app/server/session_expiry_handler.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/keychain_secure_store.h"
#include "protocol/models/records_fwd.h"

namespace app::server {

using platform::rpc::AuthSessionManager;

std::unique_ptr<ServerClient> createServerClient(const QString& serverAddress, ServerClientServices services) {
    // Every reply decodes through the one Protocol, which must know the
    // records first; installing them again changes nothing.
    protocol::models::installRecords();

    // The client comes first in memory because the callbacks below reach
    // the session manager through it; none of them runs before step 5.
    auto client = std::make_unique<ServerClient>(serverAddress);
    ServerClient* const rpc = client.get();
    ServerClientSession& session = client->session();

    // 1. The secure store the session manager keeps its grant in.
    session.store = services.secureStore ? std::move(services.secureStore)
                                         : std::make_unique<platform::storage::KeychainSecureStore>(
                                               QString::fromLatin1(kSecureStoreService));

    // 2. The key provider, with its five callbacks in order (the fifth is
    // linked in step 6).
    session.keyProvider = std::make_unique<CrossTabJwtAuthKeyProvider>(
        [rpc] { return rpc->authSessionManager().currentGrant(); },
        [rpc](CrossTabJwtAuthKeyProvider::Grant grant) {
            return rpc->authSessionManager().updateSignedInUser(std::move(grant));
        },
        [rpc]() -> platform::rpc::JwtRefreshEndpointKind& {
            // The session manager's own state error until it is attached.
            (void)rpc->authSessionManager().caller();
            return rpc->endpointOfKind<platform::rpc::JwtRefreshEndpointKind>();
        },
        [rpc] { return rpc->authSessionManager().restore(); });

    // 3. The session manager with the strategy map {"jwt": key provider}.
    session.sessionManager = std::make_unique<AuthSessionManager>(
        std::map<QString, platform::rpc::AuthKeyProvider*>{{QStringLiteral("jwt"), session.keyProvider.get()}},
        *session.store, QString::fromLatin1(kAuthSessionKey));

    // 4, 5. The client exists; the session manager is attached to it: its
    // caller is the auth core module's, and it becomes the key provider.
    session.sessionManager->attach(*client);

    // 6. The expiry handler, which the key provider calls when exhausted.
    session.expiryHandler = std::make_unique<SessionExpiryHandler>(*client);
    SessionExpiryHandler* const expiry = session.expiryHandler.get();
    session.keyProvider->setOnExhausted([expiry] { return expiry->handleExpiry(); });

    // 7. The guard queue, listening before anyone else does.
    session.cacheGuard = AuthCacheGuard::attach(*client);

    // 8. The connectivity monitor; its backend loads after the first frame.
    session.connectivityMonitor =
        services.connectivityMonitor
            ? std::move(services.connectivityMonitor)
            : std::make_unique<platform::rpc::NetworkInformationMonitor>(
                  platform::rpc::NetworkInformationMonitor::BackendLoad::afterNextFrame);
    client->setConnectivityMonitor(session.connectivityMonitor.get());

    // 9.
    return client;
}

}  // namespace app::server
