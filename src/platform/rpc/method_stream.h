#pragma once

#include "platform/rpc/stream_session.h"
#include "protocol/protocol_errors.h"
#include "protocol/serialization_manager.h"
#include "protocol/wire_type.h"

#include <memory>
#include <optional>
#include <utility>

namespace platform::rpc {

// A method stream whose objects are of type T (AnyValue for any): a handle
// over its StreamSession. Dropping the handle closes the stream.
//
//     auto events = client.methodStream<PaymentNotification>("payment", "subscribePaymentNotification");
//     while (auto event = co_await events.next()) handle(*event);
template <class T>
class MethodStream {
public:
    using Value = typename protocol::WireType<T>::Value;

    explicit MethodStream(std::shared_ptr<StreamSession> session) : session_(std::move(session)) {}
    MethodStream(MethodStream&&) noexcept = default;
    MethodStream& operator=(MethodStream&& other) noexcept {
        if (this != &other) {
            if (session_) session_->close();
            session_ = std::move(other.session_);
        }
        return *this;
    }
    ~MethodStream() {
        if (session_) session_->close();
    }

    // The next object, none once the stream has ended. An object that is
    // not a T is a TypeError, and ends the stream.
    [[nodiscard]] QCoro::Task<std::optional<Value>> next() { return nextOf(session_); }
    // Ends when the server has accepted the open; throws its refusal.
    [[nodiscard]] QCoro::Task<> opened() { return StreamSession::opened(session_); }
    // Sends a value in its class-name envelope.
    [[nodiscard]] QCoro::Task<> send(protocol::AnyValue value) { return StreamSession::send(session_, std::move(value)); }
    void close() {
        if (session_) session_->close();
    }

    [[nodiscard]] const std::shared_ptr<StreamSession>& session() const { return session_; }

private:
    static QCoro::Task<std::optional<Value>> nextOf(std::shared_ptr<StreamSession> session) {
        auto value = co_await StreamSession::next(session);
        if (!value) co_return std::nullopt;
        if constexpr (!std::is_same_v<T, protocol::AnyValue>) {
            if (!protocol::isValueOf(*value, protocol::WireType<T>::descriptor())) {
                session->close();
                throw protocol::TypeError(QStringLiteral("The stream %1.%2 sent a %3 where a %4 was expected")
                                              .arg(session->endpoint(), session->method(),
                                                   QString::fromStdString(value->typeName()),
                                                   protocol::WireType<T>::descriptor().nameText()));
            }
        }
        co_return protocol::WireType<T>::fromAny(std::move(*value));
    }

    std::shared_ptr<StreamSession> session_;
};

}  // namespace platform::rpc
