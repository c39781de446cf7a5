/*
 * Carries single calls over HTTP and method streams over one shared websocket. A call goes through
 * post, which encodes the body, sends it and waits for the reply, while one clock callback over an
 * ordered queue of deadlines aborts replies that take too long. The websocket is opened when a
 * stream first needs it; openStream registers a channel under a fresh connection id, and receive
 * routes messages to channels by that id. Loss of the socket ends in webSocketGone, which wakes
 * whoever waits for it and ends the registered streams.
 */
#include "platform/rpc/rpc_transport.h"

#include "platform/async/completion.h"
#include "platform/async/off_thread.h"
#include "platform/json/json_access.h"
#include "platform/json/json_text.h"
#include "platform/rpc/bounded_reply_body.h"
#include "platform/rpc/network_error_text.h"
#include "platform/rpc/one_shot_body.h"
#include "platform/rpc/rpc_exception.h"
#include "platform/rpc/stream_open_status.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUuid>
#include <QWebSocket>
#include <QtDebug>

#include <qcoro/qcoronetworkreply.h>

#include <utility>

namespace platform::rpc {

using platform::async::clock;
using platform::json::Json;

namespace {

constexpr char kContentType[] = "application/json; charset=utf-8";

// A missing key, a value that is not a string and a parent that is not an object all read as
// empty, so an odd message from the server does not throw here.
QString textAt(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return platform::json::toQString(found->get_ref<const std::string&>());
}

}  // namespace

// One try at opening the websocket, shared by the streams that wait for it. Completion means only
// that the try is over, not that it succeeded.
struct RpcTransport::SocketAttempt {
    platform::async::Completion done;
};

// Shared by a call and the deadline queue: post sets `finished`, expireCalls sets `timedOut`, and
// the entry may stay queued after its call has ended.
struct RpcTransport::CallDeadline {
    std::chrono::milliseconds due;
    QPointer<QNetworkReply> reply;
    bool finished = false;
    bool timedOut = false;
};

RpcTransport::RpcTransport(QUrl serverAddress, QObject* parent)
    : QObject(parent), address_(std::move(serverAddress)), keepAlive_(kKeepAliveInterval, [this] { keepAlive(); }) {}

// Done in the body, while the members still exist: waiting opens are woken and open streams are
// told of the loss.
RpcTransport::~RpcTransport() { webSocketGone(QStringLiteral("the client was shut down")); }

// Appends to the address as text, so the address must end in "/", as RpcClient ensures. An https
// address with path "/" becomes wss with path "/v1/websocket", on the same host and port.
QUrl RpcTransport::webSocketUrl() const {
    QUrl url(address_.toString(QUrl::FullyEncoded) + QStringLiteral("v1/websocket"));
    url.setScheme(address_.scheme() == u"https" ? QStringLiteral("wss") : QStringLiteral("ws"));
    return url;
}

namespace {

// From this many bytes of text in its arguments (a document's Base64, say)
// a call's body is written on a worker: the event loop would stand still
// for as long as the encoder takes.
constexpr std::size_t kOffThreadBodyBytes = 1024 * 1024;

// The bytes of the texts of the arguments' first levels, counted up to the limit.
std::size_t argumentTextBytes(const Json& value, int depth = 0) {
    // Tested before the depth, so a text at depth 3 still counts, while an object or list there
    // counts as 0.
    if (value.is_string()) return value.get_ref<const std::string&>().size();
    if (depth >= 3 || !value.is_structured()) return 0;
    std::size_t bytes = 0;
    for (const auto& item : value) {
        bytes += argumentTextBytes(item, depth + 1);
        // The sum is only compared with the limit, so it need not be exact: of three texts of 600
        // KiB, the third is not visited.
        if (bytes >= kOffThreadBodyBytes) break;
    }
    return bytes;
}

}  // namespace

// Takes its own copy because it adds the method name to the arguments, replacing an argument
// called "method". Arguments that are not an object become an empty one. It uses no transport
// state, so a worker can run it.
QByteArray RpcTransport::encodeCallBody(Json args, const QString& method) {
    if (!args.is_object()) args = Json::object();
    args["method"] = platform::json::toStdString(method);
    return platform::json::encodeBytes(args);
}

// Failures of the transfer come back in the Reply rather than as exceptions, and an answer with
// any HTTP status counts as an answer. The arguments are shared and left unchanged, so the caller
// can post them again after renewing the key.
QCoro::Task<RpcTransport::Reply> RpcTransport::post(QString endpoint, QString method,
                                                     std::shared_ptr<const Json> args,
                                                     std::optional<QString> authorization, CallOptions options,
                                                     platform::async::CancelToken cancel,
                                                     ArrivingAnswer whileArriving) {
    // Counts the call for as long as the coroutine's frame lives, on each way out. The counter is
    // shared, so the decrement is valid even if the transport is destroyed first.
    struct InFlight {
        std::shared_ptr<int> count;
        explicit InFlight(std::shared_ptr<int> shared) : count(std::move(shared)) { ++*count; }
        ~InFlight() { --*count; }
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
    };
    const InFlight counted(callsInFlight_);
    Reply result;
    if (cancel.isCancelled()) {
        result.cancelled = true;
        result.failure = QStringLiteral("cancelled before it was sent");
        co_return result;
    }
    QNetworkRequest request(QUrl(address_.toString(QUrl::FullyEncoded) + endpoint));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kContentType));
    if (authorization) request.setRawHeader("authorization", authorization->toUtf8());
    // An answer that points elsewhere is a failed call, not a reason to send
    // the authorization to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Both ways copy the arguments, but for large ones the copy too is made on the worker.
    const QByteArray body = argumentTextBytes(*args) >= kOffThreadBodyBytes
                                ? co_await platform::async::runOffThread(
                                      [args, method] { return encodeCallBody(Json(*args), method); })
                                : encodeCallBody(Json(*args), method);
    OneShotBody::prepare(request, body.size());

    auto* upload = new OneShotBody(body);
    QNetworkReply* reply = network_.post(request, upload);
    // Qt reads the body while it sends, so the device must live as long as the reply; as its
    // child, it is deleted with it.
    upload->setParent(reply);
    // The reply belongs to the network manager and can be destroyed during the wait below; this
    // pointer then turns null.
    const QPointer<QNetworkReply> alive(reply);
    BoundedReplyBody answer(*reply, options.maxReplyBytes.value_or(kDefaultCallReplyCap));
    if (whileArriving) answer.decodeWhileArriving(std::move(whileArriving));

    const auto limit = options.timeLimit.value_or(kCallTimeout);
    // The limit starts here, so time spent encoding the body does not count against it.
    const auto deadline = std::make_shared<CallDeadline>(CallDeadline{clock().now() + limit, alive});
    watchDeadline(deadline);
    bool cancelled = false;
    // The flag is set before the abort, because aborting resumes this coroutine at once and the
    // code after the wait reads it.
    const auto onCancel = cancel.onCancel([&cancelled, alive] {
        cancelled = true;
        if (alive) alive->abort();
    });
    co_await qCoro(reply).waitForFinished();
    // Lets the deadline queue discard the entry instead of aborting a reply that is done.
    deadline->finished = true;

    if (!alive) {
        result.failure = QStringLiteral("the request was dropped");
        co_return result;
    }
    answer.finish();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Cancelling and timing out both abort the reply, which Qt reports as a network error. They
    // are tested first so that the real cause is named.
    if (cancelled) {
        result.cancelled = true;
        result.failure = QStringLiteral("cancelled");
    } else if (deadline->timedOut) {
        // A limit of 20000 ms reads "20 s"; 1500 ms is no whole number of seconds and reads "1500
        // ms".
        result.failure = limit.count() % 1000 == 0 ? QStringLiteral("no answer within %1 s").arg(limit.count() / 1000)
                                                    : QStringLiteral("no answer within %1 ms").arg(limit.count());
    } else if (answer.passedCap()) {
        qDebug().noquote() << QStringLiteral("[rpc] %1: answer stopped at %2 bytes, over its cap of %3")
                                  .arg(endpoint)
                                  .arg(answer.received())
                                  .arg(byteSizeText(answer.cap()));
        result.failure = QStringLiteral("the answer passed its cap of %1").arg(byteSizeText(answer.cap()));
    } else if (!status.isValid()) {
        // Without a status no HTTP answer came at all, so the network error is the only
        // explanation.
        result.failure = networkErrorText(reply->error());
    } else if (answer.cutShort()) {
        // Part of an answer is no answer: a number cut short still reads as one.
        qDebug().noquote() << QStringLiteral("[rpc] %1: answer cut off at %2 bytes").arg(endpoint).arg(answer.received());
        result.failure = QStringLiteral("the connection was lost before the whole answer came");
    } else {
        result.status = status.toInt();
        // An answer decoded while it arrives leaves the body empty. If its end is missing, the
        // whole Reply is replaced, so the status just stored does not survive.
        if (!answer.arriving()) result.body = answer.takeBody();
        else if (!answer.completeArriving()) result = Reply{.failure = QStringLiteral("the connection was lost before the whole answer came")};
    }
    answer.stopArriving(result.failure);
    // Deferred, since this code may be running inside the reply's own finished signal.
    reply->deleteLater();
    co_return result;
}

// The callback is set anew only when the new deadline comes before the others or none is pending.
// With one due in 10 s, a call due in 5 s moves it forward; a call due in 20 s leaves it alone.
void RpcTransport::watchDeadline(std::shared_ptr<CallDeadline> deadline) {
    const bool earliest = deadlines_.empty() || deadline->due < deadlines_.begin()->first;
    // Copied out first, because the next line moves the pointer away.
    const auto due = deadline->due;
    deadlines_.emplace(due, std::move(deadline));
    if (earliest || !deadlineCall_.isPending()) armDeadline();
}

// Finished entries are dropped only from the front; one behind an unfinished call waits until it
// gets there.
void RpcTransport::armDeadline() {
    while (!deadlines_.empty() && deadlines_.begin()->second->finished) deadlines_.erase(deadlines_.begin());
    if (deadlines_.empty()) {
        deadlineCall_.cancel();
        return;
    }
    deadlineCall_ = clock().callAt(deadlines_.begin()->first, [this] { expireCalls(); });
}

// Collects the overdue calls first and aborts them afterwards. The queue is ordered by due time,
// so the search stops at the first unfinished call that still has time.
void RpcTransport::expireCalls() {
    const auto now = clock().now();
    std::vector<std::shared_ptr<CallDeadline>> expired;
    while (!deadlines_.empty() && (deadlines_.begin()->second->finished || deadlines_.begin()->first <= now)) {
        if (!deadlines_.begin()->second->finished) expired.push_back(deadlines_.begin()->second);
        deadlines_.erase(deadlines_.begin());
    }
    armDeadline();
    // Aborting finishes the reply at once and resumes its call, which may
    // send another: the queue is settled before that.
    for (const auto& deadline : expired) {
        // Must precede the abort, which resumes post, where this flag picks the failure text.
        deadline->timedOut = true;
        if (deadline->reply) deadline->reply->abort();
    }
}

// Streams that ask while a try is under way join it instead of starting another.
QCoro::Task<> RpcTransport::ensureWebSocket(QString endpoint, QString method) {
    if (socketState_ == SocketState::open) co_return;
    if (socketState_ == SocketState::closed) startWebSocket();
    const QPointer<RpcTransport> self(this);
    // A hold of its own: attempt_ is emptied before the try is completed.
    const auto attempt = attempt_;
    co_await attempt->done.wait();
    if (!self || socketState_ != SocketState::open)
        throw RpcException::forCall(kNoAnswerStatus, endpoint, method, QStringLiteral("the websocket did not open"));
}

void RpcTransport::startWebSocket() {
    socketState_ = SocketState::connecting;
    attempt_ = std::make_shared<SocketAttempt>();
    socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(socket_, &QWebSocket::connected, this, &RpcTransport::webSocketConnected);
    connect(socket_, &QWebSocket::disconnected, this, [this] { webSocketGone(QStringLiteral("the websocket closed")); });
    connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this] { webSocketGone(QStringLiteral("the websocket failed")); });
    connect(socket_, &QWebSocket::textMessageReceived, this, &RpcTransport::receive);
    // Bounds a connection that neither opens nor fails.
    connectLimit_ = clock().callAfter(kStreamOpenTimeout, [this] {
        if (socketState_ == SocketState::connecting)
            webSocketGone(QStringLiteral("the websocket did not open within %1 s").arg(kStreamOpenTimeout.count() / 1000));
    });
    socket_->open(webSocketUrl());
}

void RpcTransport::webSocketConnected() {
    socketState_ = SocketState::open;
    connectLimit_.cancel();
    // Silence is measured from the connection; a time left from an earlier socket could make the
    // first keepAlive drop this one.
    lastHeard_ = clock().now();
    keepAlive_.start();
    if (const auto attempt = std::exchange(attempt_, nullptr)) attempt->done.complete();
}

// Several signals may report the same loss. The first call takes socket_ away and the later ones
// return at once.
void RpcTransport::webSocketGone(const QString& reason) {
    if (!socket_) return;
    QWebSocket* socket = std::exchange(socket_, nullptr);
    // Comes before abort(), whose disconnected signal would otherwise lead back here.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    socketState_ = SocketState::closed;
    connectLimit_.cancel();
    keepAlive_.stop();
    // The state is already closed, so the woken waiters see that the try failed.
    if (const auto attempt = std::exchange(attempt_, nullptr)) attempt->done.complete();

    // Taken out whole before anyone is told, so that a receiver that opens or closes a stream
    // cannot disturb the loop.
    const auto channels = std::exchange(channels_, {});
    if (!channels.empty())
        qDebug().noquote() << QStringLiteral("[rpc] websocket lost (%1); %2 open streams ended").arg(reason).arg(channels.size());
    for (const auto& [id, channel] : channels) {
        // For an open still waiting, no status means the socket was lost; openStream turns that
        // into its error.
        channel->answerOpen(std::nullopt);
        channel->deliver({.type = StreamEvent::Type::lost, .reason = reason});
    }
}

void RpcTransport::dropWebSocket(const QString& reason) { webSocketGone(reason); }

void RpcTransport::keepAlive() {
    if (socketState_ != SocketState::open) return;
    // Any message counts as a sign of life, not just the pong to our ping.
    if (clock().now() - lastHeard_ >= kSilenceLimit) {
        dropWebSocket(QStringLiteral("no message for %1 s").arg(kSilenceLimit.count() / 1000));
        return;
    }
    send("ping", Json::object());
}

// Without an open socket the message is dropped silently. A ping goes out as type "ping" with an
// empty object as data.
void RpcTransport::send(const char* type, Json data) {
    if (!socket_ || socketState_ != SocketState::open) return;
    Json message = Json::object();
    message["type"] = type;
    message["data"] = std::move(data);
    socket_->sendTextMessage(QString::fromUtf8(platform::json::encodeBytes(message)));
}

void RpcTransport::receive(const QString& text) {
    lastHeard_ = clock().now();
    Json message;
    try {
        message = platform::json::parse(text.toUtf8());
    } catch (const platform::Failure&) {
        qDebug().noquote() << QStringLiteral("[rpc] websocket message that is not JSON ignored");
        return;
    }
    const QString type = textAt(message, "type");
    if (type.isEmpty()) {
        qDebug().noquote() << QStringLiteral("[rpc] websocket message without a type ignored");
        return;
    }
    if (type == u"pong") return;
    if (type == u"ping") {
        send("pong", Json::object());
        return;
    }
    // A type was found, so the message is known to be an object, as value() requires.
    const Json data = message.value("data", Json());
    const auto found = channels_.find(textAt(data, "connectionId"));
    // Messages for a stream already ended here, such as a late answer to its open, stop at this
    // point.
    if (found == channels_.end()) return;
    // Keeps the channel alive when its entry is erased below.
    const auto channel = found->second;

    if (type == u"open_method_stream_response") {
        const QString status = textAt(data, "status");
        if (status != QLatin1String(kStreamOpenSuccess)) channels_.erase(found);
        channel->answerOpen(status);
    } else if (type == u"method_stream_message") {
        channel->deliver({.type = StreamEvent::Type::object, .envelope = data.value("o", Json())});
    } else if (type == u"method_stream_exception") {
        // Erased before delivery, so a receiver that reacts by calling closeStream sends no close
        // message.
        channels_.erase(found);
        channel->deliver({.type = StreamEvent::Type::exception, .envelope = data.value("ex", Json())});
    } else if (type == u"close_method_stream") {
        channels_.erase(found);
        channel->deliver({.type = StreamEvent::Type::closed, .reason = textAt(data, "reason")});
    }
}

QCoro::Task<RpcTransport::StreamOpening> RpcTransport::openStream(QString endpoint, QString method, Json args,
                                                                  std::optional<QString> authorization) {
    const QPointer<RpcTransport> self(this);
    co_await ensureWebSocket(endpoint, method);

    const QString connectionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto channel = std::make_shared<StreamChannel>(connectionId);
    // Registered before the request goes out, so that receive can find the channel when the answer
    // comes.
    channels_[connectionId] = channel;
    Json data = Json::object();
    data["endpoint"] = platform::json::toStdString(endpoint);
    data["method"] = platform::json::toStdString(method);
    data["connectionId"] = platform::json::toStdString(connectionId);
    data["args"] = args.is_object() ? std::move(args) : Json::object();
    if (authorization) data["authorization"] = platform::json::toStdString(*authorization);
    send("open_method_stream", std::move(data));

    const bool answered = co_await StreamChannel::waitForOpenAnswer(channel, kStreamOpenTimeout);
    if (!self) throw RpcException::forCall(kNoAnswerStatus, endpoint, method, QStringLiteral("the client is gone"));
    if (!answered) {
        // A late "success" must not leave a stream running on the server.
        closeStream(*channel, QStringLiteral("no answer to the open"));
        throw RpcException::forCall(kNoAnswerStatus, endpoint, method,
                                    QStringLiteral("no answer to the stream open within %1 s")
                                        .arg(kStreamOpenTimeout.count() / 1000));
    }
    if (!channel->openStatus())
        throw RpcException::forCall(kNoAnswerStatus, endpoint, method, QStringLiteral("the websocket was lost"));
    const QString status = *channel->openStatus();
    // A refusal is returned, not thrown, so that RpcClient can renew the key and open again. Its
    // channel was already removed by receive.
    if (status != QLatin1String(kStreamOpenSuccess)) co_return StreamOpening{.status = status};
    co_return StreamOpening{.status = status, .channel = channel};
}

// False means nothing was sent: the socket is not open or the stream has ended.
bool RpcTransport::sendStreamObject(const StreamChannel& channel, const Json& envelope) {
    if (socketState_ != SocketState::open || !channels_.contains(channel.connectionId())) return false;
    Json data = Json::object();
    data["connectionId"] = platform::json::toStdString(channel.connectionId());
    data["o"] = envelope;
    send("method_stream_message", std::move(data));
    return true;
}

// Only the first close of a stream has an effect. The caller must hold the channel itself, since
// it is used after its entry is erased.
void RpcTransport::closeStream(StreamChannel& channel, const QString& reason) {
    const auto found = channels_.find(channel.connectionId());
    if (found == channels_.end()) return;
    channels_.erase(found);
    Json data = Json::object();
    data["connectionId"] = platform::json::toStdString(channel.connectionId());
    data["reason"] = platform::json::toStdString(reason);
    send("close_method_stream", std::move(data));
    channel.deliver({.type = StreamEvent::Type::closed, .reason = reason});
}

}  // namespace platform::rpc
