/*
 * Finds the text to show for a failure by rethrowing it to learn its type, then falling back step
 * by step to the caller's text.
 */
#include "admin/help_topics/help_topic_error_text.h"

#include "platform/core/failure.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"

namespace admin {

namespace {

// Empty means no usable message: another record type, a blank message or an unknown exception. The
// catch-all keeps the rethrown failure from escaping.
QString serverMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const protocol::ErrorRecordFailure& failure) {
        if (const auto record = failure.recordAs<protocol::models::ServerException>()) return record->message().trimmed();
    } catch (const platform::StateError& stateError) {
        return stateError.message().trimmed();
    } catch (...) {
    }
    return {};
}

}  // namespace

QString errorTextOf(const std::exception_ptr& error, const QString& fallback) {
    if (!error) return fallback;
    if (const QString message = serverMessage(error); !message.isEmpty()) return message;
    QString text = platform::describeException(error).trimmed();
    static const QString kPrefix = QStringLiteral("Exception: ");
    // Trimming cuts "Exception: " down to "Exception:", which the prefix test below, with its
    // space, would miss.
    if (text == kPrefix.trimmed()) return fallback;
    if (text.startsWith(kPrefix)) text = text.mid(kPrefix.size()).trimmed();
    return text.isEmpty() ? fallback : text;
}

}  // namespace admin
