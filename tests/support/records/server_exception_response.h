#pragma once

#include "protocol/models/access_grants.h"
#include "protocol/models/errors_invites.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <optional>

// A failed call as the server answers it: the status, with the body written
// by ServerException's own writer inside the class-name envelope, so that
// server-client tests decode the real record.
//
//     server.on("user", "save", serverExceptionResponse(400, QStringLiteral("用户名不能为空"),
//                                                       ErrorType::InvalidOperationError));
namespace testing_support {

[[nodiscard]] inline Response serverExceptionResponse(int status, const protocol::models::ServerException& error) {
    return Response::error(status, QStringLiteral("ServerException"), error.toJson());
}

[[nodiscard]] inline Response serverExceptionResponse(
    int status, const QString& message, protocol::models::ErrorType type,
    std::optional<protocol::models::GrantAccessErrorCode> code = std::nullopt) {
    const auto error = protocol::models::ServerException::create(
        {.message = message, .errorType = type, .grantAccessErrorCode = code});
    return serverExceptionResponse(status, *error);
}

}  // namespace testing_support
