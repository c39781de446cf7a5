/*
 * Runs an HTTP and websocket server on the loopback address that records what clients send and
 * answers from scripts or an endpoint table. A plain request is recorded, then answered at once,
 * after a delay, or whenever a deferred handler calls its reply. Websocket messages are recorded
 * too; an "open_method_stream" gets a status, and a successful one enters live_, through which
 * later messages are pushed and closings tracked. A client number is the socket's position in
 * sockets_, so entries there must keep their places. The wait methods process events until the
 * recorded state meets their condition.
 */
#include "support/server/test_server.h"

#include "protocol/models/records_fwd.h"
#include "support/server/loopback_http_server.h"
#include "support/server/wire_json.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QtDebug>

#include <algorithm>
#include <exception>

namespace testing_support {

namespace {

constexpr char kWebSocketPath[] = "/v1/websocket";

// A status outside the list still gets a valid status line, with the word "Status" as its phrase.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Writes streamed pieces while the client keeps up: at most a few pieces
// wait in the socket at once, whatever the body's size.
class BodyPump final : public QObject {
public:
    // The pump is a child of its socket and is destroyed with it, so the reference to the socket
    // holds and nobody has to delete the pump. With an interval, a timer writes one piece per
    // tick, the first after one full interval. Without one, the socket's bytesWritten signal asks
    // for more.
    BodyPump(QTcpSocket& socket, BodyPieces pieces, bool closeAtEnd, std::chrono::milliseconds interval)
        : QObject(&socket), socket_(socket), pieces_(std::move(pieces)), closeAtEnd_(closeAtEnd) {
        if (interval > std::chrono::milliseconds::zero()) {
            auto* timer = new QTimer(this);
            // The timer ignores how much still waits in the socket; the pace is the script's, not
            // the client's.
            connect(timer, &QTimer::timeout, this, [this, timer] {
                writeOne();
                if (done_ || socket_.state() != QAbstractSocket::ConnectedState) timer->stop();
            });
            timer->start(interval);
            return;
        }
        connect(&socket, &QTcpSocket::bytesWritten, this, &BodyPump::refill);
        // The first pieces must be written here, since bytesWritten does not fire before something
        // was written.
        refill();
    }

private:
    void writeOne() {
        if (done_ || socket_.state() != QAbstractSocket::ConnectedState) return;
        const QByteArray piece = pieces_();
        if (!piece.isEmpty()) {
            socket_.write(piece);
            return;
        }
        // An empty piece means the end, so a generator cannot use one as a pause.
        // disconnectFromHost first sends what is still waiting, so the last pieces are not cut
        // off.
        done_ = true;
        if (closeAtEnd_) socket_.disconnectFromHost();
    }

    void refill() {
        constexpr qint64 kLowWater = 1024 * 1024;
        // Tops the socket up to a megabyte. With pieces of one megabyte, one write reaches the
        // mark and the loop stops; once some bytes have left, one more piece is added, so less
        // than two megabytes wait at a time.
        while (!done_ && socket_.state() == QAbstractSocket::ConnectedState && socket_.bytesToWrite() < kLowWater) {
            const QByteArray piece = pieces_();
            if (piece.isEmpty()) {
                done_ = true;
                if (closeAtEnd_) socket_.disconnectFromHost();
                return;
            }
            socket_.write(piece);
        }
    }

    QTcpSocket& socket_;
    BodyPieces pieces_;
    bool closeAtEnd_;
    bool done_ = false;
};

// The body in pieces of a megabyte, each written from the body's own bytes.
BodyPieces piecesOf(const QByteArray& body) {
    // The closure holds the body, which keeps alive the bytes that the raw pieces point into. The
    // offset is its progress, so the closure is mutable and serves a single delivery.
    return [body, offset = qsizetype(0)]() mutable {
        constexpr qsizetype kPiece = 1024 * 1024;
        // A body of four megabytes and one byte gives four full pieces, one piece of a single
        // byte, and then the empty piece that ends the pump.
        const auto size = std::min(kPiece, body.size() - offset);
        if (size <= 0) return QByteArray();
        const auto piece = QByteArray::fromRawData(body.constData() + offset, size);
        offset += size;
        return piece;
    };
}

// Written by hand rather than through QHttpServerResponder: a responder lives
// only as long as the request it was made for, and a delayed answer or a
// malformed one must not depend on that.
void deliver(QTcpSocket& socket, const Response& response) {
    // Aborting closes the connection without an answer; the other fields of the response are not
    // looked at.
    if (response.dropConnection) {
        socket.abort();
        return;
    }
    if (response.pieces) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
        head += "Content-Type: " + response.contentType + "\r\n";
        // The declared length is sent as the script states it and is not compared with the pieces.
        // Without it, the client can tell the end of the body just by the connection closing,
        // which is why the pump closes the socket in that case.
        if (response.declaredLength)
            head += "Content-Length: " + QByteArray::number(*response.declaredLength) + "\r\n";
        else
            head += "Connection: close\r\n";
        socket.write(head + "\r\n");
        // pieces() is called per delivery, so a response scripted once starts from a fresh
        // generator for each request.
        new BodyPump(socket, response.pieces(), !response.declaredLength, response.pieceInterval);
        return;
    }
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.body.isEmpty()) reply += "Content-Type: " + response.contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    // A large body goes out as the client reads it, as a real server sends
    // it: its first bytes leave at once, and neither the reply nor the
    // socket's buffer holds a second copy of all of it.
    constexpr qsizetype kWrittenWholeUpTo = 4 * 1024 * 1024;
    // The length was sent in the head, so the pump leaves the connection open for further
    // requests.
    if (response.body.size() > kWrittenWholeUpTo) {
        socket.write(reply);
        new BodyPump(socket, piecesOf(response.body), false, std::chrono::milliseconds::zero());
        return;
    }
    reply += response.body;
    socket.write(reply);
}

// A missing key and a value that is not text both give a null string, so callers need no type
// check of their own.
QString textAt(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return QString::fromStdString(it->get<std::string>());
}

// Must be called from within a catch block: it rethrows the exception being handled to learn its
// type, and a bare throw with none active ends the program.
QString describeCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

// The condition is tested before any waiting, so one already met returns at once. Events are
// processed during the wait, which the server's sockets need to make progress.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
}

}  // namespace

TestServer::TestServer(QObject* parent)
    : QObject(parent),
      http_(std::make_unique<LoopbackHttpServer>(
          [this](const QHttpServerRequest& request, QTcpSocket* socket) { return handleHttp(request, socket); })) {
    // The endpoint table decodes arguments through the records' tables.
    protocol::models::installRecords();
    // Qt upgrades a websocket request only while this signal has a receiver.
    connect(http_.get(), &QAbstractHttpServer::newWebSocketConnection, this, &TestServer::acceptWebSockets);
}

// Order matters here. Destroying a connected socket can emit disconnected, whose handler reads
// live_ and emits streamClosed, so the connections are cut first. The HTTP server goes next, while
// the members its handler uses still exist.
TestServer::~TestServer() {
    // The sockets' last signals must not reach this half-destroyed object.
    for (const auto& socket : sockets_) {
        if (socket) socket->disconnect(this);
    }
    sockets_.clear();
    http_->disconnect(this);
    http_.reset();
}

// Once a port is bound, further calls keep it and ignore their argument. After a failure port_ is
// still 0, so a later call tries again. The two addresses below are usable after this has returned
// true.
bool TestServer::listen(quint16 port) {
    if (port_ == 0) port_ = http_->listen(QHostAddress::LocalHost, port);
    return port_ != 0;
}

QUrl TestServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_)); }

QUrl TestServer::webSocketUrl() const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port_).arg(QLatin1String(kWebSocketPath)));
}

void TestServer::on(const QString& endpoint, const QString& method, Response response) {
    on(endpoint, method, [response = std::move(response)](const RecordedRequest&) { return response; });
}

void TestServer::on(const QString& endpoint, const QString& method, Handler handler) {
    // A call has either an immediate or a deferred handler, and the last one registered wins. The
    // deferred table is looked up first, so an entry left there would hide the new handler.
    deferredCalls_.erase({endpoint, method});
    calls_[{endpoint, method}] = std::move(handler);
}

void TestServer::onDeferred(const QString& endpoint, const QString& method, DeferredHandler handler) {
    calls_.erase({endpoint, method});
    deferredCalls_[{endpoint, method}] = std::move(handler);
}

// Returns copies in order of arrival, which stay valid while further requests are recorded.
std::vector<RecordedRequest> TestServer::requestsTo(const QString& endpoint, const QString& method) const {
    std::vector<RecordedRequest> matching;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(matching),
                 [&](const RecordedRequest& r) { return r.endpoint == endpoint && r.method == method; });
    return matching;
}

// Counts requests to any endpoint since the server was made, not since this call. A request counts
// when it is recorded, which may be before its answer is sent.
bool TestServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return requests_.size() >= count; }, timeout);
}

// A delayed answer counts when its time has come, even if the client has gone by then, so a wait
// does not hang on an abandoned request.
bool TestServer::waitForAnswers(std::size_t count, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return answersSent_ >= count; }, timeout);
}

bool TestServer::handleHttp(const QHttpServerRequest& request, QTcpSocket* socket) {
    // An upgrade returns before the recording below, so websocket handshakes do not show up among
    // the requests or shift their numbers.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        // Handled and left unanswered: Qt then completes the handshake.
        return request.url().path() == QLatin1String(kWebSocketPath);
    }
    // Taken before the push, the index is the request's position in requests_ and the number that
    // requestRecorded carries.
    const int index = static_cast<int>(requests_.size());
    requests_.push_back(recordRequest(request, index));
    // Answered when the handler decides: a deferred script, or a table
    // handler whose answer comes later.
    const auto runDeferred = [&](const std::function<void(Reply)>& start) {
        // The flag is shared because copies of the reply must agree that the request was answered;
        // the first answer counts and later ones are ignored. The socket is held by QPointer since
        // the client may leave before the handler decides.
        auto reply = [socket = QPointer<QTcpSocket>(socket), answered = std::make_shared<bool>(false)](Response r) {
            if (*answered) return;
            *answered = true;
            if (socket && socket->state() == QAbstractSocket::ConnectedState) deliver(*socket, r);
        };
        try {
            start(reply);
        } catch (...) {
            qWarning().noquote() << "TestServer: the handler of" << requests_.back().endpoint + u'.' + requests_.back().method
                                 << "threw:" << describeCurrentException();
            // If the handler had already replied before it threw, this answer is dropped by the
            // flag.
            reply(Response::empty(500));
        }
        emit requestRecorded(index);
        return true;
    };
    // A deferred script comes before everything in answer(), the endpoint's guard included.
    if (const auto deferred = deferredCalls_.find({requests_.back().endpoint, requests_.back().method});
        deferred != deferredCalls_.end()) {
        const RecordedRequest& recorded = requests_.back();
        return runDeferred([&](Reply reply) { deferred->second(recorded, std::move(reply)); });
    }
    const auto response = answer(requests_.back());
    if (response.later) return runDeferred(response.later);
    if (response.delay > std::chrono::milliseconds::zero()) {
        // Handles of calls that have run are dropped here, so the list does not grow with each
        // delayed answer.
        std::erase_if(delayed_, [](const platform::async::ScheduledCall& call) { return !call.isPending(); });
        // The response is copied into the callback because the local one is gone when the delay
        // ends.
        delayed_.push_back(platform::async::clock().callAfter(
            response.delay, [this, response, socket = QPointer<QTcpSocket>(socket)] {
                // Gone when the client gave up waiting.
                if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                    deliver(*socket, response);
                    socket->flush();
                }
                ++answersSent_;
            }));
    } else {
        deliver(*socket, response);
        ++answersSent_;
    }
    // For an immediate answer the signal follows the writing of the reply; for a delayed one it
    // comes before it.
    emit requestRecorded(index);
    return true;
}

// Decides in this order: a script for the exact method, the endpoint's guard, the endpoint table,
// and an empty 404. A scripted method therefore answers even where the guard would refuse. An
// exception from any of them becomes an empty 500, so it does not escape into the server's event
// handling.
Response TestServer::answer(const RecordedRequest& request) const {
    const auto script = calls_.find({request.endpoint, request.method});
    try {
        if (script != calls_.end()) return script->second(request);
        // A guard that returns nothing lets the request through to the table.
        if (const auto guard = guards_.find(request.endpoint); guard != guards_.end())
            if (auto refusal = guard->second(request)) return std::move(*refusal);
        return endpoints_.answer(request).value_or(Response::empty(404));
    } catch (...) {
        qWarning().noquote() << "TestServer: the handler of" << request.endpoint + u'.' + request.method
                             << "threw:" << describeCurrentException();
        return Response::empty(500);
    }
}

void TestServer::onStream(const QString& endpoint, const QString& method, QString status) {
    onStream(endpoint, method, [status = std::move(status)](const StreamOpen&) { return status; });
}

// Registering the same method again replaces its handler. The handler returns the status that the
// client will be told.
void TestServer::onStream(const QString& endpoint, const QString& method, StreamHandler handler) {
    streams_[{endpoint, method}] = std::move(handler);
}

std::vector<WebSocketMessage> TestServer::webSocketMessages(const QString& type) const {
    std::vector<WebSocketMessage> matching;
    // Malformed messages are recorded but left out here, even when an empty type is asked for.
    std::copy_if(messages_.begin(), messages_.end(), std::back_inserter(matching),
                 [&](const WebSocketMessage& m) { return m.wellFormed && m.type == type; });
    return matching;
}

std::vector<Json> TestServer::clientStreamObjects(const QString& connectionId) const {
    std::vector<Json> objects;
    for (const auto& message : webSocketMessages(QStringLiteral("method_stream_message"))) {
        if (!message.data.is_object() || textAt(message.data, "connectionId") != connectionId) continue;
        // A message without an "o" still counts and yields null, so the list has one entry per
        // matching message.
        objects.push_back(message.data.value("o", Json()));
    }
    return objects;
}

// False for an id that was never opened as well as for a closed one. waitForStreamClosed therefore
// returns true at once for an unknown id; wait for the opening first.
bool TestServer::isStreamOpen(const QString& connectionId) const {
    const auto stream = live_.find(connectionId);
    return stream != live_.end() && stream->second.open;
}

bool TestServer::waitForStreamOpens(std::size_t count, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return opens_.size() >= count; }, timeout);
}

bool TestServer::waitForStreamClosed(const QString& connectionId, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return !isStreamOpen(connectionId); }, timeout);
}

bool TestServer::waitForWebSocketMessages(const QString& type, std::size_t count, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return webSocketMessages(type).size() >= count; }, timeout);
}

// False when the id is unknown or its websocket is no longer connected; nothing is sent then.
bool TestServer::pushStreamMessage(const QString& connectionId, const Json& envelope) {
    return sendOnStream(connectionId, QStringLiteral("method_stream_message"),
                        Json{{"connectionId", connectionId.toStdString()}, {"o", envelope}});
}

bool TestServer::pushStreamException(const QString& connectionId, const Json& envelope) {
    const bool sent = sendOnStream(connectionId, QStringLiteral("method_stream_exception"),
                                   Json{{"connectionId", connectionId.toStdString()}, {"ex", envelope}});
    // An exception ends the stream on both sides.
    if (sent) markClosed(connectionId);
    return sent;
}

bool TestServer::closeStream(const QString& connectionId, const QString& reason) {
    const bool sent = sendOnStream(connectionId, QStringLiteral("close_method_stream"),
                                   Json{{"connectionId", connectionId.toStdString()}, {"reason", reason.toStdString()}});
    // The stream is marked after the message was handed to the socket, so whoever receives
    // streamClosed can rely on the closing having been sent. If it could not be sent, the state
    // stays as it was.
    if (sent) markClosed(connectionId);
    return sent;
}

// Closings by the client, by the server and by a lost connection all end here. The open flag makes
// a second one a no-op, so streamClosed is emitted once per opening.
void TestServer::markClosed(const QString& connectionId) {
    const auto stream = live_.find(connectionId);
    if (stream == live_.end() || !stream->second.open) return;
    stream->second.open = false;
    emit streamClosed(connectionId);
}

// Sends the text as given, without the type and data envelope, so a test can send malformed
// messages too.
void TestServer::sendWebSocketText(const QString& text) {
    for (const auto& socket : sockets_) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) socket->sendTextMessage(text);
    }
}

// The sockets stay in the list after the abort, so client numbers keep their meaning. The
// disconnected signal then closes their open streams.
void TestServer::dropWebSockets() {
    for (const auto& socket : sockets_) {
        if (socket) socket->abort();
    }
}

int TestServer::webSocketsConnected() const {
    return static_cast<int>(std::count_if(sockets_.begin(), sockets_.end(), [](const auto& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    }));
}

void TestServer::acceptWebSockets() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (http_->hasPendingWebSocketConnections()) {
        auto socket = http_->nextPendingWebSocketConnection();
        if (!socket) break;
        // Taken before the push, so it equals the position the socket is about to get.
        const int client = static_cast<int>(sockets_.size());
        connect(socket.get(), &QWebSocket::textMessageReceived, this,
                [this, client](const QString& text) { handleWebSocketText(client, text); });
        connect(socket.get(), &QWebSocket::disconnected, this, [this, client] {
            // The ids are gathered before any is closed: markClosed emits a signal whose receivers
            // may change live_, which would upset a loop over it.
            std::vector<QString> closing;
            for (const auto& [id, stream] : live_) {
                if (stream.client == client && stream.open) closing.push_back(id);
            }
            for (const auto& id : closing) markClosed(id);
        });
        sockets_.push_back(std::move(socket));
    }
}

void TestServer::handleWebSocketText(int client, const QString& text) {
    // Recorded whatever it holds. Text that is not an object with a text "type" keeps an empty
    // type and so matches none of the branches below.
    WebSocketMessage message{.index = static_cast<int>(messages_.size()), .client = client, .text = text};
    const auto parsed = parseWireJson(text.toUtf8());
    if (parsed && parsed->is_object() && parsed->contains("type") && (*parsed)["type"].is_string()) {
        message.wellFormed = true;
        message.type = textAt(*parsed, "type");
        message.data = parsed->value("data", Json());
    }
    // Stored before it is acted on, so a stream handler that looks at the recorded messages finds
    // the one that called it.
    messages_.push_back(message);

    if (message.type == u"ping") {
        if (answersPings_) send(client, QStringLiteral("pong"), Json::object());
    } else if (message.type == u"open_method_stream") {
        handleStreamOpen(client, message.data);
    } else if (message.type == u"close_method_stream" && message.data.is_object()) {
        markClosed(textAt(message.data, "connectionId"));
    }
    emit webSocketMessageRecorded(message.index);
}

// Data that is not an object is dropped without an answer or a recorded open, though the message
// itself was recorded.
void TestServer::handleStreamOpen(int client, const Json& data) {
    if (!data.is_object()) return;
    StreamOpen open{.index = static_cast<int>(opens_.size()),
                    .client = client,
                    .endpoint = textAt(data, "endpoint"),
                    .method = textAt(data, "method"),
                    .connectionId = textAt(data, "connectionId"),
                    .args = data.value("args", Json::object())};
    if (const auto auth = data.find("authorization"); auth != data.end() && auth->is_string()) {
        open.authorization = QString::fromStdString(auth->get<std::string>());
    }
    // A script comes before the endpoint table; when neither knows the method, the unscripted
    // status is sent. A handler that throws yields the status of a failed open.
    const auto script = streams_.find({open.endpoint, open.method});
    try {
        if (script != streams_.end())
            open.status = script->second(open);
        else
            open.status = endpoints_.openStream(open).value_or(QString::fromLatin1(kUnscriptedStreamStatus));
    } catch (...) {
        qWarning().noquote() << "TestServer: the stream handler of" << open.endpoint + u'.' + open.method
                             << "threw:" << describeCurrentException();
        open.status = QString::fromLatin1(platform::rpc::kStreamOpenFailed);
    }
    // Recorded with its status filled in, so waitForStreamOpens returns after the decision was
    // made.
    opens_.push_back(open);
    // This status stands for silence: the client gets no response and no live stream is entered,
    // but the open is still counted and signalled.
    if (open.status == QLatin1String(kNoOpenAnswer)) {
        emit streamOpened(open.index);
        return;
    }
    // Entered before the response goes out, so receivers of streamOpened can push at once. Opening
    // a known id again moves it to the new client and marks it open.
    if (open.status == u"success" && !open.connectionId.isEmpty()) live_[open.connectionId] = {client, true};
    send(client, QStringLiteral("open_method_stream_response"),
         Json{{"connectionId", open.connectionId.toStdString()}, {"status", open.status.toStdString()}});
    emit streamOpened(open.index);
}

// Looks at the stream's entry and its socket, not at the open flag. Closed streams keep their
// entry, so a message can still be sent on one while its websocket is connected.
bool TestServer::sendOnStream(const QString& connectionId, const QString& type, Json data) {
    const auto stream = live_.find(connectionId);
    if (stream == live_.end()) return false;
    const auto& socket = sockets_.at(static_cast<std::size_t>(stream->second.client));
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return false;
    send(stream->second.client, type, std::move(data));
    return true;
}

// The client's socket must still exist, as the pointer is not checked here; sendOnStream checks it
// first, and the other callers answer a message that just came from it. A pong goes out as
// {"type": "pong", "data": {}}.
void TestServer::send(int client, const QString& type, Json data) {
    const Json message{{"type", type.toStdString()}, {"data", std::move(data)}};
    sockets_.at(static_cast<std::size_t>(client))->sendTextMessage(QString::fromUtf8(platform::json::encodeBytes(message)));
}

}  // namespace testing_support
