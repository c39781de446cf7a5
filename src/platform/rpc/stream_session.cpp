/*
 * Turns the raw events of a stream channel into decoded values or exceptions, and values to send
 * into envelopes. Reads and sends both wait on one completion, which the success or failure of the
 * open completes. Once a read has met the end or a failure, a flag makes later reads give nothing.
 */
#include "platform/rpc/stream_session.h"

#include "platform/core/failure.h"
#include "platform/rpc/rpc_exception.h"
#include "platform/rpc/rpc_transport.h"
#include "platform/rpc/stream_channel.h"
#include "protocol/error_record_failure.h"
#include "protocol/protocol.h"
#include "protocol/protocol_errors.h"

#include <QtDebug>

namespace platform::rpc {

namespace {

const QString kClosedByClient = QStringLiteral("closed by the client");

}  // namespace

StreamSession::StreamSession(QString endpoint, QString method)
    : endpoint_(std::move(endpoint)), method_(std::move(method)) {}

StreamSession::~StreamSession() { close(); }

QString StreamSession::connectionId() const { return channel_ ? channel_->connectionId() : QString(); }

void StreamSession::openSucceeded(std::shared_ptr<StreamChannel> channel, RpcTransport* transport) {
    // The channel and transport are set before the completion, because whoever it wakes uses them
    // without checking for the channel.
    channel_ = std::move(channel);
    transport_ = transport;
    openDone_.complete();
    // A close requested while the stream was opening found no channel to close, so it is carried
    // out now.
    if (closeRequested_) close();
}

void StreamSession::openFailed(std::exception_ptr error) {
    openError_ = std::move(error);
    openDone_.complete();
}

void StreamSession::close() {
    closeRequested_ = true;
    // Before the open succeeds, or after it failed, there is no channel and only the request is
    // recorded. The guarded transport pointer turns null when the transport is destroyed, so a
    // session may outlive it.
    if (channel_ && transport_) transport_->closeStream(*channel_, kClosedByClient);
}

void StreamSession::end(std::exception_ptr error) {
    // Set before the rethrow, so the error reaches one read and the next gives none.
    ended_ = true;
    if (channel_ && transport_) transport_->closeStream(*channel_, QStringLiteral("the client could not read a message"));
    if (error) std::rethrow_exception(error);
}

QCoro::Task<> StreamSession::opened(std::shared_ptr<StreamSession> session) {
    co_await session->openDone_.wait();
    if (session->openError_) std::rethrow_exception(session->openError_);
}

QCoro::Task<std::optional<protocol::AnyValue>> StreamSession::next(std::shared_ptr<StreamSession> session) {
    co_await session->openDone_.wait();
    // Tested before the open's error: the first read after a failed open throws it, the second
    // returns none. opened() throws it every time.
    if (session->ended_) co_return std::nullopt;
    if (session->openError_) {
        session->ended_ = true;
        std::rethrow_exception(session->openError_);
    }
    const StreamEvent event = co_await StreamChannel::next(session->channel_);
    // The session may have ended while this read was suspended; its event is then dropped.
    if (session->ended_) co_return std::nullopt;
    const auto& protocol = protocol::Protocol::instance();
    switch (event.type) {
    case StreamEvent::Type::object:
        try {
            co_return protocol.deserializeByClassName(event.envelope);
        } catch (...) {
            qDebug().noquote() << QStringLiteral("[rpc] %1.%2: stream message not understood, stream closed")
                                      .arg(session->endpoint_, session->method_);
            // Rethrows the decoding error, so the break below is not reached from here.
            session->end(std::current_exception());
        }
        break;
    case StreamEvent::Type::exception: {
        // Set before decoding, so whichever throw follows, the next read returns none.
        session->ended_ = true;
        protocol::AnyValue error;
        try {
            error = protocol.deserializeByClassName(event.envelope);
        } catch (...) {
            session->end(std::current_exception());
        }
        if (!protocol.isErrorRecord(error))
            throw protocol::FormatError(QStringLiteral("The exception of a method stream is not an error record"));
        throw protocol::ErrorRecordFailure(*error.record());
    }
    case StreamEvent::Type::closed:
        session->ended_ = true;
        co_return std::nullopt;
    case StreamEvent::Type::lost:
        session->ended_ = true;
        throw RpcException::forCall(kNoAnswerStatus, session->endpoint_, session->method_, event.reason);
    }
    co_return std::nullopt;
}

QCoro::Task<> StreamSession::send(std::shared_ptr<StreamSession> session, protocol::AnyValue value) {
    const auto& protocol = protocol::Protocol::instance();
    // The envelope is built before waiting for the open, so a value without a class name fails
    // even if the stream never opens.
    const std::optional<QString> className = protocol.getClassNameForObject(value);
    if (!className)
        throw platform::ArgumentError(QStringLiteral("A stream object of type %1 has no class name")
                                          .arg(QString::fromStdString(value.typeName())));
    platform::json::Json envelope = platform::json::Json::object();
    envelope["className"] = className->toStdString();
    envelope["data"] = value.toJson();
    // Throws if the open failed, so past this point the channel is set.
    co_await opened(session);
    // The ended flag only reflects what has been read; a stream that went away unread is caught by
    // sendStreamObject returning false.
    if (session->ended_ || !session->transport_ || !session->transport_->sendStreamObject(*session->channel_, envelope))
        throw StateError(QStringLiteral("The stream %1.%2 has ended").arg(session->endpoint_, session->method_));
}

}  // namespace platform::rpc
