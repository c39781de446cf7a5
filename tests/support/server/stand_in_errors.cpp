#include "support/server/stand_in_errors.h"

#include "platform/rpc/stream_open_status.h"
#include "protocol/models/errors_invites.h"
#include "support/server/record_responses.h"

namespace testing_support {

namespace {

// Takes the HTTP status and the error type separately, so each caller has to pair them: 404 with
// NotFoundError, 400 with InvalidOperationError.
Response serverException(int status, protocol::models::ErrorType kind, QString message) {
    return errorReply(status, protocol::models::ServerException::create({.message = std::move(message), .errorType = kind}));
}

QString callName(const RecordedRequest& request) { return request.endpoint + u'.' + request.method; }

}  // namespace

Response methodNotFound(const RecordedRequest& request) {
    return serverException(404, protocol::models::ErrorType::NotFoundError,
                           QStringLiteral("Method not found: ") + callName(request));
}

Response invalidArguments(const RecordedRequest& request, const platform::Failure& failure) {
    return serverException(400, protocol::models::ErrorType::InvalidOperationError,
                           QStringLiteral("Invalid arguments of ") + callName(request) + QStringLiteral(": ") +
                               failure.toString());
}

// The text comes from the shared rpc constants.
QString methodNotFoundStatus() { return QString::fromLatin1(platform::rpc::kStreamOpenNotFound); }

QString invalidArgumentsStatus() { return QString::fromLatin1(platform::rpc::kStreamOpenFailed); }

}  // namespace testing_support
