#pragma once

#include "platform/json/json.h"
#include "protocol/base_kind.h"
#include "protocol/big_int.h"
#include "protocol/timestamp.h"
#include "protocol/uuid.h"
#include "protocol/vectors.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <string_view>

// The one place that reads and writes the base kinds in their wire forms.
// Records, typed decoding and the RPC transport's argument encoding all go
// through these; nothing else reads or writes these kinds.
//
// Readers take the JSON value itself (not a null-checked one) and throw
// TypeError for a value of the wrong kind, FormatError for a text that does
// not parse, RangeError for an epoch time out of range; the truth-value
// reader throws TypeNotFoundError as the wire's rules say.
namespace protocol::codec {

using Json = platform::json::Json;

// How messages name the kind of a JSON value: "Null", "int", "double",
// "String", "bool", "List<dynamic>", "Map<String, dynamic>".
[[nodiscard]] std::string_view jsonTypeName(const Json& value);
// A TypeError saying that `value` is not of the type `expected`.
[[noreturn]] void throwWrongKind(std::string_view expected, const Json& value);

// A JSON integer only: a real (even 2.0) or an integer beyond 64 bits is a
// type error.
[[nodiscard]] std::int64_t readInt(const Json& value);
// Any JSON number, integers converted.
[[nodiscard]] double readDouble(const Json& value);
[[nodiscard]] QString readString(const Json& value);
// true, false, 1 or 0. Another integer: TypeNotFoundError "Expected int to
// be 0 or 1, but got N"; any other value: TypeNotFoundError "No
// deserialization found for type " and the value's kind.
[[nodiscard]] bool readBool(const Json& value);
// Integer milliseconds since the epoch in UTC, or an ISO-8601 text.
[[nodiscard]] Timestamp readTimestamp(const Json& value);
// A JSON array of bytes (integers 0..255), or exactly "decode('" + Base64 +
// "', 'base64')": any other text is a format error rather than a read of
// whatever lies at fixed positions.
[[nodiscard]] QByteArray readByteData(const Json& value);
// Integer milliseconds.
[[nodiscard]] Duration readDuration(const Json& value);
// A text in the strict canonical form (see Uuid::parse).
[[nodiscard]] Uuid readUuid(const Json& value);
// A text that parses as a URI.
[[nodiscard]] QUrl readUri(const Json& value);
[[nodiscard]] BigInt readBigInt(const Json& value);
[[nodiscard]] Vector readVector(const Json& value);
[[nodiscard]] SparseVector readSparseVector(const Json& value);
[[nodiscard]] HalfVector readHalfVector(const Json& value);
[[nodiscard]] Bit readBit(const Json& value);

[[nodiscard]] Json write(std::int64_t value);
[[nodiscard]] Json write(double value);
[[nodiscard]] Json write(const QString& value);
[[nodiscard]] Json write(bool value);
[[nodiscard]] Json write(Timestamp value);
[[nodiscard]] Json write(const QByteArray& value);
[[nodiscard]] Json write(Duration value);
[[nodiscard]] Json write(const Uuid& value);
[[nodiscard]] Json write(const QUrl& value);
[[nodiscard]] Json write(const BigInt& value);
[[nodiscard]] Json write(const Vector& value);
[[nodiscard]] Json write(const SparseVector& value);
[[nodiscard]] Json write(const HalfVector& value);
[[nodiscard]] Json write(const Bit& value);

}  // namespace protocol::codec
