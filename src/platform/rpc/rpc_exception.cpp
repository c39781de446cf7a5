/*
 * Builds the client's own errors: forCall joins the status text, the call's name and an optional
 * reason into the message that toString later prints.
 */
#include "platform/rpc/rpc_exception.h"

namespace platform::rpc {

RpcException::RpcException(int statusCode, QString message)
    : Failure(std::move(message)), statusCode_(statusCode) {}

QString RpcException::toString() const {
    // The message goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("RpcException(%1): %2").arg(statusCode_).arg(message());
}

QString RpcException::statusText(int statusCode) {
    switch (statusCode) {
    case kNoAnswerStatus: return QStringLiteral("No answer");
    case 400: return QStringLiteral("Bad request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not found");
    case 500: return QStringLiteral("Internal server error");
    default: return QStringLiteral("Unexpected status %1").arg(statusCode);
    }
}

RpcException RpcException::forCall(int statusCode, const QString& endpoint, const QString& method,
                                   const QString& reason) {
    // One arg() call fills all three in a single pass: 404 gives "Not found from endpoint.method".
    QString message = QStringLiteral("%1 from %2.%3").arg(statusText(statusCode), endpoint, method);
    if (!reason.isEmpty()) message += QStringLiteral(": ") + reason;
    return RpcException(statusCode, std::move(message));
}

}  // namespace platform::rpc
