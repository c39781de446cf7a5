/*
 * Wraps the platform's JWT refresher: header requests pass straight through, and so does each
 * refresh outcome except failedUnauthorized. On that one the stored session is reloaded and
 * compared with the session held before the refresh, which ends either in success or in the
 * exhausted callback.
 */
#include "app/server/cross_tab_jwt_auth_key_provider.h"

#include "app/server/failure_log.h"

#include <exception>

namespace app::server {

using platform::rpc::KeyRefreshOutcome;

CrossTabJwtAuthKeyProvider::CrossTabJwtAuthKeyProvider(CurrentSession currentSession, UpdateSession updateSession,
                                                       RefreshCaller refreshCaller, ReloadSession reloadSession,
                                                       OnExhausted onExhausted)
    : currentSession_(std::move(currentSession)),
      updateSession_(std::move(updateSession)),
      refreshCaller_(std::move(refreshCaller)),
      reloadSession_(std::move(reloadSession)),
      onExhausted_(std::move(onExhausted)) {}

CrossTabJwtAuthKeyProvider::~CrossTabJwtAuthKeyProvider() = default;

platform::rpc::JwtKeyRefresher& CrossTabJwtAuthKeyProvider::delegate() {
    // The refresher is not given the exhausted callback, so setOnExhausted may be called before or
    // after it is made.
    if (!delegate_)
        delegate_ = std::make_unique<platform::rpc::JwtKeyRefresher>(currentSession_, updateSession_, refreshCaller_);
    return *delegate_;
}

QCoro::Task<std::optional<QString>> CrossTabJwtAuthKeyProvider::authorizationHeader() {
    return delegate().authorizationHeader();
}

QCoro::Task<KeyRefreshOutcome> CrossTabJwtAuthKeyProvider::refreshKey(bool force) {
    // Must be read before the refresh, because the comparison below needs the tokens that were in
    // place when it began.
    const Grant before = currentSession_();
    const KeyRefreshOutcome outcome = co_await delegate().refresh(force);
    if (outcome != KeyRefreshOutcome::failedUnauthorized) co_return outcome;

    std::exception_ptr reloadFailure;
    try {
        // A failed reload is logged and goes no further; the comparison then runs on whatever
        // session is in memory.
        co_await reloadSession_();
    } catch (...) {
        reloadFailure = std::current_exception();
    }
    if (reloadFailure) logFailureWithTrace(QStringLiteral("[CrossTabJwtAuthKeyProvider] failed to reload the stored session: "), reloadFailure);
    const Grant after = currentSession_();

    // Another copy of the program rotated the tokens meanwhile: its session
    // is the one in place now.
    if (after && (!before || after->token() != before->token())) co_return KeyRefreshOutcome::success;
    // Covers a new refresh token beside an unchanged access token. With no session after the
    // reload, both checks fall through to exhausted.
    if (after && after->refreshToken() && (!before || after->refreshToken() != before->refreshToken()))
        co_return KeyRefreshOutcome::success;

    std::exception_ptr exhaustedFailure;
    try {
        // May be empty, and if it throws the caller still gets failedUnauthorized, not the
        // exception.
        if (onExhausted_) co_await onExhausted_();
    } catch (...) {
        exhaustedFailure = std::current_exception();
    }
    if (exhaustedFailure)
        logFailureWithTrace(QStringLiteral("[CrossTabJwtAuthKeyProvider] failed to handle exhausted refresh: "), exhaustedFailure);
    co_return KeyRefreshOutcome::failedUnauthorized;
}

}  // namespace app::server
