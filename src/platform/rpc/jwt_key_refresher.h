#pragma once

#include "platform/rpc/auth_key_provider.h"
#include "protocol/models/auth_core_module.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform::rpc {

class JwtRefreshEndpointKind;

// Renews the access token of a JWT session through the refresh endpoint.
//
// A refresh is made only with a refresh token, and either when forced or
// when `tokenExpiresAt` lies less than 30 s ahead; a grant without an expiry
// is refreshed only when forced. One refresh runs at a time: whoever asks
// meanwhile shares its outcome. When a refresh was refused, the refused
// access token is remembered, and a request that is not forced answers
// failedUnauthorized for it without asking the server again.
class JwtKeyRefresher {
public:
    using Grant = std::shared_ptr<const protocol::models::AuthGrant>;
    using CurrentGrant = std::function<Grant()>;
    // Stores the refreshed grant, makes it current and tells the listeners.
    using StoreGrant = std::function<QCoro::Task<>(Grant)>;
    // The refresh endpoint; throws when there is none yet.
    using RefreshEndpoint = std::function<JwtRefreshEndpointKind&()>;

    static constexpr std::chrono::milliseconds kEarlyRefreshMargin{30'000};

    JwtKeyRefresher(CurrentGrant current, StoreGrant store, RefreshEndpoint endpoint);
    ~JwtKeyRefresher();

    // "Bearer " and the current access token, after renewing it when it
    // runs out within the margin; none when signed out.
    [[nodiscard]] QCoro::Task<std::optional<QString>> authorizationHeader();
    [[nodiscard]] QCoro::Task<KeyRefreshOutcome> refresh(bool force);

    [[nodiscard]] bool isRefreshing() const { return static_cast<bool>(running_); }

private:
    struct Running;

    [[nodiscard]] bool expiresSoon(const protocol::models::AuthGrant& grant) const;
    QCoro::Task<KeyRefreshOutcome> runRefresh(Grant grant, std::shared_ptr<Running> running);

    CurrentGrant current_;
    StoreGrant store_;
    RefreshEndpoint endpoint_;
    std::shared_ptr<Running> running_;
    std::optional<QString> refusedToken_;
};

// The bearer header of a grant: "Bearer ", then the access token.
[[nodiscard]] QString bearerHeader(const protocol::models::AuthGrant& grant);

}  // namespace platform::rpc
