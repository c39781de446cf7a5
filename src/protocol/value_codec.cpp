/*
 * Converts between JSON values and the base kinds. Text and integer readers go through two shared
 * checks, which raise the wrong-kind error under the type name the caller passes; kinds with a
 * grammar of their own then parse the text. Readers and writers share their wire forms, so a
 * change on one side needs the same change on the other. No state is kept between calls.
 */
#include "protocol/value_codec.h"

#include "platform/json/json_text.h"
#include "protocol/protocol_errors.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace protocol::codec {

namespace {

using platform::json::toQString;

constexpr std::string_view kBytePrefix = "decode('";
constexpr std::string_view kByteSuffix = "', 'base64')";

// The returned reference points into `value`, so it is valid only as long as that JSON value is
// alive and unchanged.
const std::string& stringOf(const Json& value, std::string_view expected) {
    if (!value.is_string()) throwWrongKind(expected, value);
    return value.get_ref<const std::string&>();
}

std::int64_t integerOf(const Json& value, std::string_view expected) {
    // Unsigned storage is tested first because is_number_integer() is true for it as well.
    // Converting straight to a signed type would turn 9223372036854775808 into a negative number;
    // here it exceeds the limit and throws, while 9223372036854775807 still passes.
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw TypeError(QStringLiteral("The integer %1 does not fit in a 64-bit %2")
                                .arg(raw)
                                .arg(toQString(expected)));
        return static_cast<std::int64_t>(raw);
    }
    if (!value.is_number_integer()) throwWrongKind(expected, value);
    return value.get<std::int64_t>();
}

// The float's shortest decimal form read back as a double, so that 0.1f is
// written as 0.1 rather than 0.10000000149011612.
double widened(float value) {
    // The shortest form of a float, such as -1.17549435e-38, is far below 32 characters, so the
    // conversion cannot run out of room. No terminator is written, hence the explicit end pointer.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double wide = 0;
    std::from_chars(buffer, end, wide);
    return wide;
}

// `expected` names only the container in errors; a bad element is reported as a double. Integers
// are accepted as elements, and each number is rounded to single precision.
std::vector<float> readFloats(const Json& value, std::string_view expected) {
    if (!value.is_array()) throwWrongKind(expected, value);
    std::vector<float> values;
    values.reserve(value.size());
    for (const Json& element : value) values.push_back(static_cast<float>(readDouble(element)));
    return values;
}

Json writeFloats(const std::vector<float>& values) {
    Json array = Json::array();
    for (const float v : values) array.push_back(widened(v));
    return array;
}

}  // namespace

std::string_view jsonTypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "Null";
    case Json::value_t::boolean: return "bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "int";
    case Json::value_t::number_float: return "double";
    case Json::value_t::string: return "String";
    case Json::value_t::array: return "List<dynamic>";
    case Json::value_t::object: return "Map<String, dynamic>";
    // Reached by kinds that JSON text cannot produce, such as binary.
    default: return "Object";
    }
}

void throwWrongKind(std::string_view expected, const Json& value) {
    throw TypeError(QStringLiteral("type '%1' is not a subtype of type '%2'")
                        .arg(toQString(jsonTypeName(value)), toQString(expected)));
}

std::int64_t readInt(const Json& value) { return integerOf(value, "int"); }

double readDouble(const Json& value) {
    if (value.is_number_float()) return value.get<double>();
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    return static_cast<double>(integerOf(value, "double"));
}

QString readString(const Json& value) { return toQString(stringOf(value, "String")); }

bool readBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) {
        // Signed and unsigned storage are read separately so that the message shows the true
        // number, even one above the signed range. A real such as 1.0 reaches neither branch and
        // fails below as "double".
        if (value.is_number_unsigned()) {
            const auto raw = value.get<std::uint64_t>();
            if (raw <= 1) return raw == 1;
            throw TypeNotFoundError(QStringLiteral("Expected int to be 0 or 1, but got %1").arg(raw));
        }
        const auto number = value.get<std::int64_t>();
        if (number == 0 || number == 1) return number == 1;
        throw TypeNotFoundError(QStringLiteral("Expected int to be 0 or 1, but got %1").arg(number));
    }
    throw TypeNotFoundError(QStringLiteral("No deserialization found for type ") +
                            toQString(jsonTypeName(value)));
}

Timestamp readTimestamp(const Json& value) {
    if (value.is_string()) return Timestamp::parse(value.get_ref<const std::string&>());
    // Whatever is not a text must be an integer, so null or a real is reported against DateTime.
    return Timestamp::fromMillisecondsSinceEpoch(integerOf(value, "DateTime"));
}

QByteArray readByteData(const Json& value) {
    if (value.is_array()) {
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(value.size()));
        for (const Json& element : value) {
            const std::int64_t byte = integerOf(element, "int");
            if (byte < 0 || byte > 255)
                throw TypeError(QStringLiteral("A byte buffer holds integers from 0 to 255, not %1").arg(byte));
            bytes.append(static_cast<char>(byte));
        }
        return bytes;
    }
    const std::string_view text = stringOf(value, "ByteData");
    // The length test keeps prefix and suffix from sharing a quote. The 19 characters of
    // "decode(', 'base64')" match both ends, yet 19 - 8 - 12 would wrap around in the unsigned
    // subtraction below. The shortest accepted text has 20 characters and an empty payload.
    if (text.size() < kBytePrefix.size() + kByteSuffix.size() || !text.starts_with(kBytePrefix) ||
        !text.ends_with(kByteSuffix))
        throw FormatError(QStringLiteral("A byte buffer text must read decode('…', 'base64')"));
    const std::string_view payload =
        text.substr(kBytePrefix.size(), text.size() - kBytePrefix.size() - kByteSuffix.size());
    // By default Qt skips characters outside the Base64 alphabet; this option makes them an error
    // instead.
    auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(payload.data(), static_cast<qsizetype>(payload.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw FormatError(QStringLiteral("A byte buffer text holds invalid Base64"));
    // A member of a local is not moved implicitly on return, so the move avoids a copy.
    return std::move(decoded.decoded);
}

Duration readDuration(const Json& value) { return Duration(integerOf(value, "Duration")); }

Uuid readUuid(const Json& value) { return Uuid::parse(std::string_view(stringOf(value, "UuidValue"))); }

QUrl readUri(const Json& value) {
    const std::string& text = stringOf(value, "Uri");
    // Strict mode keeps Qt from repairing a malformed text, which the default mode would do. An
    // empty text also fails, since an empty QUrl is not valid.
    QUrl url(toQString(text), QUrl::StrictMode);
    if (!url.isValid()) throw FormatError(QStringLiteral("Invalid URI: ") + toQString(text));
    return url;
}

BigInt readBigInt(const Json& value) { return BigInt::parse(std::string_view(stringOf(value, "BigInt"))); }

Vector readVector(const Json& value) { return Vector{readFloats(value, "Vector")}; }

HalfVector readHalfVector(const Json& value) { return HalfVector{readFloats(value, "HalfVector")}; }

SparseVector readSparseVector(const Json& value) {
    if (!value.is_object()) throwWrongKind("SparseVector", value);
    // Returns a reference into `value` and throws for a missing key, where the message names the
    // key. Additional members are ignored.
    const auto member = [&](const char* key) -> const Json& {
        const auto it = value.find(key);
        if (it == value.end()) throw TypeError(QStringLiteral("A sparse vector needs \"%1\"").arg(QLatin1String(key)));
        return *it;
    };
    SparseVector vector;
    vector.dimensions = integerOf(member("dimensions"), "int");
    const Json& indices = member("indices");
    if (!indices.is_array()) throwWrongKind("List<int>", indices);
    for (const Json& index : indices) vector.indices.push_back(integerOf(index, "int"));
    vector.values = readFloats(member("values"), "List<double>");
    // Must come before the result is used as pairs: indices[i] belongs to values[i].
    if (vector.indices.size() != vector.values.size())
        throw FormatError(QStringLiteral("A sparse vector needs one value per index"));
    for (std::size_t i = 0; i < vector.indices.size(); ++i) {
        const auto index = vector.indices[i];
        // Requiring each index to exceed the one before also rules out duplicates. With 8
        // dimensions, [1, 5] passes, while [5, 1], [5, 5] and [1, 8] fail.
        if (index < 0 || index >= vector.dimensions || (i > 0 && index <= vector.indices[i - 1]))
            throw FormatError(QStringLiteral("Sparse vector indices must ascend within the dimensions"));
    }
    return vector;
}

Bit readBit(const Json& value) {
    const std::string& text = stringOf(value, "Bit");
    Bit bit;
    bit.bits.reserve(text.size());
    for (const char c : text) {
        if (c != '0' && c != '1') throw FormatError(QStringLiteral("A bit string holds only 0 and 1"));
        bit.bits.push_back(c == '1');
    }
    return bit;
}

Json write(std::int64_t value) { return Json(value); }

// Stays a real in JSON even when whole, so 2.0 written here is refused by readInt.
Json write(double value) { return Json(value); }

Json write(const QString& value) { return Json(platform::json::toStdString(value)); }

Json write(bool value) { return Json(value); }

Json write(Timestamp value) { return Json(value.toIsoUtf8()); }

Json write(const QByteArray& value) {
    std::string text(kBytePrefix);
    // Plain toBase64() uses the standard alphabet, which the reader's decoding also assumes.
    text += value.toBase64().toStdString();
    text += kByteSuffix;
    return Json(std::move(text));
}

Json write(Duration value) { return Json(static_cast<std::int64_t>(value.count())); }

Json write(const Uuid& value) { return Json(value.toUtf8()); }

// Full encoding percent-encodes spaces and non-ASCII characters, which suits the strict parsing in
// readUri.
Json write(const QUrl& value) { return Json(value.toString(QUrl::FullyEncoded).toStdString()); }

Json write(const BigInt& value) { return Json(value.toUtf8()); }

Json write(const Vector& value) { return writeFloats(value.values); }

Json write(const HalfVector& value) { return writeFloats(value.values); }

Json write(const SparseVector& value) {
    Json object = Json::object();
    // These keys must match the ones readSparseVector looks up.
    object["dimensions"] = value.dimensions;
    object["indices"] = value.indices;
    object["values"] = writeFloats(value.values);
    return object;
}

Json write(const Bit& value) {
    std::string text;
    text.reserve(value.bits.size());
    for (const bool b : value.bits) text += b ? '1' : '0';
    return Json(std::move(text));
}

}  // namespace protocol::codec
