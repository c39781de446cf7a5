/*
 * Builds the surroundings the router tests share: a real client over a memory store, a state
 * container with its client, config and version gate overridden, and a scripted sign-in status
 * registered for the router. A test sets the answers, then reports a change with fireAuthGate(),
 * fireUserState() or setGate(), and reads where the router went. The router is first watched at
 * the first appRouter() call, so answers it should start from belong before that. settle() drains
 * queued microtasks when a change takes effect later.
 */
#pragma once

#include "app/router/app_router_provider.h"
#include "app/router/sign_in_status.h"
#include "app/server/create_server_client.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "app/version/version_gate_provider.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/router/page_host.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/state/container.h"
#include "platform/state/ref.h"
#include "platform/storage/memory_secure_store.h"
#include "protocol/models/auth_core_module.h"
#include "support/server/await_task.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace router_test {

// The account core's side of the redirect, as each test sets it: reads give
// what the test put there, and fire() tells the listeners as the auth gate
// and the user state would.
class ScriptedSignInStatus final : public app::router::SignInStatus {
public:
    std::optional<bool> phoneBoundValue;
    std::optional<bool> hasRoleValue;
    // Counts the questions asked, not the changes of the value; mutable because phoneBound() is
    // const.
    mutable int phoneBoundReads = 0;

    std::optional<bool> phoneBound(const platform::state::Ref&) const override {
        ++phoneBoundReads;
        return phoneBoundValue;
    }
    std::optional<bool> userHasAnyRole(const platform::state::Ref&) const override { return hasRoleValue; }

    void listenAuthGate(const platform::state::Ref& ref, std::function<void()> onChange) const override {
        add(authGate_, ref, std::move(onChange));
    }
    void listenUserState(const platform::state::Ref& ref, std::function<void()> onChange) const override {
        add(userState_, ref, std::move(onChange));
    }

    void fireAuthGate() const { fire(authGate_); }
    void fireUserState() const { fire(userState_); }
    [[nodiscard]] std::size_t listenerCount() const { return authGate_->size() + userState_->size(); }

private:
    using Listeners = std::map<int, std::function<void()>>;

    // One counter numbers both lists, so a map's key order is the order of adding, and fire()
    // follows it. The dispose callback holds a weak pointer because a Ref may be disposed after
    // this object is gone; it then does nothing.
    void add(const std::shared_ptr<Listeners>& listeners, const platform::state::Ref& ref,
             std::function<void()> onChange) const {
        const int id = ++nextId_;
        listeners->emplace(id, std::move(onChange));
        ref.onDispose([weak = std::weak_ptr<Listeners>(listeners), id] {
            if (auto alive = weak.lock()) alive->erase(id);
        });
    }
    static void fire(const std::shared_ptr<Listeners>& listeners) {
        // Walks a copy, since a listener may add listeners or dispose of its own entry while it
        // runs. One removed during the round is therefore still called in that round.
        const auto copy = *listeners;
        for (const auto& [id, listener] : copy) listener();
    }

    std::shared_ptr<Listeners> authGate_ = std::make_shared<Listeners>();
    std::shared_ptr<Listeners> userState_ = std::make_shared<Listeners>();
    mutable int nextId_ = 0;
};

// The gate with a verdict the test sets.
class ScriptedVersionGate final : public app::version::VersionGate {
public:
    // Answers from the shared verdict, so a gate that is built again gives the last verdict set,
    // not a default one.
    QCoro::Task<app::version::VersionGateResult> build() override { co_return verdict(); }
    void set(app::version::VersionGateResult result) {
        verdict() = result;
        setData(std::move(result));
    }
    // Static because the verdict must exist before the gate does: the override makes the gate
    // later and passes it nothing. It outlives a test, so SetUp() puts it back to allow.
    static app::version::VersionGateResult& verdict() {
        static app::version::VersionGateResult result;
        return result;
    }
};

inline app::version::VersionGateResult gateOf(app::version::VersionGateMode mode, const char* message = "请更新") {
    app::version::VersionGateResult result;
    result.mode = mode;
    result.currentVersion = QStringLiteral("1.0.0");
    // An allow result carries no policy. In the other modes the policy asks for 2.0.0 against a
    // current 1.0.0.
    if (mode != app::version::VersionGateMode::allow) {
        app::version::ResolvedVersionPolicy policy;
        policy.platformKey = QStringLiteral("macos");
        policy.message = QString::fromUtf8(message);
        policy.minSupportedVersion = QStringLiteral("2.0.0");
        policy.recommendedVersion = QStringLiteral("2.0.0");
        result.policy = policy;
    }
    return result;
}

// A container of the run (a real client with its session manager over a
// memory store, the scripted status and gate) with the router watched as
// the root view watches it.
class RouterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedVersionGate::verdict() = gateOf(app::version::VersionGateMode::allow);
        app::server::ServerClientServices services;
        services.secureStore = std::make_unique<platform::storage::MemorySecureStore>();
        client = app::server::createServerClient(QStringLiteral("http://127.0.0.1:9"), std::move(services));
        status = std::make_shared<ScriptedSignInStatus>();
        // Registered before the container exists, so whatever the container creates can already
        // find it.
        app::router::registerSignInStatus(status);
        container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
            app::state::clientProvider.overrideWithValue(client.get()),
            app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{}),
            app::version::versionGateProvider.overrideWith([] { return std::make_shared<ScriptedVersionGate>(); }),
        });
    }
    void TearDown() override {
        // The order matters: the subscription ends while its container is alive, and the container
        // is disposed while the client it knows by raw pointer still exists. Microtasks are
        // drained last, to run what the disposal queued.
        keep.reset();
        container->dispose();
        container.reset();
        app::router::registerSignInStatus(nullptr);
        platform::async::drainMicrotasks();
    }

    // Watches the router like the root view does, and gives it.
    std::shared_ptr<app::router::AppRouter> appRouter() {
        // Listens once and keeps the subscription until TearDown(). The callback is empty because
        // being listened to is the point, not the news.
        if (!keep) keep.emplace(container->listen(app::router::appRouterProvider, [](const auto&) {}));
        return container->read(app::router::appRouterProvider);
    }
    platform::router::Router& router() { return appRouter()->router(); }

    void signIn() {
        auto grant = protocol::models::AuthGrant::create({.authStrategy = QStringLiteral("jwt"), .token = QStringLiteral("token"), .refreshToken = QStringLiteral("refresh"), .authUserId = protocol::Uuid::parse(QStringLiteral("11111111-1111-4111-8111-111111111111")), .scopeNames = std::vector<QString>{}});
        // Waits for the update to finish, so the session holds the user when signIn() returns.
        testing_support::awaitTask(client->authSessionManager().updateSignedInUser(std::move(grant)));
    }
    void setGate(app::version::VersionGateResult result) {
        // The cast holds because the override in SetUp() makes the notifier a ScriptedVersionGate.
        std::static_pointer_cast<ScriptedVersionGate>(container->read(app::version::versionGateProvider.notifier()))
            ->set(std::move(result));
    }
    // A fully admitted user: signed in, phone bound, with a role.
    void admit() {
        // The two answers are set without firing, so listeners of a router already running hear
        // nothing of them.
        signIn();
        status->phoneBoundValue = true;
        status->hasRoleValue = true;
    }
    // Where the router is after going to `location`.
    QString landing(const QString& location) {
        // Read straight after go(), without settle(); a redirect that waits for a microtask needs
        // settle() and a new read.
        router().go(location);
        return router().currentLocation();
    }
    void settle() { platform::async::drainMicrotasks(); }

    std::unique_ptr<app::server::ServerClient> client;
    std::shared_ptr<ScriptedSignInStatus> status;
    std::unique_ptr<platform::state::Container> container;
    std::optional<platform::state::Subscription> keep;
};

}  // namespace router_test
