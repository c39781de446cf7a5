#pragma once

#include "app/errors/app_error_code.h"
#include "platform/core/failure.h"

#include <QString>

#include <exception>
#include <optional>

namespace app::errors {

// The one error type that reaches users: a code for callers that branch on
// it, a technical detail for the log (never shown), the finished Chinese
// message for the user, the error that was caught, and where that error
// was raised. Immutable; thrown and caught like any failure. kind() names
// the kind ("ServerAppError", ...), as the log line does.
class AppError : public platform::Failure {
public:
    [[nodiscard]] AppErrorCode code() const { return code_; }
    [[nodiscard]] const QString& detail() const { return message(); }
    [[nodiscard]] const QString& userMessage() const { return userMessage_; }
    [[nodiscard]] const std::exception_ptr& cause() const { return cause_; }
    // The stack trace of the caught error, not of this AppError: the one
    // given to toAppError or to the constructor.
    [[nodiscard]] const std::optional<platform::StackTrace>& stackTrace() const { return stackTrace_; }

    // "<kind>[<code>]: <detail>".
    [[nodiscard]] QString toString() const override;

protected:
    AppError(AppErrorCode code, QString detail, QString userMessage, std::exception_ptr cause,
             std::optional<platform::StackTrace> stackTrace);

private:
    AppErrorCode code_;
    QString userMessage_;
    std::exception_ptr cause_;
    std::optional<platform::StackTrace> stackTrace_;
};

// The kinds. Each takes the five fields; the code is the maker's.
#define LORVAN_APP_ERROR_KIND(Name)                                                                  \
    class Name : public AppError {                                                                   \
    public:                                                                                          \
        Name(AppErrorCode code, QString detail, QString userMessage, std::exception_ptr cause = {},  \
             std::optional<platform::StackTrace> stackTrace = std::nullopt)                          \
            : AppError(code, std::move(detail), std::move(userMessage), std::move(cause),            \
                       std::move(stackTrace)) {}                                                     \
        [[nodiscard]] QString kind() const override { return QStringLiteral(#Name); }                \
    };

// api, badRequest, unauthorized, forbidden, notFound.
LORVAN_APP_ERROR_KIND(ServerAppError)
// network.
LORVAN_APP_ERROR_KIND(NetworkAppError)
// unknown.
LORVAN_APP_ERROR_KIND(UnknownAppError)
// tooManyAttempts.
LORVAN_APP_ERROR_KIND(RateLimitedAppError)
// The code its maker gives.
LORVAN_APP_ERROR_KIND(CodedAppError)

#undef LORVAN_APP_ERROR_KIND

// insufficientBalance, with the points needed (0 when not known). A base
// kind: synchronisation and media upload each derive a kind of their own,
// which callers tell apart by type.
class InsufficientBalanceAppError : public AppError {
public:
    [[nodiscard]] int requiredPoints() const { return requiredPoints_; }
    [[nodiscard]] QString kind() const override { return QStringLiteral("InsufficientBalanceAppError"); }

protected:
    InsufficientBalanceAppError(AppErrorCode code, QString detail, QString userMessage, std::exception_ptr cause,
                                std::optional<platform::StackTrace> stackTrace, int requiredPoints)
        : AppError(code, std::move(detail), std::move(userMessage), std::move(cause), std::move(stackTrace)),
          requiredPoints_(requiredPoints) {}

private:
    int requiredPoints_;
};

// media. A base kind: media upload derives its own.
class MediaAppError : public AppError {
public:
    [[nodiscard]] QString kind() const override { return QStringLiteral("MediaAppError"); }

protected:
    using AppError::AppError;
};

}  // namespace app::errors
