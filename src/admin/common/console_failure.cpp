/*
 * Turns a caught exception into text for the operator and marks the admin status as out of date
 * when access was forbidden. The two text functions share the same helpers but try them in a
 * different order.
 */
#include "admin/common/console_failure.h"

#include "admin/shell/admin_status.h"
#include "app/errors/to_app_error.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"

#include <optional>

namespace admin {

namespace {

using app::errors::AppErrorCode;

// Writes the message only on a match, so the caller's string is otherwise unchanged. A null
// userMessage asks for the verdict alone.
bool isRefusalOrExpiry(const std::exception_ptr& error, QString* userMessage) {
    const auto mapped = app::errors::toAppError(error, std::nullopt);
    const bool matches = mapped->code() == AppErrorCode::forbidden || mapped->code() == AppErrorCode::unauthorized;
    if (matches && userMessage) *userMessage = mapped->userMessage();
    return matches;
}

// Rethrowing is how the type behind the pointer is found. The pointer must not be null, which both
// callers check first.
std::optional<QString> stateErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::StateError& stateError) {
        return stateError.message();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// A refusal or expired session wins over a state error's own message, and the general description
// comes last.
QString consoleErrorText(const std::exception_ptr& error) {
    if (!error) return {};
    QString mapped;
    if (isRefusalOrExpiry(error, &mapped)) return mapped;
    if (const auto message = stateErrorMessage(error)) return *message;
    return platform::describeException(error);
}

QString describeActionError(const std::exception_ptr& error, const QString& fallback) {
    if (!error) return fallback;
    // Here the state error's message comes first. A blank one falls through and can still end as
    // the fallback.
    if (const auto message = stateErrorMessage(error); message && !message->trimmed().isEmpty())
        return message->trimmed();
    QString text = consoleErrorText(error).trimmed();
    // Trimming turns "Exception:   " into "Exception:", which says as
    // little as the blanks did.
    static const QString kPrefix = QStringLiteral("Exception: ");
    if (text == kPrefix.trimmed()) return fallback;
    // "Exception: quota reached" becomes "quota reached".
    if (text.startsWith(kPrefix)) text = text.mid(kPrefix.size()).trimmed();
    return text.isEmpty() ? fallback : text;
}

void noteConsoleFailure(platform::state::Container& container, const std::exception_ptr& error) {
    if (!error) return;
    // Only forbidden counts here; unauthorized leaves the status as it is.
    if (app::errors::toAppError(error, std::nullopt)->code() == AppErrorCode::forbidden)
        container.invalidate(adminStatusProvider);
}

}  // namespace admin
