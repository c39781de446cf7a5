#pragma once

#include "platform/core/failure.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::json {

// Every JSON value of the program. Ordered, because wire and stored texts
// depend on key order ("__className__" first, fixed key orders in files);
// nlohmann also keeps the integer 2 apart from the real 2.0.
using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects accepted anywhere: "[[1]]" is two
// levels. One cap for the whole program.
inline constexpr int kMaxDepth = 512;

// Text that is not JSON. `offset()` is the 0-based byte index at which the
// reader gave up; the message says it together with the reason and the line
// and column, and never quotes the text: it may hold a token or a password,
// and failures end up in logs.
class ParseError : public platform::Failure {
public:
    ParseError(std::size_t offset, const QString& reason);

    [[nodiscard]] std::size_t offset() const { return offset_; }
    [[nodiscard]] QString kind() const override { return QStringLiteral("FormatException"); }
    [[nodiscard]] QString toString() const override;

private:
    std::size_t offset_;
};

// Reads one JSON text (surrounding blanks and a leading UTF-8 byte order
// mark allowed, nothing else after it). Throws ParseError, or
// platform::DepthLimitError once nesting goes past kMaxDepth; the cap is
// checked while reading, so no input can exhaust the stack. A key given twice
// in one object keeps the place of its first occurrence and the value of its
// last. A `\uD800`-style escape without its other half reads as U+FFFD (one
// warning per text says how many were lost); raw bytes that are not UTF-8
// fail. Non-negative integers read as unsigned, negative ones as signed,
// anything with a fraction or an exponent (or past 64 bits) as a real.
// json_scanner.h walks a text without building the value.
[[nodiscard]] Json parse(std::string_view text);
[[nodiscard]] Json parse(const QByteArray& bytes);
[[nodiscard]] inline Json parse(const char* text) { return parse(std::string_view(text)); }

// Throws platform::DepthLimitError when a value built in memory nests deeper
// than kMaxDepth. Iterative: safe on any depth.
void checkDepth(const Json& value);

// The one writer of JSON text: compact, keys in insertion order, non-ASCII
// as UTF-8, integers as integers, reals in ECMAScript's number-to-text form
// with ".0" kept on whole values below 1e21 ("2.0", "0.1", "1e-7", "1e+21").
// Throws platform::ArgumentError for NaN, infinities, binary values and
// strings that are not valid UTF-8. Iterative: safe on any depth.
[[nodiscard]] std::string encode(const Json& value);
[[nodiscard]] QByteArray encodeBytes(const Json& value);

// The text form of one real, as `encode` writes it (for callers that print a
// number outside a JSON document). Throws platform::ArgumentError when not
// finite.
[[nodiscard]] std::string encodeReal(double value);

}  // namespace platform::json
