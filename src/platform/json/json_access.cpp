/*
 * Reads typed values out of parsed JSON and turns a mismatch into a JsonTypeError that names the
 * key, when there is one, and both kinds. Keyed access starts at find, which throws if the
 * container is not an object. Scalars then go through convert to tryAs, the one place that decides
 * which JSON kinds fit which C++ type; objects and arrays are only checked for kind and handed out
 * without copying. The require functions reject a missing or null member, while the optional ones
 * treat both as absent but still throw on a wrong kind.
 */
#include "platform/json/json_access.h"

#include "platform/json/json_text.h"

#include <limits>

namespace platform::json {

namespace {

QString quotedKey(std::string_view key) {
    return QStringLiteral("\"") + toQString(key) + QStringLiteral("\"");
}

// Asking an array or null for a key is an error here, not an absent member, and that holds for the
// optional lookups and the keyed kindOf as well.
const Json::object_t& membersOf(const Json& object) {
    if (!object.is_object())
        throw JsonTypeError(QStringLiteral("Expected an object, found %1")
                                .arg(kindName(kindOf(object))));
    return *object.get_ptr<const Json::object_t*>();
}

// A double is announced as "a number" because tryAs accepts integers for it too.
template <JsonScalar T>
QString expectedName() {
    if constexpr (std::same_as<T, bool>) return kindName(JsonKind::Boolean);
    else if constexpr (std::same_as<T, std::int64_t>) return kindName(JsonKind::Integer);
    else if constexpr (std::same_as<T, double>) return QStringLiteral("a number");
    else return kindName(JsonKind::String);
}

// Without this case 9223372036854775808, one past the signed maximum, would be reported as
// "expected an integer, found an integer".
QString foundName(const Json& value) {
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return QStringLiteral("an integer beyond 64 bits");
    return kindName(kindOf(value));
}

// With a key the text reads "size": expected an integer, found a string; without one it starts
// with a capital. The found kind is named, but the value itself is not quoted.
[[noreturn]] void throwWrongKind(const QString& expected, const QString& found,
                                 std::optional<std::string_view> key) {
    const QString text = QStringLiteral("expected %1, found %2").arg(expected, found);
    throw JsonTypeError(key ? quotedKey(*key) + QStringLiteral(": ") + text
                            : QStringLiteral("Expected %1, found %2").arg(expected, found));
}

template <JsonScalar T>
T convert(const Json& value, std::optional<std::string_view> key) {
    if (auto result = tryAs<T>(value)) return *std::move(result);
    throwWrongKind(expectedName<T>(), foundName(value), key);
}

// A null member is present but of the wrong kind, so it fails with "found null" and not "is
// missing". The reference points into the given object and must not outlive it.
const Json& requireKind(const Json& object, std::string_view key, JsonKind wanted) {
    const Json* value = find(object, key);
    if (!value) throw JsonTypeError(quotedKey(key) + QStringLiteral(" is missing"));
    if (kindOf(*value) != wanted) throwWrongKind(kindName(wanted), foundName(*value), key);
    return *value;
}

// Null here means absent or JSON null; a member of another kind throws, so malformed data is not
// mistaken for an omitted field.
const Json* optionalKind(const Json& object, std::string_view key, JsonKind wanted) {
    const Json* value = find(object, key);
    if (!value || value->is_null()) return nullptr;
    if (kindOf(*value) != wanted) throwWrongKind(kindName(wanted), foundName(*value), key);
    return value;
}

}  // namespace

JsonKind kindOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return JsonKind::Null;
    case Json::value_t::boolean: return JsonKind::Boolean;
    // The reader stores 2 as unsigned and -2 as signed; both count as one kind, while 2.0 stays a
    // Real.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return JsonKind::Integer;
    case Json::value_t::number_float: return JsonKind::Real;
    case Json::value_t::string: return JsonKind::String;
    case Json::value_t::array: return JsonKind::Array;
    case Json::value_t::object: return JsonKind::Object;
    case Json::value_t::binary:
    case Json::value_t::discarded: break;
    }
    // Never produced by the reader; treated like an absent value.
    return JsonKind::Missing;
}

// Keeps an absent member (Missing) apart from one set to null (Null), which the optional functions
// merge.
JsonKind kindOf(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    return value ? kindOf(*value) : JsonKind::Missing;
}

QString kindName(JsonKind kind) {
    switch (kind) {
    case JsonKind::Missing: return QStringLiteral("missing");
    case JsonKind::Null: return QStringLiteral("null");
    case JsonKind::Boolean: return QStringLiteral("a boolean");
    case JsonKind::Integer: return QStringLiteral("an integer");
    case JsonKind::Real: return QStringLiteral("a real");
    case JsonKind::String: return QStringLiteral("a string");
    case JsonKind::Array: return QStringLiteral("an array");
    case JsonKind::Object: return QStringLiteral("an object");
    }
    return {};
}

// A linear scan, since the ordered object keeps its members in a sequence and not in a search
// tree. The pointer refers into the object, so adding or removing members can invalidate it.
const Json* find(const Json& object, std::string_view key) {
    for (const auto& [name, value] : membersOf(object))
        if (name == key) return &value;
    return nullptr;
}

std::optional<QString> anyAsTrimmedText(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    // Strings are taken directly because encode would add quotes and escapes. Other kinds use
    // their JSON text: 7 gives "7", 2.0 gives "2.0" and false gives "false", not an empty result.
    const std::string text = value->is_string() ? value->get<std::string>() : encode(*value);
    QString trimmed = toQString(text).trimmed();
    // A string of blanks alone counts as absent, like null.
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// Gives nothing on a mismatch instead of throwing, and does not coerce: 1 is no bool, "3" is no
// integer, and 2.0 is no integer either.
template <JsonScalar T>
std::optional<T> tryAs(const Json& value) {
    if constexpr (std::same_as<T, bool>) {
        if (value.is_boolean()) return value.get<bool>();
    } else if constexpr (std::same_as<T, std::int64_t>) {
        // Unsigned must be tested first, because is_number_integer() is also true for unsigned
        // values; the signed branch would then turn 9223372036854775808 negative.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(number);
        } else if (value.is_number_integer()) {
            return value.get<std::int64_t>();
        }
    } else if constexpr (std::same_as<T, double>) {
        // Integers are accepted as well, so 2 reads as 2.0. Above 2^53 precision can be lost:
        // 9007199254740993 becomes 9007199254740992.
        if (value.is_number()) return value.get<double>();
    } else if (value.is_string()) {
        // The pointer reaches the stored string without a temporary copy; the one string made is
        // the result, in whichever of the two types was asked for.
        const auto& text = *value.get_ptr<const Json::string_t*>();
        if constexpr (std::same_as<T, QString>) return toQString(text);
        else return text;
    }
    return std::nullopt;
}

template <JsonScalar T>
T as(const Json& value) {
    return convert<T>(value, std::nullopt);
}

// Null gets as far as convert and fails there as a wrong kind, so the message tells it from a
// missing key.
template <JsonScalar T>
T require(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (!value) throw JsonTypeError(quotedKey(key) + QStringLiteral(" is missing"));
    return convert<T>(*value, key);
}

// An empty result stands only for missing or null: with {"size": "3"}, asking for an integer
// throws.
template <JsonScalar T>
std::optional<T> optional(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (!value || value->is_null()) return std::nullopt;
    return convert<T>(*value, key);
}

// The template bodies are in this source file, so other files can link only to the types
// instantiated here; a further scalar type needs its own line below.
#define PLATFORM_JSON_SCALAR(T)                                                  \
    template std::optional<T> tryAs<T>(const Json&);                             \
    template T as<T>(const Json&);                                               \
    template T require<T>(const Json&, std::string_view);                        \
    template std::optional<T> optional<T>(const Json&, std::string_view);
PLATFORM_JSON_SCALAR(bool)
PLATFORM_JSON_SCALAR(std::int64_t)
PLATFORM_JSON_SCALAR(double)
PLATFORM_JSON_SCALAR(std::string)
PLATFORM_JSON_SCALAR(QString)
#undef PLATFORM_JSON_SCALAR

const Json& requireObject(const Json& object, std::string_view key) {
    return requireKind(object, key, JsonKind::Object);
}

const Json& requireArray(const Json& object, std::string_view key) {
    // Only the kind is checked, so an empty array passes.
    return requireKind(object, key, JsonKind::Array);
}

const Json* optionalObject(const Json& object, std::string_view key) {
    return optionalKind(object, key, JsonKind::Object);
}

const Json* optionalArray(const Json& object, std::string_view key) {
    // An empty array comes back as a pointer to it, so callers can tell [] from an absent member.
    return optionalKind(object, key, JsonKind::Array);
}

}  // namespace platform::json
