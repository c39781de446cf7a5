/*
 * Combines, compares, inverts and transforms the attribute maps of rich text changes, where a null
 * value means that the attribute is removed. Inputs that are not objects count as empty maps, and
 * the functions that build a map answer null instead of an empty one.
 */
#include "platform/richtext/attribute_map.h"

#include "platform/richtext/json_equivalence.h"

namespace platform::richtext::attributes {

namespace {

const Json& emptyObject() {
    static const Json empty = Json::object();
    return empty;
}

const Json& asMap(const Json& value) { return value.is_object() ? value : emptyObject(); }

// The pointer leads into the map, so it is valid only while the map lives unchanged.
const Json* lookup(const Json& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

Json orNull(Json map) { return map.empty() ? Json() : std::move(map); }

}  // namespace

bool equal(const Json& a, const Json& b) { return jsonEquivalent(asMap(a), asMap(b)); }

// The later map b wins. Composing {"bold": true, "color": "red"} with {"bold": null} gives
// {"color": "red"}; with keepNull the null bold stays, so the removal is still recorded.
Json compose(const Json& aValue, const Json& bValue, bool keepNull) {
    const Json& a = asMap(aValue);
    const Json& b = asMap(bValue);
    Json result = Json::object();
    for (const auto& [key, value] : a.items()) {
        const Json* over = lookup(b, key);
        const Json& chosen = over ? *over : value;
        if (!chosen.is_null() || keepNull) result[key] = chosen;
    }
    for (const auto& [key, value] : b.items()) {
        if (lookup(a, key)) continue;
        if (!value.is_null() || keepNull) result[key] = value;
    }
    return orNull(std::move(result));
}

// Gives the change that turns a into b: from {"bold": true} to {"italic": true} it is {"bold":
// null, "italic": true}.
Json diff(const Json& aValue, const Json& bValue) {
    const Json& a = asMap(aValue);
    const Json& b = asMap(bValue);
    Json result = Json::object();
    for (const auto& [key, value] : a.items()) {
        const Json* other = lookup(b, key);
        if (!other) result[key] = nullptr;
        else if (!jsonEquivalent(value, *other)) result[key] = *other;
    }
    for (const auto& [key, value] : b.items())
        if (!lookup(a, key)) result[key] = value;
    return orNull(std::move(result));
}

Json invert(const Json& attributesValue, const Json& baseValue) {
    const Json& attributes = asMap(attributesValue);
    const Json& base = asMap(baseValue);
    Json result = Json::object();
    for (const auto& [key, value] : attributes.items()) {
        const Json* before = lookup(base, key);
        // An attribute the base lacks is removed by the inverse, even when the
        // change itself only removed it: the Delta format keeps that null, so
        // our inverses compare equal with other clients'.
        if (!before) {
            // For example, setting bold on plain text inverts to {"bold": null}.
            result[key] = nullptr;
        } else if (!jsonEquivalent(value, *before)) {
            result[key] = *before;
        }
    }
    return orNull(std::move(result));
}

Json transform(const Json& aValue, const Json& bValue, bool priority) {
    const Json& a = asMap(aValue);
    const Json& b = asMap(bValue);
    // Without priority for a, b passes whole; with it, b loses the keys that a also sets.
    if (!priority) return orNull(b);
    Json result = Json::object();
    for (const auto& [key, value] : b.items())
        if (!lookup(a, key)) result[key] = value;
    return orNull(std::move(result));
}

}  // namespace platform::richtext::attributes
