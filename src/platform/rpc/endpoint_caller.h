#pragma once

#include "platform/async/off_thread.h"
#include "platform/rpc/call_arguments.h"
#include "platform/rpc/method_stream.h"
#include "platform/rpc/rpc_client.h"

#include <QString>

namespace platform::rpc {

class ModuleCaller;

// The typed face of one server endpoint. Its methods are thin wrappers that
// name the method, build the named arguments and hand them to the client's
// call with the endpoint's wire name; whether a call carries the
// authorization is the client's business, never the caller's.
//
// The app's endpoints derive from it in generated code, one class per
// endpoint with one method per call, written from the endpoint schemas
// (src/protocol/models/endpoints/, see the README beside them) over call()
// and stream(); code elsewhere calls those and never names a method or an
// argument itself.
class EndpointCaller {
public:
    // An app endpoint, called through the client itself.
    EndpointCaller(RpcClient& client, QString name);
    // An endpoint of a module, whose wire name is the module's name, "." and
    // its own name.
    EndpointCaller(ModuleCaller& module, QString name);
    virtual ~EndpointCaller();
    EndpointCaller(const EndpointCaller&) = delete;
    EndpointCaller& operator=(const EndpointCaller&) = delete;

    // The endpoint's own name.
    [[nodiscard]] const QString& name() const { return name_; }
    // The name it travels under.
    [[nodiscard]] QString wireName() const;
    [[nodiscard]] RpcClient& client() const { return client_; }
    // The module that holds this endpoint, or none for an app endpoint.
    [[nodiscard]] ModuleCaller* module() const { return module_; }

    // One call of `method`; T is the declared result type (void for none).
    // `options` carry the endpoint's own answer cap and time limit, where its
    // schema entry names them; `cancel` stops the call.
    template <class T>
    [[nodiscard]] QCoro::Task<CallResult<T>> call(QString method, CallArguments arguments = {},
                                                  CallOptions options = {},
                                                  platform::async::CancelToken cancel = {}) const {
        return client_.call<T>(wireName(), std::move(method), std::move(arguments), options, std::move(cancel));
    }
    // call(), with the arguments built by `build` on a worker: for a call
    // whose arguments carry megabytes of text (a document's Base64), whose
    // turning into JSON would hold the event loop still. `build` owns what
    // it reads (the records are immutable values).
    template <class T, class Build>
    [[nodiscard]] QCoro::Task<CallResult<T>> callWithArgumentsBuiltOffThread(
        QString method, Build build, CallOptions options = {}, platform::async::CancelToken cancel = {}) const {
        RpcClient& client = client_;
        QString endpoint = wireName();
        CallArguments arguments = co_await platform::async::runOffThread(std::move(build), cancel);
        co_return co_await client.call<T>(std::move(endpoint), std::move(method), std::move(arguments), options,
                                          std::move(cancel));
    }
    // One method stream of `method`, whose objects are of type T.
    template <class T>
    [[nodiscard]] MethodStream<T> stream(QString method, CallArguments arguments = {}) const {
        return client_.methodStream<T>(wireName(), std::move(method), std::move(arguments));
    }

private:
    RpcClient& client_;
    ModuleCaller* module_ = nullptr;
    QString name_;
};

// The caller of one module the server hosts beside its own endpoints.
class ModuleCaller {
public:
    ModuleCaller(RpcClient& client, QString moduleName);
    virtual ~ModuleCaller();
    ModuleCaller(const ModuleCaller&) = delete;
    ModuleCaller& operator=(const ModuleCaller&) = delete;

    [[nodiscard]] RpcClient& client() const { return client_; }
    // The name the server publishes the module under.
    [[nodiscard]] const QString& moduleName() const { return moduleName_; }
    // The module's endpoint callers, in order (none for most modules).
    [[nodiscard]] virtual std::vector<EndpointCaller*> endpointCallers() const { return {}; }

private:
    RpcClient& client_;
    QString moduleName_;
};

}  // namespace platform::rpc
