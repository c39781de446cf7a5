#pragma once

#include "platform/json/json.h"

namespace platform::richtext {

using platform::json::Json;

// Equality of decoded JSON that ignores the order of object keys, the way
// attribute maps and embeds are compared (ordered_json's own == does not).
[[nodiscard]] bool jsonEquivalent(const Json& a, const Json& b);

// A hash that agrees with jsonEquivalent: equal up to key order, equal hash.
[[nodiscard]] std::size_t jsonHash(const Json& value);

// A key-sorted copy, for hashing or indexing values up to key order.
[[nodiscard]] Json keySortedCopy(const Json& value);

}  // namespace platform::richtext
