/*
 * Turns an expired session into one local sign-out that overlapping callers share. The first
 * caller to arrive while signed in stores a PendingClear and starts the clear; the others find it
 * stored and wait on the same completion.
 */
#include "app/server/session_expiry_handler.h"

#include "app/server/failure_log.h"
#include "app/server/server_client.h"
#include "platform/async/completion.h"
#include "platform/rpc/auth_session_manager.h"

namespace app::server {

struct SessionExpiryHandler::PendingClear {
    platform::async::Completion done;
};

SessionExpiryHandler::SessionExpiryHandler(ServerClient& client) : client_(client) {}

SessionExpiryHandler::~SessionExpiryHandler() = default;

QCoro::Task<> SessionExpiryHandler::handleExpiry() {
    if (!client_.authSessionManager().isSignedIn()) co_return;
    // The local copy keeps the completion alive for this waiter after runClear has reset the
    // member.
    auto pending = pending_;
    if (!pending) {
        pending = std::make_shared<PendingClear>();
        pending_ = pending;
        [[maybe_unused]] auto clearing = runClear(this, pending);
    }
    co_await pending->done.wait();
}

QCoro::Task<> SessionExpiryHandler::runClear(SessionExpiryHandler* handler, std::shared_ptr<PendingClear> pending) {
    co_await handler->clearLocalAuth();
    // A later expiry may already have started a clear of its own.
    if (handler->pending_ == pending) handler->pending_.reset();
    // Completed after the reset above, so a waiter resumed by it no longer finds this clear
    // pending.
    pending->done.complete();
}

QCoro::Task<> SessionExpiryHandler::clearLocalAuth() {
    try {
        co_await client_.authSessionManager().updateSignedInUser(nullptr);
    } catch (...) {
        logFailureWithTrace(QStringLiteral("[SessionExpiryHandler] failed to clear local auth: "), std::current_exception());
    }
}

}  // namespace app::server
