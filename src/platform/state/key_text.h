#pragma once

#include <QString>
#include <QUuid>

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform::state {

// The text form of a family key, used in a member's text form
// ("productMindMapProvider(42)"), in errors and in logs.
//
// Integers print as numbers, truth values as true/false, texts as themselves,
// ids without braces, an absent optional as null, and any type with a
// `QString toString() const` member through it (records print their own
// parentheses: "teacherStudentSpectrumDetailProvider(12, 34)"). A key type
// that fits none of these specialises KeyText.
template <class K>
struct KeyText;

template <class K>
concept HasKeyText = requires(const K& key) {
    { KeyText<K>::of(key) } -> std::convertible_to<QString>;
};

template <class K>
    requires HasKeyText<K>
[[nodiscard]] QString keyText(const K& key) {
    return KeyText<K>::of(key);
}

template <class K>
    requires(std::is_integral_v<K> && !std::is_same_v<K, bool>)
struct KeyText<K> {
    static QString of(K key) { return QString::number(key); }
};

template <>
struct KeyText<bool> {
    static QString of(bool key) { return key ? QStringLiteral("true") : QStringLiteral("false"); }
};

template <>
struct KeyText<QString> {
    static QString of(const QString& key) { return key; }
};

template <>
struct KeyText<std::string> {
    static QString of(const std::string& key) { return QString::fromStdString(key); }
};

template <>
struct KeyText<QUuid> {
    static QString of(const QUuid& key) { return key.toString(QUuid::WithoutBraces); }
};

template <class K>
    requires(!std::is_integral_v<K>) && requires(const K& key) {
        { key.toString() } -> std::convertible_to<QString>;
    }
struct KeyText<K> {
    static QString of(const K& key) { return key.toString(); }
};

// Enums print through a free `toString(value)` found next to the enum.
template <class K>
    requires std::is_enum_v<K> && requires(K key) {
        { toString(key) } -> std::convertible_to<QString>;
    }
struct KeyText<K> {
    static QString of(K key) { return toString(key); }
};

template <class K>
    requires HasKeyText<K>
struct KeyText<std::optional<K>> {
    static QString of(const std::optional<K>& key) {
        return key ? keyText(*key) : QStringLiteral("null");
    }
};

// A tuple of keys prints as its elements in parentheses, and a family
// member keyed by it prints the name followed directly by them.
template <class... Ks>
    requires(HasKeyText<Ks> && ...)
struct KeyText<std::tuple<Ks...>> {
    static QString of(const std::tuple<Ks...>& key) {
        QString text = QStringLiteral("(");
        std::apply(
            [&text](const auto&... part) {
                bool first = true;
                ((text += (first ? QString() : QStringLiteral(", ")) + keyText(part), first = false), ...);
            },
            key);
        return text + QLatin1Char(')');
    }
};

template <class A, class B>
    requires HasKeyText<A> && HasKeyText<B>
struct KeyText<std::pair<A, B>> {
    static QString of(const std::pair<A, B>& key) {
        return QStringLiteral("(%1, %2)").arg(keyText(key.first), keyText(key.second));
    }
};

// Whether a key's text form brings its own parentheses (tuples do).
template <class K>
inline constexpr bool kKeyTextIsParenthesised = false;
template <class... Ks>
inline constexpr bool kKeyTextIsParenthesised<std::tuple<Ks...>> = true;
template <class A, class B>
inline constexpr bool kKeyTextIsParenthesised<std::pair<A, B>> = true;

// Objects that count by identity (a protocol record, the server client) key a
// family through a shared pointer: equal only when it is the same object.
template <class T>
struct KeyText<std::shared_ptr<T>> {
    static QString of(const std::shared_ptr<T>& key) {
        if (!key) return QStringLiteral("null");
        if constexpr (HasKeyText<std::remove_cv_t<T>>)
            return keyText(*key);
        else
            return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(key.get()), 0, 16);
    }
};

}  // namespace platform::state
