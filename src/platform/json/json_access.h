#pragma once

#include "platform/json/json.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Checked reading of decoded JSON. Unlike nlohmann's own accessors, these
// tell a missing key from null and an integer from a real, and fail with a
// platform::Failure that names the key.
namespace platform::json {

// What a value is, or what an object holds under a key.
enum class JsonKind { Missing, Null, Boolean, Integer, Real, String, Array, Object };

[[nodiscard]] JsonKind kindOf(const Json& value);
// Missing when the key is absent. Throws JsonTypeError when `object` is not
// an object.
[[nodiscard]] JsonKind kindOf(const Json& object, std::string_view key);
// "missing", "null", "a boolean", "an integer", ...: for messages.
[[nodiscard]] QString kindName(JsonKind kind);

// A value of a kind other than the one asked for, or a required key that is
// absent. The message names the key when there is one.
class JsonTypeError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("JsonTypeError"); }
};

// The value under `key`, or nullptr when the key is absent (a null value is
// found). Throws JsonTypeError when `object` is not an object.
[[nodiscard]] const Json* find(const Json& object, std::string_view key);

// The text form of the value under `key`, for settings that arrive as text or
// as a number: absent and null give none, a string its text, any other value
// its encoded form; trimmed, and none when that leaves nothing.
[[nodiscard]] std::optional<QString> anyAsTrimmedText(const Json& object, std::string_view key);

// The scalar types typed access reads. std::int64_t takes integers only (the
// real 2.0 is refused, as is an unsigned integer beyond its range); double
// takes integers and reals; std::string and QString take strings.
template <class T>
concept JsonScalar = std::same_as<T, bool> || std::same_as<T, std::int64_t> ||
                     std::same_as<T, double> || std::same_as<T, std::string> ||
                     std::same_as<T, QString>;

// The value as T, or nullopt when it holds another kind. Never throws.
template <JsonScalar T>
[[nodiscard]] std::optional<T> tryAs(const Json& value);

// The value as T; throws JsonTypeError when it holds another kind.
template <JsonScalar T>
[[nodiscard]] T as(const Json& value);

// A required key: throws JsonTypeError when it is absent, null or of another
// kind.
template <JsonScalar T>
[[nodiscard]] T require(const Json& object, std::string_view key);

// An optional key: nullopt when absent or null; throws JsonTypeError when it
// holds another kind.
template <JsonScalar T>
[[nodiscard]] std::optional<T> optional(const Json& object, std::string_view key);

// Nested containers, by reference into `object`.
[[nodiscard]] const Json& requireObject(const Json& object, std::string_view key);
[[nodiscard]] const Json& requireArray(const Json& object, std::string_view key);
// nullptr when absent or null; throws JsonTypeError for another kind.
[[nodiscard]] const Json* optionalObject(const Json& object, std::string_view key);
[[nodiscard]] const Json* optionalArray(const Json& object, std::string_view key);

}  // namespace platform::json
