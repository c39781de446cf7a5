#pragma once

#include "platform/richtext/delta.h"

#include <QString>

// Formula markers in plain text ("[[math:" + URI-encoded LaTeX + "]]", what
// copying a formula as text writes) turned back into formula embeds.
namespace content::format {

// Appends `text` with `attributes` to `delta`, each marker in it as a
// formula embed without attributes and with a new id.
void splitMathPlaceholders(platform::richtext::Delta& delta, const QString& text,
                           const platform::json::Json& attributes);

// The delta with the markers of its texts turned into formula embeds; the
// same delta when no text holds "[[math:".
[[nodiscard]] platform::richtext::Delta convertMathPlaceholders(const platform::richtext::Delta& delta);

// The text holds a marker.
[[nodiscard]] bool containsMathPlaceholder(const QString& text);

}  // namespace content::format
