#include "platform/rpc/jwt_key_refresher.h"

#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/rpc/auth_endpoint_kinds.h"
#include "platform/rpc/rpc_exception.h"

namespace platform::rpc {

namespace {
constexpr int kRefused = 401;
}  // namespace

struct JwtKeyRefresher::Running {
    platform::async::Completion done;
    KeyRefreshOutcome outcome = KeyRefreshOutcome::failedOther;
};

QString bearerHeader(const protocol::models::AuthGrant& grant) { return QStringLiteral("Bearer ") + grant.token(); }

JwtKeyRefresher::JwtKeyRefresher(CurrentGrant current, StoreGrant store, RefreshEndpoint endpoint)
    : current_(std::move(current)), store_(std::move(store)), endpoint_(std::move(endpoint)) {}

JwtKeyRefresher::~JwtKeyRefresher() = default;

bool JwtKeyRefresher::expiresSoon(const protocol::models::AuthGrant& grant) const {
    if (!grant.tokenExpiresAt()) return false;
    const qint64 now = platform::async::clock().currentDateTime().toMSecsSinceEpoch();
    return grant.tokenExpiresAt()->millisecondsSinceEpoch() - now < kEarlyRefreshMargin.count();
}

QCoro::Task<std::optional<QString>> JwtKeyRefresher::authorizationHeader() {
    Grant grant = current_();
    if (!grant) co_return std::nullopt;
    if (grant->refreshToken() && expiresSoon(*grant)) {
        // Whatever the refresh came to, the call goes out with the key in place.
        co_await refresh(false);
        grant = current_();
        if (!grant) co_return std::nullopt;
    }
    co_return bearerHeader(*grant);
}

QCoro::Task<KeyRefreshOutcome> JwtKeyRefresher::refresh(bool force) {
    if (running_) {
        const auto running = running_;
        co_await running->done.wait();
        co_return running->outcome;
    }
    const Grant grant = current_();
    if (!grant || !grant->refreshToken() || grant->refreshToken()->isEmpty()) co_return KeyRefreshOutcome::skipped;
    if (!force) {
        if (refusedToken_ == grant->token()) co_return KeyRefreshOutcome::failedUnauthorized;
        if (!expiresSoon(*grant)) co_return KeyRefreshOutcome::skipped;
    }
    auto running = std::make_shared<Running>();
    running_ = running;
    co_return co_await runRefresh(grant, std::move(running));
}

QCoro::Task<KeyRefreshOutcome> JwtKeyRefresher::runRefresh(Grant grant, std::shared_ptr<Running> running) {
    KeyRefreshOutcome outcome = KeyRefreshOutcome::failedOther;
    try {
        auto fresh = co_await endpoint_().refreshAccessToken(*grant->refreshToken());
        co_await store_(std::move(fresh));
        refusedToken_.reset();
        outcome = KeyRefreshOutcome::success;
    } catch (const RpcException& error) {
        if (error.statusCode() == kRefused) {
            refusedToken_ = grant->token();
            outcome = KeyRefreshOutcome::failedUnauthorized;
        }
    } catch (...) {
        // Any other failure leaves the session as it was.
    }
    running->outcome = outcome;
    if (running_ == running) running_.reset();
    running->done.complete();
    co_return outcome;
}

}  // namespace platform::rpc
