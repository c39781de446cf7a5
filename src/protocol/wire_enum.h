#pragma once

#include <QString>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

// The one declaration form of every enum of the program, wire or not:
//
//   LORVAN_ENUM(ServerNodeKindLike, problem, section, directory)
//   LORVAN_ENUM_WITH_DEFAULT(SmsBindFinishDecision, registerNew, bindAndLogin, registerNew)
//
// declares `enum class Name : int` with the values in declaration order, and
// beside it (found by argument-dependent lookup):
//   enumSpec(Name)  type name, value names and the optional default;
//   toString(Name)  the text form "Name.value" of logs and exception texts.
// The value names are the C++ identifiers. An enum whose wire names cannot be
// identifiers declares itself by hand in the same two parts:
//
//   enum class CosTypeLike : int { put, get };
//   constexpr protocol::EnumSpec enumSpec(CosTypeLike) { return {"CosTypeLike", "PUT, GET"}; }
//   inline QString toString(CosTypeLike value) { return protocol::enumText(value); }
//
// Reading and writing by name work for every declared enum; a wire enum
// also registers with a protocol (ClassRegistry::addEnum).
namespace protocol {

struct EnumSpec {
    std::string_view typeName;
    // The value names in declaration order, separated by commas.
    std::string_view names;
    // The index a name the enum lacks reads as; -1: such a name fails.
    int defaultIndex = -1;
};

template <class E>
concept DeclaredEnum = std::is_enum_v<E> && requires(E value) {
    { enumSpec(value) } -> std::same_as<EnumSpec>;
};

// The run-time form of one declared enum.
class EnumInfo {
public:
    EnumInfo(const EnumSpec& spec, std::type_index type);

    [[nodiscard]] const std::string& typeName() const { return typeName_; }
    [[nodiscard]] std::type_index type() const { return type_; }
    [[nodiscard]] int count() const { return static_cast<int>(names_.size()); }
    [[nodiscard]] const std::string& name(int index) const { return names_[index]; }
    [[nodiscard]] std::optional<int> defaultIndex() const { return defaultIndex_; }

    // The first value whose name equals `name` exactly (no trimming, no case
    // folding); else the default; else platform::ArgumentError
    // `Value "X" cannot be converted to "Enum"`.
    [[nodiscard]] int read(std::string_view name) const;
    // -1 when no value has this name.
    [[nodiscard]] int indexOf(std::string_view name) const;
    // "Enum.value".
    [[nodiscard]] QString text(int index) const;

private:
    std::string typeName_;
    std::type_index type_;
    std::vector<std::string> names_;
    std::optional<int> defaultIndex_;
};

template <DeclaredEnum E>
[[nodiscard]] const EnumInfo& enumInfo() {
    static const EnumInfo info(enumSpec(E{}), typeid(E));
    return info;
}

template <DeclaredEnum E>
[[nodiscard]] E enumFromName(std::string_view name) {
    return static_cast<E>(enumInfo<E>().read(name));
}

template <DeclaredEnum E>
[[nodiscard]] E enumFromName(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    return enumFromName<E>(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// The wire form: the value's name.
template <DeclaredEnum E>
[[nodiscard]] const std::string& enumWireName(E value) {
    return enumInfo<E>().name(static_cast<int>(value));
}

template <DeclaredEnum E>
[[nodiscard]] QString enumName(E value) {
    return QString::fromStdString(enumWireName(value));
}

template <DeclaredEnum E>
[[nodiscard]] QString enumText(E value) {
    return enumInfo<E>().text(static_cast<int>(value));
}

}  // namespace protocol

#define LORVAN_ENUM(Name, ...)                                                              \
    enum class Name : int { __VA_ARGS__ };                                                 \
    [[maybe_unused]] constexpr ::protocol::EnumSpec enumSpec(Name) { return {#Name, #__VA_ARGS__}; } \
    [[maybe_unused]] inline QString toString(Name value) { return ::protocol::enumText(value); }

#define LORVAN_ENUM_WITH_DEFAULT(Name, Default, ...)                                        \
    enum class Name : int { __VA_ARGS__ };                                                 \
    [[maybe_unused]] constexpr ::protocol::EnumSpec enumSpec(Name) {                       \
        return {#Name, #__VA_ARGS__, static_cast<int>(Name::Default)};                     \
    }                                                                                      \
    [[maybe_unused]] inline QString toString(Name value) { return ::protocol::enumText(value); }
