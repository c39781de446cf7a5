#pragma once

#include "platform/async/cancellation.h"
#include "platform/rpc/endpoint_caller.h"
#include "protocol/modules/auth_core/auth_records.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// The two callers the auth session needs, declared here and supplied by the
// app's endpoint registry.
namespace platform::rpc {

// The JWT refresh kind: the endpoint that renews an access token. It is
// called without authorization and answers a new session grant; a refused
// refresh token is status 401.
class JwtRefreshEndpointKind : public EndpointCaller {
public:
    using EndpointCaller::EndpointCaller;

    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<const protocol::auth_core::AuthGrant>> refreshAccessToken(
        QString refreshToken) = 0;
};

// The auth core module's caller, through which the session manager makes its
// status calls.
class AuthModuleCaller : public ModuleCaller {
public:
    using ModuleCaller::ModuleCaller;

    // Whether the server still counts this session as signed in; `cancel`
    // aborts the call.
    [[nodiscard]] virtual QCoro::Task<bool> isSignedIn(platform::async::CancelToken cancel) = 0;
    // Ends the session on the server for this device.
    [[nodiscard]] virtual QCoro::Task<> signOutDevice() = 0;
};

}  // namespace platform::rpc
