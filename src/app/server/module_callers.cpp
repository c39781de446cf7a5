/*
 * Builds the callers for the framework's two modules and the app's four own ones, and lists them
 * by key. Only the auth core module has endpoints: its isSignedIn and signOutDevice go to its
 * status endpoint, which makes the remote call, while the other five carry just a module name. The
 * holder owns all six, so the plain pointers in its lookup are valid only while it lives.
 */
#include "app/server/module_callers.h"

#include "platform/json/json_text.h"
#include "protocol/modules/module_names.h"

namespace app::server {

namespace {

QString nameOf(std::string_view module) { return platform::json::toQString(module); }

// A module named "x" gets the key "x_server", but its caller is still built with plain "x"; the
// suffix belongs to the lookup key alone.
QString ownModuleKey(std::string_view module) { return nameOf(module) + QStringLiteral("_server"); }

}  // namespace

QCoro::Task<bool> StatusEndpoint::isSignedIn(platform::async::CancelToken cancel) const {
    return call<bool>(QStringLiteral("isSignedIn"), {}, {}, std::move(cancel));
}

QCoro::Task<> StatusEndpoint::signOutDevice() const { return call<void>(QStringLiteral("signOutDevice")); }

// The base is built first, so both endpoints are handed a module that already has its client and
// name.
AuthCoreModuleCaller::AuthCoreModuleCaller(platform::rpc::RpcClient& client)
    : AuthModuleCaller(client, nameOf(protocol::modules::kAuthCoreModule)),
      status_(std::make_unique<StatusEndpoint>(*this)),
      userProfileInfo_(std::make_unique<EndpointCaller>(*this, QStringLiteral("userProfileInfo"))) {}

std::vector<EndpointCaller*> AuthCoreModuleCaller::endpointCallers() const {
    return {status_.get(), userProfileInfo_.get()};
}

AuthIdpModuleCaller::AuthIdpModuleCaller(platform::rpc::RpcClient& client)
    : ModuleCaller(client, nameOf(protocol::modules::kAuthIdpModule)) {}
SmsCoreModuleCaller::SmsCoreModuleCaller(platform::rpc::RpcClient& client)
    : ModuleCaller(client, nameOf(protocol::modules::kSmsCoreModule)) {}
SmsHashModuleCaller::SmsHashModuleCaller(platform::rpc::RpcClient& client)
    : ModuleCaller(client, nameOf(protocol::modules::kSmsHashModule)) {}
SmsCryptoModuleCaller::SmsCryptoModuleCaller(platform::rpc::RpcClient& client)
    : ModuleCaller(client, nameOf(protocol::modules::kSmsCryptoModule)) {}
WechatCoreModuleCaller::WechatCoreModuleCaller(platform::rpc::RpcClient& client)
    : ModuleCaller(client, nameOf(protocol::modules::kWechatCoreModule)) {}

// Members are built in the order the header declares them, whatever the order written here, and
// destroyed in reverse.
ModuleHolder::ModuleHolder(platform::rpc::RpcClient& client)
    : authCore_(std::make_unique<AuthCoreModuleCaller>(client)),
      authIdp_(std::make_unique<AuthIdpModuleCaller>(client)),
      smsCore_(std::make_unique<SmsCoreModuleCaller>(client)),
      smsHash_(std::make_unique<SmsHashModuleCaller>(client)),
      smsCrypto_(std::make_unique<SmsCryptoModuleCaller>(client)),
      wechatCore_(std::make_unique<WechatCoreModuleCaller>(client)) {}

ModuleHolder::~ModuleHolder() = default;

std::vector<std::pair<QString, ModuleCaller*>> ModuleHolder::lookup() const {
    return {
        {authCore_->moduleName(), authCore_.get()},
        {authIdp_->moduleName(), authIdp_.get()},
        {ownModuleKey(protocol::modules::kSmsCoreModule), smsCore_.get()},
        {ownModuleKey(protocol::modules::kSmsHashModule), smsHash_.get()},
        {ownModuleKey(protocol::modules::kSmsCryptoModule), smsCrypto_.get()},
        {ownModuleKey(protocol::modules::kWechatCoreModule), wechatCore_.get()},
    };
}

}  // namespace app::server
