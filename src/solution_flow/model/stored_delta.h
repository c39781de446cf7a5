#pragma once

#include "solution_flow/model/flow_records.h"

#include "platform/richtext/delta.h"

#include <QString>

#include <optional>

// Stored rich texts of a flow (Delta JSON: a bare op list, or an object whose
// "ops" is one; null; or legacy plain text) as the flow operations read and
// write them. Every reader goes through the stored-format decoder (depth and
// key caps) and none throws; every writer uses the canonical encoder and
// keeps the form it read.
namespace solution_flow::model {

struct StoredDeltaOps {
    Json ops;  // a list
    bool bareList = true;
};

// A JSON list gives (list, bare); an object whose "ops" is a list gives
// (that list, wrapped). None for null, the empty text, text that is not JSON
// and any other JSON.
[[nodiscard]] std::optional<StoredDeltaOps> readStoredDeltaOps(const std::optional<QString>& text);
[[nodiscard]] std::optional<StoredDeltaOps> storedDeltaOpsOfJson(const Json& decoded);

// A bare list as its JSON text; otherwise the base text's object with "ops"
// replaced, its other keys kept in their order, or {"ops": list} when the
// base is no JSON object.
[[nodiscard]] QString writeStoredDeltaOps(const Json& ops, bool bareList, const std::optional<QString>& baseText);

// The positions one op covers: a retain its count truncated (a non-finite or
// negative count is 0, a huge one saturates), a delete 0, a text insert its
// UTF-16 length, any other insert 1, anything else 0.
[[nodiscard]] qint64 deltaOpLength(const Json& op);
// a + b, held at the 64-bit limits instead of wrapping.
[[nodiscard]] qint64 saturatingAdd(qint64 a, qint64 b);

// Blank: absent, empty once trimmed, or Delta JSON whose ops all insert
// nothing or text that is empty without its line breaks and blanks. Text
// that is not Delta JSON is not blank, and neither is an embed.
[[nodiscard]] bool isBlankDeltaJson(const std::optional<QString>& text);
[[nodiscard]] bool isBlankDeltaOps(const Json& ops);

// The JSON text of a document's ops.
[[nodiscard]] QString documentJson(const platform::richtext::Delta& document);
// That text when its plain text, trimmed, is not empty; else none.
[[nodiscard]] std::optional<QString> documentJsonIfNotBlank(const platform::richtext::Delta& document);
// The stored text read as a document and written back as a bare op list,
// when its plain text is not blank; none for absent or blank text.
[[nodiscard]] std::optional<QString> nonBlankCanonicalDeltaJson(const std::optional<QString>& text);
// The trimmed plain text of a stored text ("" for none).
[[nodiscard]] QString trimmedPlainText(const std::optional<QString>& text);

// Whether JSON text may hold this object key: the key itself, or an escape
// sequence that could spell it. False proves the key absent without parsing,
// which matters for the many texts that hold no clue embed at all.
[[nodiscard]] bool mayHoldJsonKey(const QString& text, QLatin1String key);

}  // namespace solution_flow::model
