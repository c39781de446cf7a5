#include "platform/rpc/network_error_text.h"

namespace platform::rpc {

QString networkErrorText(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("connection closed before an answer");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("host not found");
    case QNetworkReply::TimeoutError: return QStringLiteral("connection timed out");
    case QNetworkReply::OperationCanceledError: return QStringLiteral("cancelled");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("TLS handshake failed");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("network unavailable");
    // Qt would have sent the request a second time on a new connection; the
    // transports refuse that, since the server may have acted on the first.
    case QNetworkReply::ContentReSendError: return QStringLiteral("connection lost while the request was out");
    default: return QStringLiteral("network error %1").arg(static_cast<int>(error));
    }
}

}  // namespace platform::rpc
