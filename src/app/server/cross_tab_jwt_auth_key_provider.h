#pragma once

#include "platform/rpc/auth_key_provider.h"
#include "platform/rpc/jwt_key_refresher.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace platform::rpc {
class JwtRefreshEndpointKind;
}

namespace app::server {

// The "jwt" strategy of the auth session manager. It hands the header and
// the refresh to the platform's JWT refresher and adds one decision: when a
// refresh is refused, another running copy of the program (which shares the
// secure store) may already have rotated the tokens, so it reads the stored
// session again first, and only when neither token changed does it declare
// the session exhausted.
class CrossTabJwtAuthKeyProvider final : public platform::rpc::AuthKeyProvider {
public:
    using Grant = platform::rpc::JwtKeyRefresher::Grant;
    using CurrentSession = platform::rpc::JwtKeyRefresher::CurrentGrant;
    using UpdateSession = platform::rpc::JwtKeyRefresher::StoreGrant;
    using RefreshCaller = platform::rpc::JwtKeyRefresher::RefreshEndpoint;
    using ReloadSession = std::function<QCoro::Task<>()>;
    using OnExhausted = std::function<QCoro::Task<>()>;

    CrossTabJwtAuthKeyProvider(CurrentSession currentSession, UpdateSession updateSession,
                               RefreshCaller refreshCaller, ReloadSession reloadSession,
                               OnExhausted onExhausted = {});
    ~CrossTabJwtAuthKeyProvider() override;

    QCoro::Task<std::optional<QString>> authorizationHeader() override;
    QCoro::Task<platform::rpc::KeyRefreshOutcome> refreshKey(bool force = false) override;

    // Start-up links the expiry handler here once it exists.
    void setOnExhausted(OnExhausted onExhausted) { onExhausted_ = std::move(onExhausted); }

private:
    // Made on first use and kept.
    platform::rpc::JwtKeyRefresher& delegate();

    CurrentSession currentSession_;
    UpdateSession updateSession_;
    RefreshCaller refreshCaller_;
    ReloadSession reloadSession_;
    OnExhausted onExhausted_;
    std::unique_ptr<platform::rpc::JwtKeyRefresher> delegate_;
};

}  // namespace app::server
