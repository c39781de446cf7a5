#pragma once

#include "platform/rpc/auth_key_provider.h"
#include "platform/rpc/rpc_client.h"

#include <QString>

#include <optional>

namespace rpc_testing {

// A key provider a test drives: it hands out `header`, and a refresh
// answers `refreshOutcome`, switching to `headerAfterRefresh` on success.
class FakeKeyProvider final : public platform::rpc::AuthKeyProvider {
public:
    std::optional<QString> header = QStringLiteral("Bearer token-1");
    platform::rpc::KeyRefreshOutcome refreshOutcome = platform::rpc::KeyRefreshOutcome::success;
    std::optional<QString> headerAfterRefresh = QStringLiteral("Bearer token-2");
    int refreshes = 0;

    // A copy: clang 14 moves a member named in co_return.
    QCoro::Task<std::optional<QString>> authorizationHeader() override { co_return std::optional<QString>(header); }

    QCoro::Task<platform::rpc::KeyRefreshOutcome> refreshKey(bool) override {
        ++refreshes;
        if (refreshOutcome == platform::rpc::KeyRefreshOutcome::success) header = headerAfterRefresh;
        co_return refreshOutcome;
    }
};

// A client whose registry lets the endpoint "open" go without
// authorization, as the sign-in endpoints do.
class OpenEndpointClient final : public platform::rpc::RpcClient {
public:
    using RpcClient::RpcClient;
    bool requiresAuthorization(const QString& endpoint, const QString&) const override { return endpoint != u"open"; }
};

}  // namespace rpc_testing
