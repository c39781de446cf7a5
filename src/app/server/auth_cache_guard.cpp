/*
 * Turns changes of the signed-in session into queued work on the saved accounts' remembered
 * password. The session listener compares the new user id with the last one seen and queues a
 * forget, a bind or both; each task looks up the registered binding only when it runs. The queued
 * handlers are static and take their strings by value, so they use nothing of the guard itself.
 */
#include "app/server/auth_cache_guard.h"

#include "app/server/failure_log.h"
#include "app/server/saved_accounts_binding.h"
#include "app/server/server_client.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/auth_session_manager.h"

#include <QtDebug>

namespace app::server {

namespace {

// The one key all tasks are queued under, which makes them run in turn; idle() waits on the same
// 0, so the two must change together.
constexpr int kQueue = 0;

// Binding through the registered saved accounts; false without them.
QCoro::Task<bool> bindMostRecent(QString authUserId) {
    const auto binding = savedAccountsBinding();
    if (!binding) co_return false;
    co_return co_await binding->bindMostRecentToAuthUser(std::move(authUserId));
}

}  // namespace

AuthCacheGuard::AuthCacheGuard(ServerClient& client) : client_(client) {}

AuthCacheGuard::~AuthCacheGuard() = default;

std::unique_ptr<AuthCacheGuard> AuthCacheGuard::attach(ServerClient& client) {
    std::unique_ptr<AuthCacheGuard> guard(new AuthCacheGuard(client));
    // Set before the listener is added, so the first change is compared with the user already
    // signed in rather than with an empty id.
    guard->lastAuthUserId_ = guard->currentAuthUserId();
    AuthCacheGuard* const self = guard.get();
    guard->listener_ = client.authSessionManager().addListener([self] { self->sessionChanged(); });
    if (const auto id = guard->lastAuthUserId_) guard->enqueue([id = *id] { return onInitialBind(id); });
    return guard;
}

std::optional<QString> AuthCacheGuard::currentAuthUserId() const {
    const auto id = client_.authSessionManager().authUserId();
    if (!id) return std::nullopt;
    return id->toString();
}

void AuthCacheGuard::sessionChanged() {
    const std::optional<QString> next = currentAuthUserId();
    // A to B queues the forget, then the bind for B; A to signed out queues only the forget; A to
    // A, or signed out to A, only the bind. In the other order the forget would wipe the binding
    // just made for B.
    if (lastAuthUserId_ && next != lastAuthUserId_)
        enqueue([last = *lastAuthUserId_, next] { return onAccountSwitched(last, next); });
    if (next) enqueue([id = *next] { return onPasswordCacheBound(id); });
    lastAuthUserId_ = next;
}

void AuthCacheGuard::enqueue(std::function<QCoro::Task<>()> task) {
    platform::async::startDetached(queue_.enqueue(kQueue, [task = std::move(task)]() -> QCoro::Task<> {
        try {
            co_await task();
        } catch (...) {
            logFailureWithTrace(QStringLiteral("[AuthCacheGuard] guard task failed: "), std::current_exception());
        }
    }));
}

QCoro::Task<> AuthCacheGuard::onInitialBind(QString authUserId) {
    const bool bound = co_await bindMostRecent(authUserId);
    if (bound)
        qDebug().noquote() << QStringLiteral("[AuthCacheGuard] initial bind applied for authUserId=") + authUserId;
}

QCoro::Task<> AuthCacheGuard::onPasswordCacheBound(QString authUserId) {
    const bool bound = co_await bindMostRecent(authUserId);
    if (bound)
        qDebug().noquote() << QStringLiteral("[AuthCacheGuard] password cache bound to authUserId=") + authUserId;
}

QCoro::Task<> AuthCacheGuard::onAccountSwitched(QString oldAuthUserId, std::optional<QString> newAuthUserId) {
    const auto binding = savedAccountsBinding();
    if (binding) co_await binding->forgetMostRecentPassword();
    qDebug().noquote() << QStringLiteral("[AuthCacheGuard] account switched: ") + oldAuthUserId + QStringLiteral(" -> ") +
                              newAuthUserId.value_or(QStringLiteral("null")) + QStringLiteral(", password cache cleared.");
}

}  // namespace app::server
