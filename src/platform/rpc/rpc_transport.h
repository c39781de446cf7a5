#pragma once

#include "platform/async/cancellation.h"
#include "platform/async/timer.h"
#include "platform/json/json.h"
#include "platform/rpc/bounded_reply_body.h"
#include "platform/rpc/call_options.h"
#include "platform/rpc/stream_channel.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

class QWebSocket;

namespace platform::rpc {

// The wire framing of the server framework, in one place.
//
// Endpoint call: POST to the server address followed by the endpoint's wire
// name ("user", or "module.endpoint"), with "content-type: application/json;
// charset=utf-8" and, when authenticated, "authorization". The body is a JSON
// object of the named arguments in the caller's order, then "method". Any
// status comes back with its body; no connection, a connection lost before
// the answer, no answer within the call's limit (20 s unless its options say
// otherwise), an answer longer than the call's cap (64 MB unless its options
// say otherwise) or a cancelled call is status -1.
//
// Method streams: one websocket at the address followed by "v1/websocket"
// (ws or wss after the address's scheme), opened by the first stream and
// kept alive with "ping" every 30 s. Messages are {"type", "data"}; streams
// are told apart by "connectionId". A socket that has been silent for 60 s
// (two missed pongs) counts as lost: every open stream then ends with a lost
// event and the next stream opens a new socket.
//
// Every duration here runs on platform::async::clock().
class RpcTransport : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kCallTimeout{20'000};
    // The limit for opening the websocket and for the answer to an open.
    static constexpr std::chrono::milliseconds kStreamOpenTimeout{5'000};
    static constexpr std::chrono::milliseconds kKeepAliveInterval{30'000};
    static constexpr std::chrono::milliseconds kSilenceLimit{60'000};

    // `serverAddress` must end in "/".
    explicit RpcTransport(QUrl serverAddress, QObject* parent = nullptr);
    ~RpcTransport() override;

    [[nodiscard]] const QUrl& serverAddress() const { return address_; }
    [[nodiscard]] QUrl webSocketUrl() const;

    struct Reply {
        int status = -1;   // the HTTP status, or -1 when no answer came
        QByteArray body;
        QString failure;   // why no answer came; our own words, no address
        bool cancelled = false;
    };

    // One endpoint call. Never throws for a failed exchange: that is a Reply
    // with its status. Cancelling `cancel` aborts the call's reply.
    //
    // With `whileArriving`, a large 200 answer of a declared length is handed
    // to it as an ArrivingBody when its header comes, and its bytes go there
    // as they are read; the Reply then has no body. The body is completed
    // when the call answers, and stopped when it fails in any way, the
    // failure being the Reply's as without it.
    // `args` are read, never changed; a large one is written on a worker.
    [[nodiscard]] QCoro::Task<Reply> post(QString endpoint, QString method,
                                          std::shared_ptr<const platform::json::Json> args,
                                          std::optional<QString> authorization, CallOptions options = {},
                                          platform::async::CancelToken cancel = {},
                                          ArrivingAnswer whileArriving = {});
    [[nodiscard]] static QByteArray encodeCallBody(platform::json::Json args, const QString& method);

    struct StreamOpening {
        QString status;                          // what the server answered
        std::shared_ptr<StreamChannel> channel;  // set on "success" only
    };

    // Sends "open_method_stream" (opening the websocket first when needed)
    // and waits for the answer. Throws RpcException with status -1 when the
    // socket does not open, or the answer does not come, within 5 s, or the
    // socket goes meanwhile.
    [[nodiscard]] QCoro::Task<StreamOpening> openStream(QString endpoint, QString method,
                                                        platform::json::Json args,
                                                        std::optional<QString> authorization);
    // A "method_stream_message" on an open stream; false when the stream or
    // its socket is gone.
    bool sendStreamObject(const StreamChannel& channel, const platform::json::Json& envelope);
    // Closes the stream from this side: tells the server, ends the channel.
    void closeStream(StreamChannel& channel, const QString& reason);

    // Ends every stream with a lost event and lets the websocket go.
    void dropWebSocket(const QString& reason);
    [[nodiscard]] bool isWebSocketOpen() const { return socketState_ == SocketState::open; }
    [[nodiscard]] std::size_t openStreamCount() const { return channels_.size(); }
    // Endpoint calls sent and not yet answered, failed or cancelled: what a
    // clean shutdown waits for, since a call still out when the event loop
    // ends never finishes.
    [[nodiscard]] int callsInFlight() const { return *callsInFlight_; }

private:
    enum class SocketState { closed, connecting, open };
    struct SocketAttempt;
    struct CallDeadline;

    // One timer for the earliest deadline serves every call out, where a
    // timer per call would cost the event loop dearly with many calls out.
    void watchDeadline(std::shared_ptr<CallDeadline> deadline);
    void armDeadline();
    void expireCalls();

    QCoro::Task<> ensureWebSocket(QString endpoint, QString method);
    void startWebSocket();
    void webSocketConnected();
    void webSocketGone(const QString& reason);
    void receive(const QString& text);
    void keepAlive();
    void send(const char* type, platform::json::Json data);

    QUrl address_;
    QNetworkAccessManager network_;
    // Shared with each call in flight, which may end after the transport.
    std::shared_ptr<int> callsInFlight_ = std::make_shared<int>(0);
    // By due time; a call with a limit of its own may fall due before the
    // calls sent ahead of it.
    std::multimap<std::chrono::milliseconds, std::shared_ptr<CallDeadline>> deadlines_;
    platform::async::ScheduledCall deadlineCall_;
    QWebSocket* socket_ = nullptr;
    SocketState socketState_ = SocketState::closed;
    std::shared_ptr<SocketAttempt> attempt_;
    platform::async::ScheduledCall connectLimit_;
    platform::async::PeriodicTimer keepAlive_;
    std::chrono::milliseconds lastHeard_{0};
    std::map<QString, std::shared_ptr<StreamChannel>> channels_;
};

}  // namespace platform::rpc
