/*
 * Stores the parts of an AppError and formats them as text.
 */
#include "app/errors/app_error.h"

namespace app::errors {

AppError::AppError(AppErrorCode code, QString detail, QString userMessage, std::exception_ptr cause,
                   std::optional<platform::StackTrace> stackTrace)
    : Failure(std::move(detail)),
      code_(code),
      userMessage_(std::move(userMessage)),
      cause_(std::move(cause)),
      stackTrace_(std::move(stackTrace)) {}

QString AppError::toString() const {
    // The three values go in together, so a "%1" inside the detail stays as typed. Example:
    // "ServerAppError[notFound]: no row".
    return QStringLiteral("%1[%2]: %3").arg(kind(), appErrorCodeName(code_), detail());
}

}  // namespace app::errors
