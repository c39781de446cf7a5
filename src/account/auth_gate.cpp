#include "account/auth_gate.h"

#include "app/state/auth_identity_watcher.h"
#include "app/state/client_provider.h"
#include "platform/async/completion.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/async/with_timeout.h"
#include "platform/rpc/auth_session_manager.h"

namespace account {

namespace {

// The answer, or none for any failure: a check that outlives its time limit
// must not report its late failure anywhere.
QCoro::Task<std::optional<bool>> answerOrNone(app::server::ServerClient& client, platform::async::CancelToken cancel) {
    try {
        co_return co_await isPhoneBound(client, std::move(cancel));
    } catch (...) {
        co_return std::nullopt;
    }
}

}  // namespace

QCoro::Task<bool> isPhoneBound(app::server::ServerClient& client, platform::async::CancelToken cancel) {
    return client.phoneBind().call<bool>(QStringLiteral("isPhoneBound"), {}, {}, std::move(cancel));
}

const platform::state::NotifierProvider<AuthGate> authGateProvider(QStringLiteral("authGateProvider"));

std::optional<QString> AuthGate::sessionUserKey() const {
    return app::state::AuthIdentityWatcher::identityKey(client_->authSessionManager());
}

AuthGateState AuthGate::build() {
    client_ = ref().read(app::state::clientProvider);
    auto& session = client_->authSessionManager();
    const std::weak_ptr<NotifierBase> weak = weak_from_this();
    const int listener = session.addListener([weak] {
        if (const auto alive = weak.lock()) static_cast<AuthGate&>(*alive).onAuthChanged();
    });
    ref().onDispose([&session, listener] { session.removeListener(listener); });
    userKey_ = sessionUserKey();
    if (!userKey_) return {};
    // Started after the build: its outcome is published as a change.
    platform::async::scheduleMicrotask([weak] {
        if (const auto alive = weak.lock(); alive && alive->isMounted())
            platform::async::startDetached(static_cast<AuthGate&>(*alive).refresh(), QStringLiteral("AuthGate.refresh"));
    });
    return {.phoneBound = std::nullopt, .checking = true, .revision = 0};
}

void AuthGate::publish(bool checking, std::optional<bool> phoneBound, bool force) {
    if (!isMounted()) return;
    const AuthGateState current = state();
    if (!force && current.checking == checking && current.phoneBound == phoneBound) return;
    setState({.phoneBound = phoneBound, .checking = checking, .revision = current.revision + 1});
}

void AuthGate::onAuthChanged() {
    if (!isMounted()) return;
    const auto key = sessionUserKey();
    if (!key) {
        userKey_.reset();
        publish(false, std::nullopt, true);
        return;
    }
    if (!userKey_ || *userKey_ != *key) {
        const bool switched = userKey_.has_value();
        userKey_ = key;
        publish(true, std::nullopt, true);
        platform::async::startDetached(refresh(switched), QStringLiteral("AuthGate.refresh"));
        return;
    }
    // A token refresh of the same user.
    platform::async::startDetached(refresh(), QStringLiteral("AuthGate.refresh"));
}

QCoro::Task<> AuthGate::refresh(bool force) {
    auto self = selfGuard();
    if (!client_->authSessionManager().isSignedIn()) {
        publish(false, std::nullopt);
        co_return;
    }
    if (!inFlight_) {
        const auto key = sessionUserKey();
        if (!key) co_return;
        if (force) publish(true, state().phoneBound);
        const auto check = std::make_shared<platform::async::Completion>();
        inFlight_ = check;
        inFlightKey_ = key;
        // Past the limit the check's call is aborted, not left to run on.
        const auto answer = co_await platform::async::withTimeout(
            [client = client_](platform::async::CancelToken cancel) { return answerOrNone(*client, std::move(cancel)); },
            kPhoneBindCheckLimit, std::optional<bool>());
        if (isMounted() && sessionUserKey() == key) publish(false, answer ? answer : state().phoneBound);
        check->complete();
        if (inFlight_ == check) {
            inFlight_.reset();
            inFlightKey_.reset();
        }
        co_return;
    }
    if (!force) co_return;
    publish(true, state().phoneBound);
    const auto running = inFlight_;
    const auto startedFor = inFlightKey_;
    co_await running->wait();
    if (sessionUserKey() == startedFor) co_return;
    co_await refresh(true);
}

}  // namespace account
