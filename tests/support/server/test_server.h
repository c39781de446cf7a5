#pragma once

#include "support/server/recorded_request.h"
#include "support/server/scripted_response.h"
#include "support/server/stand_in_endpoints.h"
#include "support/server/stream_records.h"
#include "platform/async/clock.h"
#include "platform/rpc/stream_open_status.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QHttpServerRequest;
class QTcpSocket;
class QWebSocket;

namespace testing_support {

class LoopbackHttpServer;

// The server an RPC test talks to, inside the test process: endpoint calls over
// HTTP and method streams over "v1/websocket", both on one loopback port.
// Calls and stream opens are answered as the test scripts them; everything the
// client sends is recorded for the test to read back:
//
//     TestServer server;
//     ASSERT_TRUE(server.listen());
//     server.on("user", "getProfile", Response::json(profileJson));
//     server.on("payment", "query", Response::error(400, "ServerException", {{"message", "…"}}).after(50ms));
//     server.onStream("notification", "events");
//     ... point the client at server.url() and act ...
//     ASSERT_TRUE(server.waitForRequests(1));
//     EXPECT_EQ(server.requests()[0].authorization(), "Bearer token");
//     server.pushStreamMessage(server.streamOpens()[0].connectionId, classNameEnvelope("Event", data));
class TestServer : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<Response(const RecordedRequest&)>;
    using StreamHandler = std::function<QString(const StreamOpen&)>;
    // Answers once, whenever the handler decides (a server that waits for
    // something else before it answers); an answer after the client went is
    // dropped.
    using Reply = std::function<void(Response)>;
    using DeferredHandler = std::function<void(const RecordedRequest&, Reply)>;

    static constexpr std::chrono::milliseconds kDefaultWait{5000};
    // The open status of a stream nobody scripted, as a call gets 404; a
    // stream handler that throws answers kStreamOpenFailed.
    static constexpr const char* kUnscriptedStreamStatus = platform::rpc::kStreamOpenNotFound;
    // A stream handler that returns this records the open and answers
    // nothing, as a server that hangs.
    static constexpr char kNoOpenAnswer[] = "(no answer)";

    explicit TestServer(QObject* parent = nullptr);
    ~TestServer() override;

    // Binds 127.0.0.1 on `port`, or on a free one (0); false when that fails.
    [[nodiscard]] bool listen(quint16 port = 0);
    [[nodiscard]] quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/": the client's server address.
    [[nodiscard]] QUrl url() const;
    // "ws://127.0.0.1:<port>/v1/websocket".
    [[nodiscard]] QUrl webSocketUrl() const;

    // --- Endpoint calls ---
    // Answers every later call of `endpoint`.`method` this way, replacing an
    // earlier script of the same call; a script comes before the endpoint
    // table below.
    void on(const QString& endpoint, const QString& method, Response response);
    void on(const QString& endpoint, const QString& method, Handler handler);
    void onDeferred(const QString& endpoint, const QString& method, DeferredHandler handler);

    [[nodiscard]] std::vector<RecordedRequest> requests() const { return requests_; }
    [[nodiscard]] std::vector<RecordedRequest> requestsTo(const QString& endpoint, const QString& method) const;
    // Runs the event loop until `count` requests have arrived, at most `timeout`.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait);
    // Calls whose answer went out (or whose client had gone by then). A
    // scripted delay runs on the process-wide clock, so a test on a
    // VirtualClock advances it and then waits for the answers here.
    [[nodiscard]] std::size_t answersSent() const { return answersSent_; }
    bool waitForAnswers(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait);

    // --- The endpoint table ---
    // The typed handlers of every endpoint the schemas describe, generated
    // from them (support/server/stand_in_endpoints.h). A call that no script
    // of on() answers goes to the table: a described endpoint's call reaches
    // its handler with the arguments decoded, or fails with the framework's
    // "method not found" error when no model answers it; any other address
    // gets 404 with no body. Models fill it in their install():
    //     server.endpoints().user.findSelf = [](const RecordedRequest&) { ... };
    [[nodiscard]] StandInEndpoints& endpoints() { return endpoints_; }
    // A check in front of the table for every method of `endpoint` (the
    // operators' console's role check): an answer it gives goes out in
    // place of the model's. Scripts of on() are not checked.
    using Guard = std::function<std::optional<Response>(const RecordedRequest&)>;
    void guardEndpoint(const QString& endpoint, Guard guard) { guards_[endpoint] = std::move(guard); }

    // --- Method streams ---
    // Answers opens of `endpoint`.`method` with `status` ("success" or an error name).
    void onStream(const QString& endpoint, const QString& method, QString status = QStringLiteral("success"));
    void onStream(const QString& endpoint, const QString& method, StreamHandler handler);

    [[nodiscard]] std::vector<StreamOpen> streamOpens() const { return opens_; }
    // Every text message clients sent, pings and closes included.
    [[nodiscard]] std::vector<WebSocketMessage> webSocketMessages() const { return messages_; }
    [[nodiscard]] std::vector<WebSocketMessage> webSocketMessages(const QString& type) const;
    // The envelopes ("o") the client sent on one of its streams.
    [[nodiscard]] std::vector<Json> clientStreamObjects(const QString& connectionId) const;
    // True from a "success" open until either side closes the stream or its websocket goes.
    [[nodiscard]] bool isStreamOpen(const QString& connectionId) const;

    bool waitForStreamOpens(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait);
    // Runs the event loop until the stream is no longer open, at most `timeout`.
    bool waitForStreamClosed(const QString& connectionId, std::chrono::milliseconds timeout = kDefaultWait);
    bool waitForWebSocketMessages(const QString& type, std::size_t count,
                                  std::chrono::milliseconds timeout = kDefaultWait);

    // Each sends on the websocket that opened the stream; false when that
    // stream was never opened there or its websocket is gone.
    bool pushStreamMessage(const QString& connectionId, const Json& envelope);
    bool pushStreamException(const QString& connectionId, const Json& envelope);
    bool closeStream(const QString& connectionId, const QString& reason);

    // Sends `text` as it is to every connected websocket (malformed messages).
    void sendWebSocketText(const QString& text);
    // Aborts every websocket's connection without a closing handshake.
    void dropWebSockets();
    // Whether "ping" is answered with "pong" (it is unless a test says not),
    // so that a test can make the socket fall silent.
    void setAnswersPings(bool answers) { answersPings_ = answers; }
    [[nodiscard]] int webSocketsAccepted() const { return static_cast<int>(sockets_.size()); }
    [[nodiscard]] int webSocketsConnected() const;

signals:
    void requestRecorded(int index);
    void webSocketMessageRecorded(int index);
    void streamOpened(int index);
    // A stream that was open ended: closed by either side, ended by an
    // exception, or its websocket went.
    void streamClosed(const QString& connectionId);

private:
    using CallKey = std::pair<QString, QString>;
    struct LiveStream {
        int client = 0;
        bool open = false;
    };

    bool handleHttp(const QHttpServerRequest& request, QTcpSocket* socket);
    Response answer(const RecordedRequest& request) const;
    void acceptWebSockets();
    void handleWebSocketText(int client, const QString& text);
    void handleStreamOpen(int client, const Json& data);
    bool sendOnStream(const QString& connectionId, const QString& type, Json data);
    void markClosed(const QString& connectionId);
    void send(int client, const QString& type, Json data);

    std::unique_ptr<LoopbackHttpServer> http_;
    quint16 port_ = 0;
    std::map<CallKey, Handler> calls_;
    std::map<CallKey, DeferredHandler> deferredCalls_;
    std::map<CallKey, StreamHandler> streams_;
    StandInEndpoints endpoints_;
    std::map<QString, Guard> guards_;
    std::vector<RecordedRequest> requests_;
    std::vector<StreamOpen> opens_;
    std::vector<WebSocketMessage> messages_;
    std::vector<std::unique_ptr<QWebSocket>> sockets_;
    std::map<QString, LiveStream> live_;
    bool answersPings_ = true;
    std::size_t answersSent_ = 0;
    // Delayed answers still to go; destroying the server cancels them.
    std::vector<platform::async::ScheduledCall> delayed_;
};

}  // namespace testing_support
