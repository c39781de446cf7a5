#pragma once

#include "platform/core/failure.h"

#include <QString>

namespace platform::rpc {

// The status of a call that got no answer: no connection, a connection lost
// before the answer, or no answer within the call's time limit.
inline constexpr int kNoAnswerStatus = -1;

// The client's own error for a failed call or stream: the HTTP status (or
// kNoAnswerStatus) and a message that names the endpoint and the method.
// The message never holds headers, arguments, bodies or addresses with
// their query, because it is what the error log line shows.
class RpcException : public platform::Failure {
public:
    RpcException(int statusCode, QString message);

    [[nodiscard]] int statusCode() const { return statusCode_; }
    [[nodiscard]] QString kind() const override { return QStringLiteral("RpcException"); }
    // "RpcException(<status>): <message>".
    [[nodiscard]] QString toString() const override;

    // The client's text for a status: "Bad request", "Unauthorized",
    // "Forbidden", "Not found", "Internal server error", else "Unexpected
    // status <n>"; "No answer" for kNoAnswerStatus.
    [[nodiscard]] static QString statusText(int statusCode);

    // The error of a call that ended with `statusCode`, naming the call.
    [[nodiscard]] static RpcException forCall(int statusCode, const QString& endpoint, const QString& method,
                                              const QString& reason = {});

private:
    int statusCode_;
};

}  // namespace platform::rpc
