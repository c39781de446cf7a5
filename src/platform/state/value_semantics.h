#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Equality, hash code and text form of the immutable state records that
// providers hold and that key provider families. Header-only.
//
// Field rules, whatever the record:
//   numbers, truth values, texts, enums, ids   equal values
//   std::shared_ptr<T>                         the same object (protocol
//                                              records have no value equality)
//   lists (std::vector, QList, std::deque)     same length, equal position by position
//   sets (std::set, std::unordered_set, QSet)  same size, order does not count
//   maps (std::map, std::unordered_map, QMap, QHash)  same keys, equal values
//   std::optional                              none equals only none
//   a record with its own operator==           by that equality
// deepHash agrees with deepEquals everywhere.
//
// Declaring a record, inside its struct (the struct stays an aggregate):
//   LORVAN_DATA_RECORD(Name, f1, f2, ...)           equality, hash and the text
//       form "Name(f1: v1, f2: v2)" over the listed fields, in order;
//   LORVAN_VALUE_RECORD(Name, f1, f2, ...)          equality and hash only; its
//       text form is the generic "Instance of 'Name'";
//   LORVAN_VALUE_RECORD_OWN_TEXT(Name, f1, ...)     the same, and the record
//       writes its own `QString toString() const`;
//   LORVAN_SIGNATURE_RECORD(Name, signature)        equality and hash by the one
//       member `signature` alone (typically a std::tuple computed when the
//       record is built); the other members never count.
// Every declared record gets std::hash through its hashCode().
namespace platform::state {

namespace detail {

template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsList<std::deque<T, A>> : std::true_type {};
template <class T>
struct IsList<QList<T>> : std::true_type {};

template <class T>
struct IsSet : std::false_type {};
template <class T, class C, class A>
struct IsSet<std::set<T, C, A>> : std::true_type {};
template <class T, class H, class E, class A>
struct IsSet<std::unordered_set<T, H, E, A>> : std::true_type {};
template <class T>
struct IsSet<QSet<T>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class K, class V>
struct IsMap<QMap<K, V>> : std::true_type {};
template <class K, class V>
struct IsMap<QHash<K, V>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsTuple : std::false_type {};
template <class... Ts>
struct IsTuple<std::tuple<Ts...>> : std::true_type {};

template <class T>
using Bare = std::remove_cvref_t<T>;

// Key and value of one map entry, for std and Qt maps alike.
template <class It>
decltype(auto) entryKey(const It& it) {
    if constexpr (requires { it->first; })
        return (it->first);
    else
        return it.key();
}
template <class It>
decltype(auto) entryValue(const It& it) {
    if constexpr (requires { it->second; })
        return (it->second);
    else
        return it.value();
}

inline std::size_t mix(std::size_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

inline std::size_t combine(std::size_t seed, std::size_t value) {
    return mix(seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)));
}

constexpr std::size_t kAbsentHash = 0x5bd1e9955bd1e995ULL;

// ECMAScript's number-to-text, with ".0" on whole values, as the wire and
// the logs write reals: 2.0, 0.1, 1e-7, 1e+21.
inline QString realText(double value) {
    if (value != value) return QStringLiteral("NaN");
    if (value == std::numeric_limits<double>::infinity()) return QStringLiteral("Infinity");
    if (value == -std::numeric_limits<double>::infinity()) return QStringLiteral("-Infinity");
    if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const bool negative = scientific.front() == '-';
    const auto ePos = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    const int exponent = std::stoi(std::string(scientific.substr(ePos + 1)));
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;
    std::string out = negative ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits + std::string(static_cast<std::size_t>(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += (n - 1 < 0 ? "e-" : "e+") + std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(out);
}

}  // namespace detail

// ---- equality ----

template <class T>
[[nodiscard]] bool deepEquals(const T& a, const T& b) {
    using U = detail::Bare<T>;
    if constexpr (detail::IsSharedPtr<U>::value) {
        return a.get() == b.get();
    } else if constexpr (detail::IsOptional<U>::value) {
        if (!a || !b) return !a && !b;
        return deepEquals(*a, *b);
    } else if constexpr (detail::IsTuple<U>::value) {
        return std::apply(
            [&b](const auto&... left) {
                return std::apply(
                    [&](const auto&... right) { return (deepEquals(left, right) && ...); }, b);
            },
            a);
    } else if constexpr (detail::IsList<U>::value) {
        if (a.size() != b.size()) return false;
        auto right = b.begin();
        for (auto left = a.begin(); left != a.end(); ++left, ++right)
            if (!deepEquals(*left, *right)) return false;
        return true;
    } else if constexpr (detail::IsSet<U>::value) {
        if (a.size() != b.size()) return false;
        for (const auto& element : a)
            if (b.find(element) == b.end()) return false;
        return true;
    } else if constexpr (detail::IsMap<U>::value) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(detail::entryKey(it));
            if (other == b.end() || !deepEquals(detail::entryValue(it), detail::entryValue(other)))
                return false;
        }
        return true;
    } else {
        return a == b;
    }
}

// ---- hash ----

template <class T>
[[nodiscard]] std::size_t deepHash(const T& value) {
    using U = detail::Bare<T>;
    if constexpr (detail::IsSharedPtr<U>::value) {
        return std::hash<const void*>{}(static_cast<const void*>(value.get()));
    } else if constexpr (detail::IsOptional<U>::value) {
        return value ? detail::mix(deepHash(*value)) : detail::kAbsentHash;
    } else if constexpr (detail::IsTuple<U>::value) {
        std::size_t h = std::tuple_size_v<U>;
        std::apply([&h](const auto&... part) { ((h = detail::combine(h, deepHash(part))), ...); }, value);
        return h;
    } else if constexpr (detail::IsList<U>::value) {
        std::size_t h = static_cast<std::size_t>(value.size());
        for (const auto& element : value) h = detail::combine(h, deepHash(element));
        return h;
    } else if constexpr (detail::IsSet<U>::value) {
        // Order-independent: a sum of mixed element hashes.
        std::size_t h = detail::mix(static_cast<std::size_t>(value.size()));
        for (const auto& element : value) h += detail::mix(deepHash(element));
        return h;
    } else if constexpr (detail::IsMap<U>::value) {
        std::size_t h = detail::mix(static_cast<std::size_t>(value.size()) + 1);
        for (auto it = value.begin(); it != value.end(); ++it)
            h += detail::combine(deepHash(detail::entryKey(it)), deepHash(detail::entryValue(it)));
        return h;
    } else if constexpr (std::is_same_v<U, QString>) {
        return static_cast<std::size_t>(qHash(value));
    } else {
        return std::hash<U>{}(value);
    }
}

// A hash of the members' text forms, sorted: equal for two collections that
// hold the same members in any order.
template <class Range>
[[nodiscard]] std::size_t sortedTextsHash(const Range& members);

// ---- text form ----

template <class T>
[[nodiscard]] QString textOf(const T& value);

namespace detail {

template <class Range>
QString joined(const Range& range, QChar open, QChar close) {
    QString text(open);
    bool first = true;
    for (const auto& element : range) {
        if (!first) text += QStringLiteral(", ");
        text += textOf(element);
        first = false;
    }
    return text + close;
}

}  // namespace detail

// Lists in [], sets in {}, maps as {key: value}, absent values as null,
// enums through the free `toString(value)` declared beside them
// ("ServerNodeKind.problem"), and anything else through its own
// `QString toString() const` (protocol records print their JSON text).
template <class T>
[[nodiscard]] QString textOf(const T& value) {
    using U = detail::Bare<T>;
    if constexpr (detail::IsSharedPtr<U>::value) {
        return value ? textOf(*value) : QStringLiteral("null");
    } else if constexpr (detail::IsOptional<U>::value) {
        return value ? textOf(*value) : QStringLiteral("null");
    } else if constexpr (std::is_same_v<U, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_integral_v<U>) {
        return QString::number(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        return detail::realText(static_cast<double>(value));
    } else if constexpr (std::is_same_v<U, QString>) {
        return value;
    } else if constexpr (std::is_same_v<U, std::string>) {
        return QString::fromStdString(value);
    } else if constexpr (std::is_enum_v<U>) {
        return toString(value);
    } else if constexpr (detail::IsList<U>::value) {
        return detail::joined(value, u'[', u']');
    } else if constexpr (detail::IsSet<U>::value) {
        return detail::joined(value, u'{', u'}');
    } else if constexpr (detail::IsMap<U>::value) {
        QString text = QStringLiteral("{");
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) text += QStringLiteral(", ");
            text += textOf(detail::entryKey(it)) + QStringLiteral(": ") + textOf(detail::entryValue(it));
            first = false;
        }
        return text + QLatin1Char('}');
    } else {
        return value.toString();
    }
}

template <class Range>
std::size_t sortedTextsHash(const Range& members) {
    std::vector<QString> texts;
    for (const auto& member : members) texts.push_back(textOf(member));
    std::sort(texts.begin(), texts.end());
    return deepHash(texts);
}

namespace detail {

// "nodeIds, spectrumId" as the macros stringify their field lists.
inline std::vector<std::string_view> splitNames(std::string_view list) {
    std::vector<std::string_view> names;
    std::size_t at = 0;
    while (at <= list.size()) {
        const auto comma = std::min(list.find(',', at), list.size());
        auto name = list.substr(at, comma - at);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) names.push_back(name);
        at = comma + 1;
    }
    return names;
}

template <class Tuple>
std::size_t recordHash(std::string_view recordName, const Tuple& fields) {
    std::size_t h = std::hash<std::string_view>{}(recordName);
    std::apply([&h](const auto&... field) { ((h = combine(h, deepHash(field))), ...); }, fields);
    return h;
}

template <class Tuple>
QString dataRecordText(std::string_view recordName, std::string_view fieldList, const Tuple& fields) {
    const auto names = splitNames(fieldList);
    QString text = QString::fromLatin1(recordName.data(), static_cast<qsizetype>(recordName.size())) +
                   QLatin1Char('(');
    std::size_t index = 0;
    std::apply(
        [&](const auto&... field) {
            ((text += (index ? QStringLiteral(", ") : QString()) +
                      QString::fromLatin1(names[index].data(), static_cast<qsizetype>(names[index].size())) +
                      QStringLiteral(": ") + textOf(field),
              ++index),
             ...);
        },
        fields);
    return text + QLatin1Char(')');
}

inline QString instanceText(std::string_view recordName) {
    return QStringLiteral("Instance of '") +
           QString::fromLatin1(recordName.data(), static_cast<qsizetype>(recordName.size())) +
           QLatin1Char('\'');
}

}  // namespace detail

// A record declared with one of the macros below.
template <class T>
concept ValueSemanticRecord = requires(const T& record) {
    typename T::ValueSemanticsTag;
    { record.hashCode() } -> std::convertible_to<std::size_t>;
};

}  // namespace platform::state

template <platform::state::ValueSemanticRecord T>
struct std::hash<T> {
    std::size_t operator()(const T& record) const noexcept { return record.hashCode(); }
};

#define LORVAN_VALUE_SEMANTICS_EQUALITY_(Name, ...)                                           \
    using ValueSemanticsTag = void;                                                          \
    static constexpr std::string_view kValueRecordName = #Name;                              \
    [[nodiscard]] auto valueFields() const { return std::tie(__VA_ARGS__); }                 \
    [[maybe_unused]] friend bool operator==(const Name& a, const Name& b) {                  \
        return ::platform::state::deepEquals(a.valueFields(), b.valueFields());              \
    }                                                                                        \
    [[nodiscard]] std::size_t hashCode() const {                                             \
        return ::platform::state::detail::recordHash(kValueRecordName, valueFields());       \
    }

// Rule A: data records.
#define LORVAN_DATA_RECORD(Name, ...)                                                         \
    LORVAN_VALUE_SEMANTICS_EQUALITY_(Name, __VA_ARGS__)                                      \
    [[nodiscard]] QString toString() const {                                                 \
        return ::platform::state::detail::dataRecordText(kValueRecordName, #__VA_ARGS__,     \
                                                         valueFields());                     \
    }

// Rule B: value records.
#define LORVAN_VALUE_RECORD(Name, ...)                                                        \
    LORVAN_VALUE_SEMANTICS_EQUALITY_(Name, __VA_ARGS__)                                      \
    [[nodiscard]] QString toString() const {                                                 \
        return ::platform::state::detail::instanceText(kValueRecordName);                    \
    }

#define LORVAN_VALUE_RECORD_OWN_TEXT(Name, ...) LORVAN_VALUE_SEMANTICS_EQUALITY_(Name, __VA_ARGS__)

// Rule C: signature records.
#define LORVAN_SIGNATURE_RECORD(Name, signatureMember)                                        \
    LORVAN_VALUE_SEMANTICS_EQUALITY_(Name, signatureMember)                                  \
    [[nodiscard]] QString toString() const {                                                 \
        return ::platform::state::detail::instanceText(kValueRecordName);                    \
    }
