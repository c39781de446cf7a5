#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

namespace app::server {

class ServerClient;

// Signs the session out locally once no refresh is possible any more, so
// that every screen watching the sign-in state goes back to sign-in.
// Concurrent expiries share one local sign-out.
class SessionExpiryHandler {
public:
    explicit SessionExpiryHandler(ServerClient& client);
    ~SessionExpiryHandler();

    // Ends when the local sign-out has ended: at once when signed out
    // already, the pending one while one is running, else a new one.
    [[nodiscard]] QCoro::Task<> handleExpiry();
    // Signs out locally; a failure is logged with its stack trace and goes
    // no further.
    [[nodiscard]] QCoro::Task<> clearLocalAuth();

    [[nodiscard]] bool isClearing() const { return static_cast<bool>(pending_); }

private:
    struct PendingClear;

    static QCoro::Task<> runClear(SessionExpiryHandler* handler, std::shared_ptr<PendingClear> pending);

    ServerClient& client_;
    std::shared_ptr<PendingClear> pending_;
};

}  // namespace app::server
