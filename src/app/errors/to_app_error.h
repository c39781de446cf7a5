#pragma once

#include "app/errors/app_error.h"

#include <exception>
#include <memory>
#include <optional>

namespace app::errors {

// Maps any caught error to an AppError; never fails. The first rule that
// matches decides:
//   1. an AppError: that very object, unchanged;
//   2-4. the SMS module's login, password-reset and phone-binding
//      exceptions: their tables, by reason;
//   5. the RPC client's own error, by status (-1 is network);
//   6. a ServerException from the server (in an ErrorRecordFailure or
//      thrown as it is): api, its message shown as it is, even empty;
//   7. a platform exception: a secure-storage failure, or its message;
//   8. an HTTP transfer failure: network for connection and time-out
//      kinds, api for the rest;
//   9. anything else: unknown, with the error's text form as detail.
// Except in rule 1, `cause` is the given error and `stackTrace` the given
// trace.
[[nodiscard]] std::shared_ptr<const AppError> toAppError(const std::exception_ptr& error,
                                                        std::optional<platform::StackTrace> stackTrace);
// The same, with the trace the error captured when it was thrown (none for
// an error that is not a platform::Failure).
[[nodiscard]] std::shared_ptr<const AppError> toAppError(const std::exception_ptr& error);

}  // namespace app::errors
