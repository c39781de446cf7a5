#pragma once

#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/json/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>
#include <optional>

namespace platform::rpc {

// One thing that happened on a method stream, as the transport received it.
struct StreamEvent {
    enum class Type {
        object,     // "method_stream_message": `envelope` is its "o"
        exception,  // "method_stream_exception": `envelope` is its "ex"; ends the stream
        closed,     // "close_method_stream" from either side; ends the stream
        lost,       // the websocket went away; ends the stream
    };
    Type type = Type::closed;
    platform::json::Json envelope;
    QString reason;

    [[nodiscard]] bool ends() const { return type != Type::object; }
};

// The transport's half of one stream, shared with whoever reads it: the
// answer to its open and then its events in arrival order. Once an ending
// event is in, nothing more is taken. Waiters hold the channel by a
// shared_ptr, so the channel outlives every wait.
class StreamChannel {
public:
    explicit StreamChannel(QString connectionId) : connectionId_(std::move(connectionId)) {}
    StreamChannel(const StreamChannel&) = delete;
    StreamChannel& operator=(const StreamChannel&) = delete;

    [[nodiscard]] const QString& connectionId() const { return connectionId_; }

    // The server's "status" for the open; a lost socket answers none.
    void answerOpen(std::optional<QString> status);
    [[nodiscard]] bool openAnswered() const { return openAnswered_; }
    [[nodiscard]] const std::optional<QString>& openStatus() const { return openStatus_; }
    // True once the open is answered; false when `limit` ran out first.
    [[nodiscard]] static QCoro::Task<bool> waitForOpenAnswer(std::shared_ptr<StreamChannel> channel,
                                                             platform::async::milliseconds limit);

    void deliver(StreamEvent event);
    [[nodiscard]] bool hasEnded() const { return ended_; }
    // The next event, waiting for one to come. One reader at a time.
    [[nodiscard]] static QCoro::Task<StreamEvent> next(std::shared_ptr<StreamChannel> channel);

private:
    QString connectionId_;
    bool openAnswered_ = false;
    std::optional<QString> openStatus_;
    std::shared_ptr<platform::async::Completion> openWake_;
    std::deque<StreamEvent> events_;
    bool ended_ = false;
    std::shared_ptr<platform::async::Completion> eventWake_;
};

}  // namespace platform::rpc
