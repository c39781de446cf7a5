/*
 * Reads stored field texts and embed values into JSON op lists or objects, giving nullopt where
 * the shape does not fit. The text readers decode first and check the shape afterwards.
 * storedDeltaOpList and deltaOpsOfJson both unwrap the {"ops"} form through splitDeltaPayload, but
 * only the former also demands that every element is an insert op. The functions share no state
 * and can be called in any order.
 */
#include "content/format/delta_readers.h"

namespace content::format {

bool isInsertOpList(const Json& value) {
    if (!value.is_array()) return false;
    for (const auto& item : value)
        if (!item.is_object() || !item.contains("insert")) return false;
    return true;
}

std::optional<Json> parseDeltaOpList(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    auto value = tryDecodeStoredJson(text);
    if (!value || !isInsertOpList(*value)) return std::nullopt;
    return value;
}

bool isDeltaJsonText(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    const auto value = tryDecodeStoredJson(text);
    return value && isInsertOpList(*value);
}

std::optional<Json> tryDecodeJsonList(const QString& text) {
    auto value = tryDecodeStoredJson(text);
    if (!value || !value->is_array()) return std::nullopt;
    return value;
}

std::optional<Json> storedDeltaOpList(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    auto value = tryDecodeStoredJson(text);
    if (!value) return std::nullopt;
    auto payload = splitDeltaPayload(std::move(*value));
    if (!payload || !isInsertOpList(payload->ops)) return std::nullopt;
    // Moved explicitly: a member of a local is not moved on return by itself, so the whole list
    // would be copied.
    return std::move(payload->ops);
}

std::optional<DeltaPayload> splitDeltaPayload(const Json& value) {
    if (value.is_array()) return DeltaPayload{value, false};
    if (const Json* ops = member(value, "ops"); ops && ops->is_array()) return DeltaPayload{*ops, true};
    return std::nullopt;
}

std::optional<DeltaPayload> splitDeltaPayload(Json&& value) {
    if (value.is_array()) return DeltaPayload{std::move(value), false};
    if (value.is_object()) {
        // Found through a non-const iterator, because a move from a const list would silently copy
        // it. The caller's value is left without its list afterwards.
        if (const auto ops = value.find("ops"); ops != value.end() && ops->is_array())
            return DeltaPayload{std::move(*ops), true};
    }
    return std::nullopt;
}

std::optional<Json> deltaOpsOfJson(const QString& text) {
    auto value = tryDecodeStoredJson(text);
    if (!value) return std::nullopt;
    auto payload = splitDeltaPayload(std::move(*value));
    if (!payload) return std::nullopt;
    return std::move(payload->ops);
}

// Decodes one level only: a text whose JSON is again a text gives nullopt, even if that inner text
// holds an object.
std::optional<Json> decodeJsonMapLoose(const Json& value) {
    if (value.is_object()) return value;
    const auto text = textOf(value);
    if (!text) return std::nullopt;
    auto decoded = tryDecodeStoredJson(*text);
    if (!decoded || !decoded->is_object()) return std::nullopt;
    return decoded;
}

Json decodeJsonObjectOrEmpty(const Json& value) {
    auto map = decodeJsonMapLoose(value);
    return map ? std::move(*map) : Json::object();
}

std::optional<Json> customPayloadOf(const Json& embedValue, CustomForm forms) {
    const Json* custom = member(embedValue, "custom");
    if (!custom) return std::nullopt;
    if (custom->is_object()) {
        // Under CustomForm::text an object is refused outright; it is not turned into text and
        // tried again.
        if (forms == CustomForm::textOrObject) return *custom;
        return std::nullopt;
    }
    const auto text = textOf(*custom);
    if (!text || text->isEmpty()) return std::nullopt;
    auto decoded = tryDecodeStoredJson(*text);
    if (!decoded || !decoded->is_object()) return std::nullopt;
    return decoded;
}

}  // namespace content::format
