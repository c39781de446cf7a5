#pragma once

#include "account/install_account_core.h"
#include "app/server/create_server_client.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "platform/async/clock.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/state/container.h"
#include "platform/storage/memory_secure_store.h"
#include "protocol/models/auth_core_module.h"
#include "support/calls_settled.h"
#include "support/server/account_model.h"
#include "support/preferences_test.h"
#include "support/server/test_server.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace account_testing {

using testing_support::awaitTask;
using testing_support::PreferencesTest;

using Grant = std::shared_ptr<const protocol::models::AuthGrant>;

inline const QString kUserA = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
inline const QString kUserB = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");

inline Grant grantFor(const QString& authUserId, const QString& token) {
    return protocol::models::AuthGrant::create({.authStrategy = QStringLiteral("jwt"), .token = token, .refreshToken = QStringLiteral("refresh-") + token, .authUserId = protocol::Uuid::parse(authUserId), .scopeNames = std::vector<QString>{QStringLiteral("user")}});
}

class QuietMonitor final : public platform::rpc::ConnectivityMonitor {};

// The client of the run against the in-process server and its account
// model, a secure store in memory, and a root container like the run's.
class SessionTest : public PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        ASSERT_TRUE(server.listen());
        model.install(server);
        auto memory = std::make_unique<platform::storage::MemorySecureStore>();
        secure = memory.get();
        client = app::server::createServerClient(
            server.url().toString(),
            {.secureStore = std::move(memory), .connectivityMonitor = std::make_unique<QuietMonitor>()});
        container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
            app::state::clientProvider.overrideWithValue(client.get()),
            app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{})});
    }
    void TearDown() override {
        // On the virtual clock a delayed answer comes only when a test moves
        // the clock, so nothing is waited for there.
        const bool answersCome = !useClock || delayedAnswers;
        if (client && answersCome) testing_support::waitForCallsToSettle(*client, 5000);
        container.reset();
        if (client && answersCome) testing_support::waitForCallsToSettle(*client, 5000);
        client.reset();
        delayedAnswers.reset();
        useClock.reset();
        PreferencesTest::TearDown();
    }

    // Puts the run on `clock`, so that the account model's delayed answers
    // come only when a test moves it on.
    void useVirtualClock() { useClock.emplace(clock); }
    // Moves the virtual clock on by `by` and waits until every call made so
    // far has its answer sent. No event tells when the client has taken in an
    // answer it drops, so the loop then runs a moment for it to arrive.
    void answerCallsDueWithin(std::chrono::milliseconds by) {
        clock.advance(by);
        ASSERT_TRUE(server.waitForAnswers(server.requests().size()));
        QTest::qWait(kClientReadsAnswer);
    }
    static constexpr int kClientReadsAnswer = 20;
    // Puts the run on the virtual clock and moves it on by `step` whenever
    // the event loop turns while a call waits for its delayed answer: the
    // answers keep the order of their delays, without the wall-clock wait.
    void answerDelayedCallsAsTheLoopTurns(std::chrono::milliseconds step) {
        useVirtualClock();
        delayedAnswers = std::make_unique<QTimer>();
        QObject::connect(delayedAnswers.get(), &QTimer::timeout, [this, step] {
            if (server.answersSent() < server.requests().size()) clock.advance(step);
        });
        delayedAnswers->start(0);
    }
    // Runs the event loop until `done` holds, moving the virtual clock on by
    // `step` whenever a call waits for its delayed answer: for checks that
    // each wait for the one before.
    template <class Predicate>
    bool waitAnsweringDelayedCalls(Predicate done, std::chrono::milliseconds step) {
        return QTest::qWaitFor(
            [&] {
                if (server.answersSent() < server.requests().size()) clock.advance(step);
                return done();
            },
            5000);
    }

    platform::rpc::AuthSessionManager& session() { return client->authSessionManager(); }
    void signIn(const QString& authUserId, const QString& token) {
        awaitTask(session().updateSignedInUser(grantFor(authUserId, token)));
    }
    void signOut() { awaitTask(session().updateSignedInUser(nullptr)); }

    // Runs the event loop until `done` holds, at most `limit`.
    template <class Predicate>
    bool waitUntil(Predicate done, int limit = 5000) {
        return QTest::qWaitFor(done, limit);
    }

    [[nodiscard]] std::size_t callsOf(const char* endpoint, const char* method) const {
        return server.requestsTo(QString::fromLatin1(endpoint), QString::fromLatin1(method)).size();
    }

    platform::async::VirtualClock clock;
    std::optional<platform::async::ClockOverride> useClock;
    std::unique_ptr<QTimer> delayedAnswers;
    testing_support::TestServer server;
    testing_support::AccountModel model;
    platform::storage::MemorySecureStore* secure = nullptr;
    std::unique_ptr<app::server::ServerClient> client;
    std::unique_ptr<platform::state::Container> container;
};

}  // namespace account_testing
