/*
 * Bridges wire text and JSON values with optionals: a failed parse gives an empty optional, and an
 * empty optional text gives JSON null.
 */
#include "support/server/wire_json.h"

namespace testing_support {

std::optional<platform::json::Json> parseWireJson(const QByteArray& text) {
    try {
        return platform::json::parse(text);
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

platform::json::Json textOrNull(const std::optional<QString>& text) {
    return text ? platform::json::Json(text->toStdString()) : platform::json::Json(nullptr);
}

}  // namespace testing_support
