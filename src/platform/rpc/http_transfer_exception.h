#pragma once

#include "platform/core/failure.h"

#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform::rpc {

// How an object-store transfer (an upload or download through a signed
// address) failed.
enum class HttpTransferErrorKind {
    connectionError,
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badStatus,
    cancelled,
    unknown,
};

[[nodiscard]] QString httpTransferErrorKindName(HttpTransferErrorKind kind);

// The failure of one HTTP transfer. Its message names the address without
// its query (where signed addresses keep their signature) and never the
// system's error text, which quotes the full address.
class HttpTransferException : public platform::Failure {
public:
    HttpTransferException(HttpTransferErrorKind errorKind, std::optional<QString> message,
                          std::optional<int> statusCode = std::nullopt);

    [[nodiscard]] HttpTransferErrorKind errorKind() const { return errorKind_; }
    // Whether a message was given; message() is empty when none was.
    [[nodiscard]] bool hasMessage() const { return hasMessage_; }
    [[nodiscard]] const std::optional<int>& statusCode() const { return statusCode_; }

    [[nodiscard]] QString kind() const override { return QStringLiteral("HttpTransferException"); }
    // "HttpTransferException [<kind>]: <message>".
    [[nodiscard]] QString toString() const override;

    // The failure of a reply that finished with an error: a bad status when
    // the server sent one, else the kind of the network error. A reply that
    // its owner aborted counts as cancelled; an owner whose own time limit
    // ran out reports timedOut instead.
    [[nodiscard]] static HttpTransferException fromReply(const QNetworkReply& reply);
    [[nodiscard]] static HttpTransferException timedOut(const QUrl& url, bool whileSending);
    // The kind a network error belongs to, for a reply that got no status.
    [[nodiscard]] static HttpTransferErrorKind kindOf(QNetworkReply::NetworkError error);

private:
    HttpTransferErrorKind errorKind_;
    bool hasMessage_;
    std::optional<int> statusCode_;
};

}  // namespace platform::rpc
