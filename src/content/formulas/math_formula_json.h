#pragma once

#include "content/formulas/math_formula_element.h"
#include "platform/json/json.h"

#include <optional>

// The JSON form of a formula tree, as a formula embed keeps it in its
// "visual" field:
//   slot      {"elements": [element, ...]}
//   text      {"type": "text", "text": ...}
//   template  {"type": "template", "id", "kind", "slots": [slot, ...]}
//   grid      {"type": "grid", "id", "kind", "rows", "cols", "slots": [slot, ...]}
// with the kind as its member name and keys in this order.
namespace content::formulas {

using platform::json::Json;

// Rows and columns of a grid read from stored or pasted JSON are held to
// this many each, and one reading makes at most kMaxReadSlots slots: a
// formula saying "rows": 1e9 must not take the program's memory.
inline constexpr int kMaxGridExtent = 100;
inline constexpr std::size_t kMaxReadSlots = 200000;

[[nodiscard]] Json mathSlotToJson(const MathSlot& slot);
[[nodiscard]] Json mathElementToJson(const MathFormulaElement& element);
[[nodiscard]] Json mathStructuredElementToJson(const MathStructuredElement& element);

// A slot from a map whose "elements" is a list; null otherwise. Items that do
// not read as elements are skipped: a text must be non-empty, a kind must be
// known (trimmed, any letter case), a missing or non-text id gets a new one,
// missing slots are added empty (surplus ones are kept), rows and cols are
// truncated numbers of at least 1 (anything else, a non-finite value
// included, counts as 1) and at most kMaxGridExtent. Never throws.
[[nodiscard]] MathSlotPtr mathSlotFromJson(const Json& map);
[[nodiscard]] std::optional<MathFormulaElement> mathElementFromJson(const Json& value);

}  // namespace content::formulas
