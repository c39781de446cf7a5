#include "platform/rpc/http_transfer_exception.h"

#include "platform/rpc/network_error_text.h"
#include "platform/rpc/redacted_url.h"

namespace platform::rpc {

QString httpTransferErrorKindName(HttpTransferErrorKind kind) {
    switch (kind) {
    case HttpTransferErrorKind::connectionError: return QStringLiteral("connectionError");
    case HttpTransferErrorKind::connectionTimeout: return QStringLiteral("connectionTimeout");
    case HttpTransferErrorKind::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpTransferErrorKind::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpTransferErrorKind::badStatus: return QStringLiteral("badStatus");
    case HttpTransferErrorKind::cancelled: return QStringLiteral("cancelled");
    case HttpTransferErrorKind::unknown: return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

HttpTransferException::HttpTransferException(HttpTransferErrorKind errorKind, std::optional<QString> message,
                                             std::optional<int> statusCode)
    : Failure(message.value_or(QString())),
      errorKind_(errorKind),
      hasMessage_(message.has_value()),
      statusCode_(statusCode) {}

QString HttpTransferException::toString() const {
    return QStringLiteral("HttpTransferException [%1]: %2").arg(httpTransferErrorKindName(errorKind_), message());
}

HttpTransferErrorKind HttpTransferException::kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ContentReSendError:
        return HttpTransferErrorKind::connectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpTransferErrorKind::connectionTimeout;
    case QNetworkReply::OperationCanceledError:
        return HttpTransferErrorKind::cancelled;
    default:
        return HttpTransferErrorKind::unknown;
    }
}

HttpTransferException HttpTransferException::fromReply(const QNetworkReply& reply) {
    const QString where = redactedUrl(reply.url());
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const int code = status.toInt();
        return HttpTransferException(HttpTransferErrorKind::badStatus,
                                     QStringLiteral("status %1 from %2").arg(code).arg(where), code);
    }
    return HttpTransferException(kindOf(reply.error()),
                                 QStringLiteral("%1: %2").arg(networkErrorText(reply.error()), where));
}

HttpTransferException HttpTransferException::timedOut(const QUrl& url, bool whileSending) {
    return HttpTransferException(
        whileSending ? HttpTransferErrorKind::sendTimeout : HttpTransferErrorKind::receiveTimeout,
        QStringLiteral("%1 timed out: %2")
            .arg(whileSending ? QStringLiteral("sending") : QStringLiteral("receiving"), redactedUrl(url)));
}

}  // namespace platform::rpc
