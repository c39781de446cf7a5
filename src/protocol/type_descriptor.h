#pragma once

#include "protocol/base_kind.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace protocol {

namespace detail {
struct TypeNode;
}

enum class NamedCategory { Record, Enum };

// An expected type of typed decoding. Descriptors are interned: two are equal
// exactly when they describe the same type, so a record, its nullable form
// and a list of it are three different descriptors, each equal only to
// itself, and comparing or hashing one costs a pointer.
class TypeDescriptor {
public:
    enum class Form { Any, Base, Named, Nullable, List, Map };

    // No expected type: the values of a map from text to any value.
    TypeDescriptor();
    [[nodiscard]] static TypeDescriptor any() { return {}; }
    // One of the fourteen base kinds that can be expected (not Null).
    [[nodiscard]] static TypeDescriptor base(BaseKind kind);
    // A record or an enum, identified by its C++ type; `name` is how messages
    // print it. Asking again for the same C++ type gives the same descriptor.
    [[nodiscard]] static TypeDescriptor named(std::string_view name, std::type_index type,
                                              NamedCategory category);
    // A map from text to `value`.
    [[nodiscard]] static TypeDescriptor map(TypeDescriptor value);

    [[nodiscard]] TypeDescriptor nullable() const;
    [[nodiscard]] TypeDescriptor list() const;

    [[nodiscard]] Form form() const;
    [[nodiscard]] bool isNullable() const { return form() == Form::Nullable; }
    // The kind of a Base form.
    [[nodiscard]] BaseKind baseKind() const;
    // What a Nullable form makes nullable, a List form's element, a Map
    // form's value.
    [[nodiscard]] TypeDescriptor inner() const;
    // The C++ type and category of a Named form.
    [[nodiscard]] std::type_index cppType() const;
    [[nodiscard]] NamedCategory category() const;

    // "int", "SmsVerifyLoginResult?", "List<String>", "Map<String, dynamic>".
    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] QString nameText() const;

    friend bool operator==(TypeDescriptor, TypeDescriptor) = default;
    [[nodiscard]] std::size_t hash() const { return std::hash<const void*>{}(node_); }

private:
    explicit TypeDescriptor(const detail::TypeNode* node) : node_(node) {}

    const detail::TypeNode* node_;
};

}  // namespace protocol

template <>
struct std::hash<protocol::TypeDescriptor> {
    std::size_t operator()(protocol::TypeDescriptor type) const noexcept { return type.hash(); }
};
