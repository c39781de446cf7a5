/*
 * Gives the server tests a scripted HTTP server and a real client connected to it, with an
 * in-memory store and a monitor in place of the system's own. ServerClientTest builds all of this
 * anew for each test, so tests share no session or recorded requests. Grants come from makeGrant
 * and enter either through the session with signIn or behind its back with storeFromAnotherCopy.
 */
#pragma once

#include "app/server/create_server_client.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/memory_secure_store.h"
#include "protocol/models/auth_core_module.h"
#include "support/server/await_task.h"
#include "support/server/record_responses.h"
#include "support/server/test_server.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace server_testing {

using Grant = std::shared_ptr<const protocol::models::AuthGrant>;

inline const protocol::Uuid kUserA = protocol::Uuid::parse(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
inline const protocol::Uuid kUserB = protocol::Uuid::parse(QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7"));

// A grant whose access token runs out `expiresIn` from now (none: no expiry).
inline Grant makeGrant(QString token, std::optional<QString> refreshToken,
                       std::optional<std::chrono::seconds> expiresIn, protocol::Uuid user = kUserA) {
    // Stays empty when no lifetime is given. The time is counted from the moment of the call, so a
    // grant made early in a test has slightly less left when it is used.
    std::optional<protocol::Timestamp> expiresAt;
    if (expiresIn)
        expiresAt = protocol::Timestamp::fromDateTime(QDateTime::currentDateTimeUtc().addSecs(expiresIn->count()));
    return protocol::models::AuthGrant::create({.authStrategy = QStringLiteral("jwt"), .token = std::move(token), .tokenExpiresAt = expiresAt, .refreshToken = std::move(refreshToken), .authUserId = user, .scopeNames = std::vector<QString>{QStringLiteral("user")}});
}

// The using declaration makes setReachable callable from tests, so they can decide what the client
// believes about the network.
class ScriptedMonitor final : public platform::rpc::ConnectivityMonitor {
public:
    using ConnectivityMonitor::setReachable;
};

// A test server and the client createServerClient makes for it, over a
// secure store in memory.
class ServerClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        auto memory = std::make_unique<platform::storage::MemorySecureStore>();
        // The plain pointer is taken before ownership moves to the client, because the unique_ptr
        // is null afterwards. It is valid for as long as the client keeps the store.
        store = memory.get();
        client = app::server::createServerClient(server.url().toString(),
                                                 {.secureStore = std::move(memory),
                                                  .connectivityMonitor = std::make_unique<ScriptedMonitor>()});
    }

    platform::rpc::AuthSessionManager& session() { return client->authSessionManager(); }

    void signIn(const Grant& grant) { testing_support::awaitTask(session().updateSignedInUser(grant)); }

    // What another running copy of the program does: it writes its own
    // grant to the shared secure store.
    void storeFromAnotherCopy(const Grant& grant) {
        // The write bypasses the session manager, which learns of the grant when it next reads the
        // store. The key must be the one the manager uses.
        testing_support::awaitTask(store->write(QString::fromLatin1(app::server::kAuthSessionKey), grant->toString()));
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    testing_support::TestServer server;
    platform::storage::MemorySecureStore* store = nullptr;
    std::unique_ptr<app::server::ServerClient> client;
};

}  // namespace server_testing
