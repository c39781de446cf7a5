#pragma once

#include "platform/rpc/auth_endpoint_kinds.h"
#include "platform/rpc/endpoint_caller.h"

#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace app::server {

using platform::rpc::EndpointCaller;
using platform::rpc::ModuleCaller;

// The auth core module's `status` endpoint.
class StatusEndpoint final : public EndpointCaller {
public:
    explicit StatusEndpoint(ModuleCaller& module) : EndpointCaller(module, QStringLiteral("status")) {}

    // `isSignedIn`: no arguments, a truth value.
    [[nodiscard]] QCoro::Task<bool> isSignedIn(platform::async::CancelToken cancel = {}) const;
    // `signOutDevice`: no arguments, no result.
    [[nodiscard]] QCoro::Task<> signOutDevice() const;
};

// The server framework's auth core module: `status`, then `userProfileInfo`
// (whose methods the client does not call).
class AuthCoreModuleCaller final : public platform::rpc::AuthModuleCaller {
public:
    explicit AuthCoreModuleCaller(platform::rpc::RpcClient& client);

    [[nodiscard]] StatusEndpoint& status() const { return *status_; }
    [[nodiscard]] EndpointCaller& userProfileInfo() const { return *userProfileInfo_; }
    [[nodiscard]] std::vector<EndpointCaller*> endpointCallers() const override;

    QCoro::Task<bool> isSignedIn(platform::async::CancelToken cancel) override {
        return status_->isSignedIn(std::move(cancel));
    }
    QCoro::Task<> signOutDevice() override { return status_->signOutDevice(); }

private:
    std::unique_ptr<StatusEndpoint> status_;
    std::unique_ptr<EndpointCaller> userProfileInfo_;
};

// The other five modules hold no endpoint callers; each has a type of its
// own so that code can find it by kind.
class AuthIdpModuleCaller final : public ModuleCaller {
public:
    explicit AuthIdpModuleCaller(platform::rpc::RpcClient& client);
};
class SmsCoreModuleCaller final : public ModuleCaller {
public:
    explicit SmsCoreModuleCaller(platform::rpc::RpcClient& client);
};
class SmsHashModuleCaller final : public ModuleCaller {
public:
    explicit SmsHashModuleCaller(platform::rpc::RpcClient& client);
};
class SmsCryptoModuleCaller final : public ModuleCaller {
public:
    explicit SmsCryptoModuleCaller(platform::rpc::RpcClient& client);
};
class WechatCoreModuleCaller final : public ModuleCaller {
public:
    explicit WechatCoreModuleCaller(platform::rpc::RpcClient& client);
};

// Creates the six module callers in order: auth core, identity provider,
// SMS core, SMS hash, SMS crypto, WeChat core.
class ModuleHolder {
public:
    explicit ModuleHolder(platform::rpc::RpcClient& client);
    ~ModuleHolder();

    [[nodiscard]] AuthCoreModuleCaller& authCore() const { return *authCore_; }
    [[nodiscard]] AuthIdpModuleCaller& authIdp() const { return *authIdp_; }
    [[nodiscard]] SmsCoreModuleCaller& smsCore() const { return *smsCore_; }
    [[nodiscard]] SmsHashModuleCaller& smsHash() const { return *smsHash_; }
    [[nodiscard]] SmsCryptoModuleCaller& smsCrypto() const { return *smsCrypto_; }
    [[nodiscard]] WechatCoreModuleCaller& wechatCore() const { return *wechatCore_; }

    // Module key to caller, in creation order: the framework's two modules
    // under their names, the four own ones under their names followed by
    // "_server".
    [[nodiscard]] std::vector<std::pair<QString, ModuleCaller*>> lookup() const;

private:
    std::unique_ptr<AuthCoreModuleCaller> authCore_;
    std::unique_ptr<AuthIdpModuleCaller> authIdp_;
    std::unique_ptr<SmsCoreModuleCaller> smsCore_;
    std::unique_ptr<SmsHashModuleCaller> smsHash_;
    std::unique_ptr<SmsCryptoModuleCaller> smsCrypto_;
    std::unique_ptr<WechatCoreModuleCaller> wechatCore_;
};

}  // namespace app::server
