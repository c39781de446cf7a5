#include "platform/rpc/rpc_client.h"

#include "platform/json/json_text.h"
#include "platform/rpc/auth_key_provider.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/rpc/endpoint_caller.h"
#include "platform/rpc/rpc_exception.h"
#include "platform/rpc/rpc_transport.h"
#include "platform/rpc/stream_open_status.h"
#include "protocol/error_record_failure.h"

#include <QtDebug>

#include <exception>

namespace platform::rpc {

using platform::json::Json;

namespace {

constexpr int kUnauthorized = 401;

QString withTrailingSlash(const QString& address) {
    return address.endsWith(u'/') ? address : address + u'/';
}

// The error a failed call raises: the error record its body carries, else
// the client's own error for the status.
std::exception_ptr failureOf(const QString& endpoint, const QString& method, const RpcTransport::Reply& reply) {
    if (reply.status == kNoAnswerStatus)
        return std::make_exception_ptr(RpcException::forCall(kNoAnswerStatus, endpoint, method, reply.failure));
    if (!reply.body.isEmpty()) {
        try {
            const Json envelope = platform::json::parse(reply.body);
            if (envelope.is_object()) {
                const auto& protocol = protocol::Protocol::instance();
                const protocol::AnyValue value = protocol.deserializeByClassName(envelope);
                if (protocol.isErrorRecord(value))
                    return std::make_exception_ptr(protocol::ErrorRecordFailure(*value.record()));
            }
        } catch (const platform::Failure&) {
            // A body that does not decode to an error record: the status speaks.
        }
    }
    return std::make_exception_ptr(RpcException::forCall(reply.status, endpoint, method));
}

bool isErrorRecordFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const protocol::ErrorRecordFailure&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The status a refused stream open counts as.
int statusOfRefusedOpen(const QString& status) {
    if (status == QLatin1String(kStreamOpenUnauthorized)) return 401;
    if (status == QLatin1String(kStreamOpenNotFound)) return 404;
    return 500;
}

// The answer as it may be logged: the known names, never the server's text.
QString shownOpenStatus(const QString& status) {
    for (const char* known : {kStreamOpenUnauthorized, kStreamOpenNotFound, kStreamOpenFailed}) {
        if (status == QLatin1String(known)) return status;
    }
    return QStringLiteral("an unknown answer");
}

}  // namespace

RpcClient::RpcClient(const QString& serverAddress)
    : address_(withTrailingSlash(serverAddress)), transport_(std::make_unique<RpcTransport>(QUrl(address_))) {}

RpcClient::~RpcClient() {
    if (monitorConnection_) QObject::disconnect(monitorConnection_);
}

bool RpcClient::requiresAuthorization(const QString&, const QString&) const { return true; }

void RpcClient::setConnectivityMonitor(ConnectivityMonitor* monitor) {
    if (monitorConnection_) QObject::disconnect(monitorConnection_);
    monitor_ = monitor;
    if (!monitor) return;
    RpcTransport* transport = transport_.get();
    monitorConnection_ = QObject::connect(monitor, &ConnectivityMonitor::reachabilityChanged, transport,
                                          [transport](bool reachable) {
                                              if (!reachable) transport->dropWebSocket(QStringLiteral("the network went away"));
                                          });
}

EndpointCaller* RpcClient::endpoint(const QString& name) const {
    for (const auto& [key, caller] : endpointLookup()) {
        if (key == name) return caller;
    }
    return nullptr;
}

ModuleCaller* RpcClient::module(const QString& key) const {
    for (const auto& [name, caller] : moduleLookup()) {
        if (name == key) return caller;
    }
    return nullptr;
}

Json RpcClient::parseBody(const QByteArray& body) { return platform::json::parse(body); }

QCoro::Task<bool> RpcClient::renewKeyAfterRefusal(AuthKeyProvider* provider, std::optional<QString> sentHeader) {
    // Another call may have renewed the key while this one was out; its
    // refusal then says nothing about the new key.
    const std::optional<QString> current = co_await provider->authorizationHeader();
    if (current && current != sentHeader) co_return true;
    const KeyRefreshOutcome outcome = co_await provider->refreshKey(false);
    co_return outcome == KeyRefreshOutcome::success;
}

QCoro::Task<QByteArray> RpcClient::callForBody(QString endpoint, QString method, Json args, CallOptions options,
                                               platform::async::CancelToken cancel, ArrivingAnswer whileArriving) {
    AuthKeyProvider* const provider = requiresAuthorization(endpoint, method) ? keyProvider_ : nullptr;
    std::optional<QString> header;
    if (provider) header = co_await provider->authorizationHeader();
    // An answer refused for its key never arrives as a large 200 answer, so
    // only the one that counts is handed to `whileArriving`.
    // Shared, not copied, for a second try: a document's arguments are
    // megabytes, and a copy here would be made on the UI thread.
    const auto shared = std::make_shared<const Json>(std::move(args));
    auto reply = co_await transport_->post(endpoint, method, shared, header, options, cancel, whileArriving);

    // (No co_await inside a condition: clang 14 miscompiles some of them.)
    bool renewed = false;
    if (reply.status == kUnauthorized && provider && !cancel.isCancelled())
        renewed = co_await renewKeyAfterRefusal(provider, header);
    if (renewed) {
        qDebug().noquote() << QStringLiteral("[rpc] %1.%2: status 401, sent again with the renewed key").arg(endpoint, method);
        header = co_await provider->authorizationHeader();
        reply = co_await transport_->post(endpoint, method, shared, header, options, cancel,
                                          std::move(whileArriving));
    }
    // Whoever cancelled has moved on: no line, no error of the call's own.
    if (reply.cancelled || cancel.isCancelled())
        throw platform::async::CancelledError(QStringLiteral("%1.%2 was cancelled").arg(endpoint, method));
    if (reply.status == 200) co_return std::move(reply.body);
    const auto failure = failureOf(endpoint, method, reply);
    // A refusal with an error record is the caller's to report, in its one
    // line; a bare status says nothing the caller could, so it is told here.
    if (!isErrorRecordFailure(failure))
        qDebug().noquote() << QStringLiteral("[rpc] %1.%2 failed: status %3").arg(endpoint, method).arg(reply.status);
    std::rethrow_exception(failure);
}

std::shared_ptr<StreamSession> RpcClient::openStream(QString endpoint, QString method, Json args) {
    auto session = std::make_shared<StreamSession>(std::move(endpoint), std::move(method));
    // Runs on its own; its outcome lands in the session.
    [[maybe_unused]] auto opening = runStreamOpen(session, std::move(args));
    return session;
}

QCoro::Task<> RpcClient::runStreamOpen(std::shared_ptr<StreamSession> session, Json args) {
    const QString endpoint = session->endpoint();
    const QString method = session->method();
    try {
        AuthKeyProvider* const provider = requiresAuthorization(endpoint, method) ? keyProvider_ : nullptr;
        std::optional<QString> header;
        if (provider) header = co_await provider->authorizationHeader();
        auto opening = co_await transport_->openStream(endpoint, method, args, header);
        bool renewed = false;
        if (opening.status == QLatin1String(kStreamOpenUnauthorized) && provider)
            renewed = co_await renewKeyAfterRefusal(provider, header);
        if (renewed) {
            header = co_await provider->authorizationHeader();
            opening = co_await transport_->openStream(endpoint, method, std::move(args), header);
        }
        if (opening.status != QLatin1String(kStreamOpenSuccess)) {
            throw RpcException::forCall(statusOfRefusedOpen(opening.status), endpoint, method,
                                        QStringLiteral("the stream open was answered with %1")
                                            .arg(shownOpenStatus(opening.status)));
        }
        session->openSucceeded(std::move(opening.channel), transport_.get());
    } catch (...) {
        qDebug().noquote() << QStringLiteral("[rpc] %1.%2: the stream did not open").arg(endpoint, method);
        session->openFailed(std::current_exception());
    }
}

}  // namespace platform::rpc
