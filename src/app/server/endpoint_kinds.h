#pragma once

#include "platform/rpc/auth_endpoint_kinds.h"
#include "platform/rpc/endpoint_caller.h"

#include <qcoro/qcorotask.h>

namespace app::server {

using platform::rpc::EndpointCaller;

// `jwtRefresh`, the JWT refresh kind.
class JwtRefreshEndpoint final : public platform::rpc::JwtRefreshEndpointKind {
public:
    explicit JwtRefreshEndpoint(platform::rpc::RpcClient& client)
        : JwtRefreshEndpointKind(client, QStringLiteral("jwtRefresh")) {}

    // `refreshAccessToken`: argument "refreshToken", answers a new grant.
    QCoro::Task<std::shared_ptr<const protocol::auth_core::AuthGrant>> refreshAccessToken(QString refreshToken) override;
};

// The kinds of the sign-in endpoints; their methods belong to the sign-in
// subsystem.
class PhoneBindEndpoint final : public EndpointCaller {
public:
    explicit PhoneBindEndpoint(platform::rpc::RpcClient& client) : EndpointCaller(client, QStringLiteral("phoneBind")) {}
};

class SmsAuthUiEndpoint final : public EndpointCaller {
public:
    explicit SmsAuthUiEndpoint(platform::rpc::RpcClient& client) : EndpointCaller(client, QStringLiteral("smsAuthUi")) {}
};

class SmsIdpEndpoint final : public EndpointCaller {
public:
    explicit SmsIdpEndpoint(platform::rpc::RpcClient& client) : EndpointCaller(client, QStringLiteral("smsIdp")) {}
};

class WechatIdpEndpoint final : public EndpointCaller {
public:
    explicit WechatIdpEndpoint(platform::rpc::RpcClient& client) : EndpointCaller(client, QStringLiteral("wechatIdp")) {}
};

}  // namespace app::server
