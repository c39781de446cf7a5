#pragma once

#include "platform/async/serial_queue.h"
#include "platform/state/subscription.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace app::server {

class ServerClient;

// Keeps the remembered password of the saved phone accounts tied to the
// signed-in auth user: binds the most recent saved account to that user,
// and forgets its remembered password when the user changes or signs out.
// Its tasks run strictly one after another, in the order they were queued,
// so that a forget for a switch always runs before the bind for the new
// user; a task that fails is logged and the next one still runs.
class AuthCacheGuard {
public:
    ~AuthCacheGuard();
    AuthCacheGuard(const AuthCacheGuard&) = delete;
    AuthCacheGuard& operator=(const AuthCacheGuard&) = delete;

    // Starts the queue on the client's session manager: remembers the
    // current user, listens to every change, and queues the initial bind
    // when a session is already held.
    [[nodiscard]] static std::unique_ptr<AuthCacheGuard> attach(ServerClient& client);

    [[nodiscard]] const std::optional<QString>& lastAuthUserId() const { return lastAuthUserId_; }
    // Ends when every task queued so far has run.
    [[nodiscard]] QCoro::Task<> idle() { return queue_.waitFor(0); }

private:
    explicit AuthCacheGuard(ServerClient& client);

    void sessionChanged();
    void enqueue(std::function<QCoro::Task<>()> task);
    [[nodiscard]] std::optional<QString> currentAuthUserId() const;

    static QCoro::Task<> onInitialBind(QString authUserId);
    static QCoro::Task<> onPasswordCacheBound(QString authUserId);
    static QCoro::Task<> onAccountSwitched(QString oldAuthUserId, std::optional<QString> newAuthUserId);

    ServerClient& client_;
    std::optional<QString> lastAuthUserId_;
    platform::async::SerialQueue<int> queue_;
    platform::state::Subscription listener_;
};

}  // namespace app::server
