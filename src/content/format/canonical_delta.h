#pragma once

#include "content/format/stored_json.h"

#include <QString>

#include <optional>

// The canonical form of the reference-answer field: a JSON list of text
// inserts with only bold, italic, underline and strike (each true) and of
// formulas as custom math embeds, neighbouring texts with equal attributes
// joined, ending in a text that ends with "\n".
namespace content::format {

// What a formula without an id gets in the canonical form.
enum class MissingTemplateId {
    drawNew,  // a new id (stored answers)
    keepNull, // none: the comparison form, the same on every call
};

// [{"insert":"\n"}]
[[nodiscard]] QString emptyDeltaJson();

// The canonical JSON of a stored field: a list of insert ops (also inside
// {"ops"}) is normalised; null, the empty text and anything else count as
// plain text (the empty text as the empty document).
[[nodiscard]] QString canonicalDeltaJson(const std::optional<QString>& text,
                                         MissingTemplateId missing = MissingTemplateId::drawNew);

// The form that change detection compares: the canonical form without new
// ids, through the snapshot normaliser. Two calls on one text are equal.
[[nodiscard]] QString canonicalizeDeltaField(const std::optional<QString>& text);

// The compact JSON of a normalised op list; the empty document when that
// fails.
[[nodiscard]] QString canonicalDeltaJsonOfOps(const Json& ops,
                                              MissingTemplateId missing = MissingTemplateId::drawNew);

// The canonical ops of a list (only objects with "insert" count), ending with
// a line break. Throws only where the encoder does.
[[nodiscard]] Json normalizeDeltaOps(const Json& ops, MissingTemplateId missing = MissingTemplateId::drawNew);
// The canonical form of one op, or nullopt when it is dropped.
[[nodiscard]] std::optional<Json> normalizeDeltaOp(const Json& op,
                                                   MissingTemplateId missing = MissingTemplateId::drawNew);
// normalizeDeltaOp of a map; nullopt for anything else and on failure.
[[nodiscard]] std::optional<Json> normalizeOpOrNone(const Json& value);

// The entries bold, italic, underline and strike whose value is true, in
// input order; an empty object for anything else.
[[nodiscard]] Json keepBasicInlineAttributes(const Json& attributes);
// Same size, and every key present in both with equal values.
[[nodiscard]] bool attributeMapsEqual(const Json& a, const Json& b);

}  // namespace content::format
