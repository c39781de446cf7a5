#pragma once

#include "platform/json/json.h"

#include <QString>

#include <optional>

// The text tests and normalisers of the read-only views: whether a stored
// text would show anything, and the final answer reduced to plain text with
// simple emphasis and formulas.
namespace content::format {

using platform::json::Json;

// A list as it is; the list under "ops" of an object; anything else throws
// platform::richtext::DeltaFormatError "Unsupported delta json".
[[nodiscard]] Json unwrapDeltaOps(const Json& decoded);

// Whether the stored text would show anything: an embed, or text that is
// not blank once its line breaks are gone. Undecodable text is not
// renderable (nor is it blank: the two tests are not each other's negation).
[[nodiscard]] bool hasRenderableDeltaContent(const QString& text);

// Only "bold", "italic", "underline" and "strike", each only when true.
[[nodiscard]] Json sanitizeInlineAttributes(const Json& attributes);
// A non-empty text insert or a formula embed, with its emphasis; none for
// anything else.
[[nodiscard]] std::optional<Json> sanitizeAnswerOp(const Json& op);
// The final answer as a list of sanitised ops ending in a line break; the
// one-line-break document for anything that cannot be read or keeps nothing.
[[nodiscard]] Json normalizeReadonlyDeltaOps(const std::optional<QString>& text);

}  // namespace content::format
