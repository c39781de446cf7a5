#pragma once

#include "platform/json/json.h"

#include <QString>

#include <string>
#include <string_view>

// JSON strings are UTF-8 std::strings; records and views hold QString. These
// convert at that boundary.
namespace platform::json {

// QString::fromUtf8 drops a byte order mark that starts its input; inside a
// JSON string it is a character of the text (U+FEFF), kept like any other,
// so that a text that starts with it reads back as it was written.
[[nodiscard]] inline QString toQString(std::string_view text) {
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (text.starts_with("\xEF\xBB\xBF")) result.prepend(QChar(0xFEFF));
    return result;
}

[[nodiscard]] inline QString toQString(const std::string& text) {
    return toQString(std::string_view(text));
}

[[nodiscard]] inline QString toQString(const char* text) { return toQString(std::string_view(text)); }

[[nodiscard]] inline std::string toStdString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace platform::json

// Lets `Json value = someQString;` write the text as UTF-8. Reading a QString
// back goes through the checked helpers of json_access.h, so there is
// deliberately no from_json.
template <>
struct nlohmann::adl_serializer<QString> {
    static void to_json(platform::json::Json& json, const QString& text) {
        json = platform::json::toStdString(text);
    }
};
