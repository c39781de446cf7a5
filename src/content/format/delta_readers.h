#pragma once

#include "content/format/stored_json.h"

#include <QString>

#include <optional>

// The readers of stored rich-text fields. A stored field is a JSON list of
// insert ops, an object {"ops": list}, or plain text. None of these throws.
namespace content::format {

// Every element is an object with an "insert" key (an empty list passes).
[[nodiscard]] bool isInsertOpList(const Json& value);

// The list, when the text is JSON of a list of insert ops; nullopt otherwise
// (also for the empty text and for the {"ops"} form).
[[nodiscard]] std::optional<Json> parseDeltaOpList(const QString& text);

// The trimmed text is JSON of a list of insert ops (an empty list passes).
[[nodiscard]] bool isDeltaJsonText(const QString& text);

// The decoded value, when the text is JSON of a list.
[[nodiscard]] std::optional<Json> tryDecodeJsonList(const QString& text);

// The op list of either stored form, {"ops": list} unwrapped, when it passes
// the insert-op rule. What the readers that must not mistake an {"ops"} field
// for plain text go through.
[[nodiscard]] std::optional<Json> storedDeltaOpList(const QString& text);

struct DeltaPayload {
    Json ops;
    bool wasOpsObject = false;
};
// A list gives (the list, false); an object whose "ops" is a list gives
// (that list, true); anything else nullopt.
[[nodiscard]] std::optional<DeltaPayload> splitDeltaPayload(const Json& value);
// The same, taking the list out of a value that is not needed after.
[[nodiscard]] std::optional<DeltaPayload> splitDeltaPayload(Json&& value);
// splitDeltaPayload of the decoded text, ops only.
[[nodiscard]] std::optional<Json> deltaOpsOfJson(const QString& text);

// An object as it is, or a text that decodes to an object.
[[nodiscard]] std::optional<Json> decodeJsonMapLoose(const Json& value);
// The same, with an empty object in place of nothing.
[[nodiscard]] Json decodeJsonObjectOrEmpty(const Json& value);

// Which forms of an embed's "custom" value count.
enum class CustomForm {
    text,          // only a non-empty JSON text of an object
    textOrObject,  // that, or an object in place of the text
};
// The custom payload map of an embed value {"custom": ...}: the one decoder
// of custom payloads that every reader of "custom" goes through.
[[nodiscard]] std::optional<Json> customPayloadOf(const Json& embedValue,
                                                  CustomForm forms = CustomForm::textOrObject);

}  // namespace content::format
