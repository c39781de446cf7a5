#pragma once

#include "platform/json/json.h"

#include <string>
#include <string_view>

namespace platform::json {

// The same writer with two blanks of indent per level, for files people
// read: a line per member and element, "key": value, "{}" and "[]" for
// empty containers, the same string and number forms as `encode`.
[[nodiscard]] std::string encodeIndented(const Json& value);
// Appends `value` to `out` as if it stood `depth` levels deep in an
// indented document (its inner lines indented from there): for writers
// that stream a large document piece by piece.
void appendIndented(std::string& out, const Json& value, int depth);
// Appends one JSON string, escaped as `encode` writes it.
void appendString(std::string& out, std::string_view text);

}  // namespace platform::json
