/*
 * Lenient decoding of JSON objects, and the test for whether a stored rich text has anything to
 * show. isDeltaJsonBlank works on its own decoding and accepts a bare op list as well as an "ops"
 * list.
 */
#include "content/format/json_payloads.h"

#include "content/format/stored_json.h"

namespace content::format {

using platform::json::Json;

std::optional<Json> jsonObjectOfText(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    auto decoded = tryDecodeStoredJson(QString::fromStdString(value.get<std::string>()));
    if (!decoded || !decoded->is_object()) return std::nullopt;
    return decoded;
}

std::optional<Json> jsonObjectOf(const Json& value) {
    if (value.is_object()) return value;
    return jsonObjectOfText(value);
}

bool isDeltaJsonBlank(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("[]")) return true;
    const auto decoded = tryDecodeStoredJson(trimmed);
    if (!decoded) return false;
    // Points into decoded, which therefore has to outlive the loop below.
    const Json* ops = nullptr;
    if (decoded->is_array()) ops = &*decoded;
    else if (decoded->is_object())
        if (const auto it = decoded->find("ops"); it != decoded->end() && it->is_array()) ops = &*it;
    // JSON without an op list, such as 5 or {}, counts as blank, unlike text that fails to decode.
    if (!ops) return true;
    for (const auto& op : *ops) {
        if (!op.is_object()) continue;
        const auto insert = op.find("insert");
        if (insert == op.end()) continue;
        // An embed of whatever kind counts as content, so [{"insert":"\n"},{"insert":{}}] is not
        // blank, while [{"insert":" \n"}] is.
        if (insert->is_object()) return false;
        if (insert->is_string()) {
            QString inserted = QString::fromStdString(insert->get<std::string>());
            inserted.remove(QLatin1Char('\n'));
            if (!inserted.trimmed().isEmpty()) return false;
        }
    }
    return true;
}

}  // namespace content::format
