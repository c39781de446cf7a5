#pragma once

#include "platform/async/completion.h"
#include "protocol/any_value.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace platform::rpc {

class RpcTransport;
class StreamChannel;

// One method stream as its reader sees it: it opens in the background, and
// then gives the decoded objects in arrival order. An exception message
// ends it with its error record; a close from either side ends it; a lost
// socket ends it with RpcException status -1. After the end, next() gives
// none.
class StreamSession {
public:
    StreamSession(QString endpoint, QString method);
    ~StreamSession();
    StreamSession(const StreamSession&) = delete;
    StreamSession& operator=(const StreamSession&) = delete;

    [[nodiscard]] const QString& endpoint() const { return endpoint_; }
    [[nodiscard]] const QString& method() const { return method_; }
    // The stream's "connectionId" once open; empty before, and when the
    // open failed.
    [[nodiscard]] QString connectionId() const;

    // The next decoded object; none once the stream has ended. Throws the
    // open's failure, the stream's error record, a decoding failure (which
    // also closes the stream) or RpcException -1 for a lost socket, once.
    [[nodiscard]] static QCoro::Task<std::optional<protocol::AnyValue>> next(std::shared_ptr<StreamSession> session);
    // Ends when the open has been answered; throws the open's failure.
    [[nodiscard]] static QCoro::Task<> opened(std::shared_ptr<StreamSession> session);
    // Sends an object in its class-name envelope. A value that has no class
    // name is an ArgumentError naming its type, and nothing is sent.
    [[nodiscard]] static QCoro::Task<> send(std::shared_ptr<StreamSession> session, protocol::AnyValue value);
    // Closes the stream from this side (also once it is still opening).
    void close();

    // The client's side of the open.
    void openSucceeded(std::shared_ptr<StreamChannel> channel, RpcTransport* transport);
    void openFailed(std::exception_ptr error);

private:
    void end(std::exception_ptr error);

    QString endpoint_;
    QString method_;
    platform::async::Completion openDone_;
    std::exception_ptr openError_;
    std::shared_ptr<StreamChannel> channel_;
    QPointer<RpcTransport> transport_;
    bool closeRequested_ = false;
    bool ended_ = false;
};

}  // namespace platform::rpc
