#pragma once

#include "platform/core/failure.h"
#include "platform/json/json.h"

#include <QString>

#include <optional>

// Decoding and reading of the JSON inside stored rich text: fields, embed
// payloads, formula and table texts. Stricter than the program-wide reader on
// one point: an object with more than kMaxStoredObjectKeys keys is refused,
// since nothing the system stores has one and ordered maps cost time per key.
namespace content::format {

using platform::json::Json;

inline constexpr std::size_t kMaxStoredObjectKeys = 1000;

// Stored JSON with an object that has too many keys.
class StoredJsonLimitError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("FormatException"); }
};

// Throws platform::json::ParseError, platform::DepthLimitError or
// StoredJsonLimitError.
[[nodiscard]] Json decodeStoredJson(const QString& text);
// The same, or nullopt for any of those failures.
[[nodiscard]] std::optional<Json> tryDecodeStoredJson(const QString& text);

// The one writer, as QString.
[[nodiscard]] QString encodeJsonText(const Json& value);

// Typed reads that never throw. A number is finite (1e400 reads as infinity
// and is no number); an integer fits 64 bits signed (a 20-digit one is not).
[[nodiscard]] std::optional<QString> textOf(const Json& value);
[[nodiscard]] std::optional<qint64> integerOf(const Json& value);
[[nodiscard]] std::optional<double> numberOf(const Json& value);
// The value under `key` of an object; nullptr when absent or not an object.
[[nodiscard]] const Json* member(const Json& object, std::string_view key);
// A text member, or nullopt.
[[nodiscard]] std::optional<QString> textMember(const Json& object, std::string_view key);

// The text form a value prints as: a text itself, numbers in their JSON form,
// true, false, null, and the JSON text of lists and objects.
[[nodiscard]] QString textFormOf(const Json& value);
// An integer written as text: surrounding blanks allowed, an optional sign,
// decimal digits or "0x" and hexadecimal ones, within 64 bits.
[[nodiscard]] std::optional<qint64> parseIntegerText(const QString& text);

}  // namespace content::format
