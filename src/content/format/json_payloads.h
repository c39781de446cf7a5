#pragma once

#include "platform/json/json.h"

#include <QString>

#include <optional>

// Lenient readers of the JSON that embeds and stored texts carry, for views
// that must show something whatever they are given: none (or false) in
// place of every decoding failure, never an error.
namespace content::format {

// A text that decodes into an object; anything else gives none.
[[nodiscard]] std::optional<platform::json::Json> jsonObjectOfText(const platform::json::Json& value);
// An object as it is, or a text as jsonObjectOfText reads it.
[[nodiscard]] std::optional<platform::json::Json> jsonObjectOf(const platform::json::Json& value);

// Whether a stored rich text shows nothing: empty, "[]", or operations that
// insert no embed and no character beyond line breaks and blanks (a list of
// operations, or an object's "ops" list). A text that does not decode is
// not blank: it is shown as it is.
[[nodiscard]] bool isDeltaJsonBlank(const QString& text);

}  // namespace content::format
