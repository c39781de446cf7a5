#include "platform/rpc/endpoint_caller.h"

namespace platform::rpc {

EndpointCaller::EndpointCaller(RpcClient& client, QString name) : client_(client), name_(std::move(name)) {}

EndpointCaller::EndpointCaller(ModuleCaller& module, QString name)
    : client_(module.client()), module_(&module), name_(std::move(name)) {}

EndpointCaller::~EndpointCaller() = default;

QString EndpointCaller::wireName() const {
    return module_ ? module_->moduleName() + u'.' + name_ : name_;
}

ModuleCaller::ModuleCaller(RpcClient& client, QString moduleName)
    : client_(client), moduleName_(std::move(moduleName)) {}

ModuleCaller::~ModuleCaller() = default;

}  // namespace platform::rpc
