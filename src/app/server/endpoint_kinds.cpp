/*
 * Sends the refresh token as the one named argument of a refreshAccessToken call and returns the
 * reply decoded as an AuthGrant.
 */
#include "app/server/endpoint_kinds.h"

namespace app::server {

QCoro::Task<std::shared_ptr<const protocol::auth_core::AuthGrant>> JwtRefreshEndpoint::refreshAccessToken(
    QString refreshToken) {
    return call<protocol::auth_core::AuthGrant>(QStringLiteral("refreshAccessToken"),
                                                platform::rpc::CallArguments().add("refreshToken", refreshToken));
}

}  // namespace app::server
