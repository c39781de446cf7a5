// The text form of the protocol's error, which screens and logs print in
// place of its JSON: "ServerException(message: …, errorType: ErrorType.…,
// grantAccessErrorCode: GrantAccessErrorCode.… or null)".
#include "protocol/models/access_grants.h"
#include "protocol/models/errors_invites.h"

namespace protocol::models {

QString ServerException::toString() const {
    const auto code = grantAccessErrorCode();
    return QStringLiteral("ServerException(message: ") + message() + QStringLiteral(", errorType: ") +
           ::protocol::enumText(errorType()) + QStringLiteral(", grantAccessErrorCode: ") +
           (code ? ::protocol::enumText(*code) : QStringLiteral("null")) + QStringLiteral(")");
}

}  // namespace protocol::models
