/*
 * Maps each error code to the fixed text that log lines and AppError::toString show, spelled out
 * by hand, so renaming an enumerator does not change the text by itself.
 */
#include "app/errors/app_error_code.h"

namespace app::errors {

QString appErrorCodeName(AppErrorCode code) {
    // There is no default label, so compilers that check enum switches can warn when a new code
    // has no case.
    switch (code) {
    case AppErrorCode::network: return QStringLiteral("network");
    case AppErrorCode::api: return QStringLiteral("api");
    case AppErrorCode::badRequest: return QStringLiteral("badRequest");
    case AppErrorCode::unauthorized: return QStringLiteral("unauthorized");
    case AppErrorCode::forbidden: return QStringLiteral("forbidden");
    case AppErrorCode::notFound: return QStringLiteral("notFound");
    case AppErrorCode::invalidVerificationCode: return QStringLiteral("invalidVerificationCode");
    case AppErrorCode::tooManyAttempts: return QStringLiteral("tooManyAttempts");
    case AppErrorCode::validation: return QStringLiteral("validation");
    case AppErrorCode::passwordRequired: return QStringLiteral("passwordRequired");
    case AppErrorCode::phoneAlreadyBound: return QStringLiteral("phoneAlreadyBound");
    case AppErrorCode::invalidCredentials: return QStringLiteral("invalidCredentials");
    case AppErrorCode::insufficientBalance: return QStringLiteral("insufficientBalance");
    case AppErrorCode::media: return QStringLiteral("media");
    case AppErrorCode::unknown: return QStringLiteral("unknown");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return QStringLiteral("unknown");
}

}  // namespace app::errors
