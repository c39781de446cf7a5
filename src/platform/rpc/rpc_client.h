#pragma once

#include "platform/async/cancellation.h"
#include "platform/async/off_thread.h"
#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "platform/rpc/arriving_body.h"
#include "platform/rpc/bounded_reply_body.h"
#include "platform/rpc/call_arguments.h"
#include "platform/rpc/call_options.h"
#include "platform/rpc/method_stream.h"
#include "protocol/models/runtime/record_text_reader.h"
#include "protocol/protocol.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::rpc {

class AuthKeyProvider;
class ConnectivityMonitor;
class EndpointCaller;
class ModuleCaller;
class RpcTransport;

template <class T>
struct CallResultOf {
    using type = typename protocol::WireType<T>::Value;
};
template <>
struct CallResultOf<void> {
    using type = void;
};
// What call<T> gives: the decoded value of T, nothing for void.
template <class T>
using CallResult = typename CallResultOf<T>::type;

// The RPC client of the server framework: endpoint calls and method streams
// through the transport, with the authorization of the auth key provider,
// replies and errors decoded through the app's Protocol.
//
// A call answered 200 decodes its body as the declared result type. A call
// answered otherwise raises, when its body is a class-name envelope of an
// error record, that record (protocol::ErrorRecordFailure), else the
// client's own RpcException for the status; -1 when no answer came. An
// authenticated call answered 401 asks the provider for a refresh (not
// forced) and, when a new key is in place, is sent once more; nothing else
// is ever repeated.
//
// Each call takes the endpoint's options (its answer cap and time limit)
// and a token that cancels it: a cancelled call aborts its reply and fails
// with platform::async::CancelledError.
class RpcClient {
public:
    // A "/" is appended to an address that does not end in one.
    explicit RpcClient(const QString& serverAddress);
    virtual ~RpcClient();
    RpcClient(const RpcClient&) = delete;
    RpcClient& operator=(const RpcClient&) = delete;

    [[nodiscard]] const QString& serverAddress() const { return address_; }
    [[nodiscard]] RpcTransport& transport() const { return *transport_; }

    // The provider stays the caller's; nullptr makes every call go without
    // authorization.
    void setAuthKeyProvider(AuthKeyProvider* provider) { keyProvider_ = provider; }
    [[nodiscard]] AuthKeyProvider* authKeyProvider() const { return keyProvider_; }

    // The client stops listening to a monitor it had and listens to this
    // one: when it reports the network gone, open streams end (status -1)
    // and their socket is let go, so that their owners reconnect.
    void setConnectivityMonitor(ConnectivityMonitor* monitor);
    [[nodiscard]] ConnectivityMonitor* connectivityMonitor() const { return monitor_; }

    // Whether a call of `endpoint` (its wire name) and `method` carries the
    // authorization. Every call does, unless the registry says otherwise.
    [[nodiscard]] virtual bool requiresAuthorization(const QString& endpoint, const QString& method) const;

    //
    // A record or a list of records answered at kOffThreadDecodeThreshold or
    // more, with its length declared, is decoded on a worker while it
    // arrives, so that the decode ends about when the transfer does; any
    // failure of the transfer is the call's, as for any other answer.
    template <class T>
    [[nodiscard]] QCoro::Task<CallResult<T>> call(QString endpoint, QString method, CallArguments arguments = {},
                                                  CallOptions options = {},
                                                  platform::async::CancelToken cancel = {}) {
        if constexpr (protocol::models::ReadsTextValue<T>) {
            std::optional<QCoro::Task<CallResult<T>>> decoding;
            ArrivingAnswer whileArriving = [&decoding, cancel](std::shared_ptr<ArrivingBody> body) {
                decoding.emplace(decodeArriving<T>(std::move(body), cancel));
            };
            QByteArray body = co_await callForBody(std::move(endpoint), std::move(method), std::move(arguments).take(),
                                                   options, cancel, std::move(whileArriving));
            if (decoding) co_return co_await std::move(*decoding);
            co_return co_await decodeAnswer<T>(std::move(body), cancel);
        } else {
            QByteArray body = co_await callForBody(std::move(endpoint), std::move(method),
                                                   std::move(arguments).take(), options, cancel);
            if constexpr (!std::is_void_v<T>) co_return co_await decodeAnswer<T>(std::move(body), cancel);
        }
    }

    template <class T>
    [[nodiscard]] MethodStream<T> methodStream(QString endpoint, QString method, CallArguments arguments = {}) {
        return MethodStream<T>(openStream(std::move(endpoint), std::move(method), std::move(arguments).take()));
    }

    // The untyped call: the body of a 200 answer, or the call's failure.
    // With `whileArriving`, a large answer may go there instead (see
    // RpcTransport::post), and the body is then empty.
    [[nodiscard]] QCoro::Task<QByteArray> callForBody(QString endpoint, QString method, platform::json::Json args,
                                                      CallOptions options = {},
                                                      platform::async::CancelToken cancel = {},
                                                      ArrivingAnswer whileArriving = {});
    // The untyped stream, opening in the background.
    [[nodiscard]] std::shared_ptr<StreamSession> openStream(QString endpoint, QString method, platform::json::Json args);

    // The endpoint lookup (name to caller, in the registry's order) and the
    // module lookup (module key to caller). A bare client has neither.
    [[nodiscard]] virtual std::vector<std::pair<QString, EndpointCaller*>> endpointLookup() const { return {}; }
    [[nodiscard]] virtual std::vector<std::pair<QString, ModuleCaller*>> moduleLookup() const { return {}; }

    [[nodiscard]] EndpointCaller* endpoint(const QString& name) const;
    [[nodiscard]] ModuleCaller* module(const QString& key) const;
    // The endpoint callers of a kind, in lookup order.
    template <class Kind>
    [[nodiscard]] std::vector<Kind*> endpointsOfKind() const {
        std::vector<Kind*> found;
        for (const auto& [name, caller] : endpointLookup()) {
            if (auto* typed = dynamic_cast<Kind*>(caller)) found.push_back(typed);
        }
        return found;
    }
    // The one endpoint caller of a kind; none or several is a StateError.
    template <class Kind>
    [[nodiscard]] Kind& endpointOfKind() const {
        const auto found = endpointsOfKind<Kind>();
        if (found.size() != 1)
            throw platform::StateError(
                QStringLiteral("Expected exactly one endpoint of the kind asked for, found %1").arg(found.size()));
        return *found.front();
    }

    // A record or a list of records is read straight from the text into the
    // records when the text keeps to the regular shape, without a parsed
    // tree in between; anything else, and any failure, the general way.
    template <class T>
    [[nodiscard]] static typename protocol::WireType<T>::Value decodeResult(const QByteArray& body) {
        if (auto direct = decodeDirect<T>(body)) return std::move(*direct);
        return protocol::Protocol::instance().deserialize<T>(parseBody(body));
    }

    // decodeResult, on a worker for a large body. The decode reads only the
    // protocol's class table, which is complete before the first call, and
    // makes immutable values, so its result can cross to the UI thread.
    template <class T>
    [[nodiscard]] static QCoro::Task<typename protocol::WireType<T>::Value> decodeAnswer(
        QByteArray body, platform::async::CancelToken cancel = {}) {
        if (body.size() < kOffThreadDecodeThreshold) co_return decodeResult<T>(body);
        co_return co_await platform::async::runOffThread(
            [body = std::move(body)]() mutable { return decodeReleasing<T>(std::move(body)); }, cancel);
    }

    // decodeResult of an answer still arriving, on a worker that reads it
    // as it comes. A text that stops arriving ends the decode at once.
    template <class T>
    [[nodiscard]] static QCoro::Task<typename protocol::WireType<T>::Value> decodeArriving(
        std::shared_ptr<ArrivingBody> body, platform::async::CancelToken cancel = {}) {
        co_return co_await platform::async::runOffThread(
            [body = std::move(body)] { return protocol::models::decodeArrivingValueText<T>(*body); }, cancel);
    }

private:
    [[nodiscard]] static platform::json::Json parseBody(const QByteArray& body);
    // The value read straight from the text, or none: not a type the
    // direct road reads, or a text off its regular shape.
    template <class T>
    [[nodiscard]] static std::optional<typename protocol::WireType<T>::Value> decodeDirect(const QByteArray& body) {
        if constexpr (protocol::models::ReadsTextValue<T>)
            return protocol::models::tryReadValueText<T>(
                std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        else
            return std::nullopt;
    }
    // What is held at most: the body beside its records on the direct road;
    // on the general road the body is let go once parsed, so that the text
    // and the records are never held at once beside the parsed tree.
    template <class T>
    [[nodiscard]] static typename protocol::WireType<T>::Value decodeReleasing(QByteArray body) {
        if (auto direct = decodeDirect<T>(body)) return std::move(*direct);
        const platform::json::Json parsed = parseBody(std::exchange(body, QByteArray()));
        return protocol::Protocol::instance().deserialize<T>(parsed);
    }
    QCoro::Task<> runStreamOpen(std::shared_ptr<StreamSession> session, platform::json::Json args);
    // After an unauthorised answer: whether to send once more, with a key
    // that is new since `sentHeader`.
    QCoro::Task<bool> renewKeyAfterRefusal(AuthKeyProvider* provider, std::optional<QString> sentHeader);

    QString address_;
    std::unique_ptr<RpcTransport> transport_;
    AuthKeyProvider* keyProvider_ = nullptr;
    ConnectivityMonitor* monitor_ = nullptr;
    QMetaObject::Connection monitorConnection_;
};

}  // namespace platform::rpc
