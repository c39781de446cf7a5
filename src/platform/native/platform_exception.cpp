/*
 * Keeps a native failure's code, message and details, and renders them as one line of text.
 */
#include "platform/native/platform_exception.h"

#include "platform/json/json_text.h"

namespace platform::native {

// Failure receives an empty string for an absent message, so hasMessage_ alone lets toString()
// tell "null" from an empty message.
PlatformException::PlatformException(QString code, std::optional<QString> message,
                                     std::optional<platform::json::Json> details)
    : Failure(message.value_or(QString())),
      code_(std::move(code)),
      hasMessage_(message.has_value()),
      details_(std::move(details)) {}

QString PlatformException::toString() const {
    const QString shownMessage = hasMessage_ ? message() : QStringLiteral("null");
    const QString shownDetails =
        details_ ? platform::json::toQString(platform::json::encode(*details_)) : QStringLiteral("null");
    return QStringLiteral("PlatformException(%1, %2, %3)").arg(code_, shownMessage, shownDetails);
}

}  // namespace platform::native
