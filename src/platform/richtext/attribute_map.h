#pragma once

#include "platform/json/json.h"

// Attribute maps of ops: JSON objects from attribute name to value. A null
// value in a change removes the attribute. Maps compare without regard to key
// order; results keep the first operand's key order with new keys appended.
// An absent map is a null Json or an empty object; results that hold nothing
// are null.
namespace platform::richtext::attributes {

using platform::json::Json;

[[nodiscard]] bool equal(const Json& a, const Json& b);

// `b` applied over `a`. Nulls are dropped unless `keepNull` (two retains
// composing keep the null, so that it still removes the key later).
[[nodiscard]] Json compose(const Json& a, const Json& b, bool keepNull);

// What turns `a` into `b`: new values for changed keys, null for removed ones.
[[nodiscard]] Json diff(const Json& a, const Json& b);

// The change that undoes `attributes` applied over `base`.
[[nodiscard]] Json invert(const Json& attributes, const Json& base);

// `b` rebased over `a`; with priority `a` wins on keys both set.
[[nodiscard]] Json transform(const Json& a, const Json& b, bool priority);

}  // namespace platform::richtext::attributes
