#pragma once

#include "app/server/server_client.h"

#include <QString>

#include <memory>

namespace app::server {

// Where the session manager keeps its grant in the secure store.
inline constexpr char kSecureStoreService[] = "com.mekodral.lorvan";
inline constexpr char kAuthSessionKey[] = "auth_session";

// What createServerClient uses in place of the platform's own services;
// tests hand in a memory store and a monitor they drive.
struct ServerClientServices {
    std::unique_ptr<platform::storage::SecureStore> secureStore;  // default: the system keyring
    std::unique_ptr<platform::rpc::ConnectivityMonitor> connectivityMonitor;  // default: QNetworkInformation
};

// The ready client for the server address (the protocol's records
// installed), with its auth session: the
// secure store, CrossTabJwtAuthKeyProvider, the session manager (strategy
// "jwt") attached to the client, SessionExpiryHandler, the AuthCacheGuard
// queue and the connectivity monitor, all owned by the client. The session
// is not restored here; start-up runs authSessionManager().initialize().
[[nodiscard]] std::unique_ptr<ServerClient> createServerClient(const QString& serverAddress,
                                                              ServerClientServices services = {});

}  // namespace app::server
