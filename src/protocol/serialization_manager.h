#pragma once

#include "platform/json/json_text.h"
#include "protocol/any_value.h"
#include "protocol/protocol_errors.h"
#include "protocol/class_registry.h"
#include "protocol/type_descriptor.h"
#include "protocol/wire_type.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// What the app's Protocol and every module protocol offer: naming values,
// decoding class-name envelopes, naming types and typed decoding. Base
// decoding and the built-in value rules of the base kinds live here, shared
// by all of them.
class SerializationManager {
public:
    virtual ~SerializationManager();

    // The wire class name of a value, or none. Never fails.
    [[nodiscard]] virtual std::optional<QString> getClassNameForObject(const AnyValue& value) const = 0;
    [[nodiscard]] virtual std::optional<QString> getClassNameForObject(const Json& value) const = 0;

    // The value a class-name envelope {"className", "data"} holds. A module
    // prefix that is cut on the way is cut in the envelope's "className" too.
    [[nodiscard]] AnyValue deserializeByClassName(Json& envelope) const;
    // The same, leaving the envelope as it is.
    [[nodiscard]] AnyValue deserializeByClassName(const Json& envelope) const;

    // The wire class name of an expected type (plain forms of this table's
    // own types only), or none.
    [[nodiscard]] std::optional<QString> getClassNameForType(TypeDescriptor type) const;
    // The class name a JSON object carries, as this protocol reads it.
    [[nodiscard]] std::optional<QString> getClassNameFromObjectJson(const Json& data) const;

    // Typed decoding: `data` as a value of `type`. Never changes `data`.
    [[nodiscard]] virtual AnyValue deserialize(const Json& data, TypeDescriptor type) const = 0;

    // The typed front: deserialize<ServerNode>(json) gives a
    // std::shared_ptr<const ServerNode>, deserialize<std::vector<QString>>
    // a list of texts, and so on (see WireType).
    template <WireTyped T>
    [[nodiscard]] typename WireType<T>::Value deserialize(const Json& data) const {
        return WireType<T>::fromAny(deserialize(data, WireType<T>::descriptor()));
    }

    // The class-name path on an envelope taken apart: `className` is the
    // envelope's name slot (rewritten in place when a module prefix is cut),
    // `data` its data, which is never copied.
    [[nodiscard]] virtual AnyValue decodeByClassName(Json& className, const Json& data) const = 0;

    // The name of the expected type in this protocol's table, or nullptr.
    [[nodiscard]] virtual const std::string* wireNameOfType(TypeDescriptor type) const = 0;
    // The class name `data` carries as this protocol reads it; throws
    // TypeError for an entry of the wrong kind.
    [[nodiscard]] virtual std::optional<std::string_view> classNameIn(const Json& data) const = 0;

protected:
    // The wire name of a base value ("null" for no value), or none.
    [[nodiscard]] static std::optional<std::string_view> baseNameOf(const AnyValue& value);
    [[nodiscard]] static std::optional<std::string_view> baseNameOf(const Json& value);

    // Base decoding: "null" gives no value without reading `data`; another
    // base name decodes `data` as that kind through this protocol; anything
    // else is the FormatError "No deserialization found for type named ".
    [[nodiscard]] AnyValue decodeBase(const Json& className, const Json& data) const;

    // The built-in value rules: the base kinds and their nullable forms; any
    // other type is the TypeNotFoundError "No deserialization found for type ".
    [[nodiscard]] static AnyValue decodeBuiltIn(const Json& data, TypeDescriptor type);

    // One rule of a decoding table; elements, keys and values of lists and
    // maps go through `elements`' full typed decoding.
    [[nodiscard]] static AnyValue applyRule(const DecodeRule& rule, const Json& data,
                                            const SerializationManager& elements);

    // `value`, after checking that it is a value of `type` (TypeError if not).
    [[nodiscard]] static AnyValue checkedAs(AnyValue value, TypeDescriptor type);

    // Typed decoding in the order every protocol follows, with `own` its
    // table and `others` the protocols it asks, in its order:
    //   1. a class name that differs from the expected type's own name is
    //      decoded by name (a format error there is swallowed);
    //   2. the table's rule for the type;
    //   3. the others, moving on only on TypeNotFoundError;
    //   4. the built-in value rules.
    // The result must be a value of `type`.
    template <class Others>
    [[nodiscard]] AnyValue decodeInOrder(const Json& data, TypeDescriptor type, const ClassRegistry& own,
                                         const Others& others) const {
        if (auto named = decodeByOwnClassName(data, type)) return std::move(*named);
        if (const DecodeRule* rule = own.rule(type)) return applyRule(*rule, data, *this);
        for (const SerializationManager* other : others) {
            try {
                return checkedAs(other->deserialize(data, type), type);
            } catch (const TypeNotFoundError&) {
                // Not that protocol's type either: ask the next.
            }
        }
        return checkedAs(decodeBuiltIn(data, type), type);
    }

    // The class-name path every protocol follows: a name of `own` decodes as
    // its type through this protocol; a name behind one of the `others`'
    // prefixes has the prefix cut (in the envelope too) and goes to that
    // protocol; anything else is base decoding.
    template <class Others>
    [[nodiscard]] AnyValue routeByClassName(Json& className, const Json& data, const ClassRegistry& own,
                                            const Others& others) const {
        if (!className.is_string()) return decodeBase(className, data);
        const std::string& name = className.get_ref<const std::string&>();
        if (const ClassEntry* entry = own.byName(name)) return deserialize(data, entry->type);
        for (const auto* other : others) {
            if (name.starts_with(other->prefix())) {
                std::string bare = name.substr(other->prefix().size());
                className = std::move(bare);
                return other->decodeByClassName(className, data);
            }
        }
        return decodeBase(className, data);
    }

    // Naming a value, as every protocol does it: a base kind's name; then the
    // name of a record or enum in `own`; then the first answer of the
    // `others`, behind that protocol's prefix.
    template <class Others>
    [[nodiscard]] static std::optional<QString> nameInOrder(const AnyValue& value, const ClassRegistry& own,
                                                            const Others& others) {
        using platform::json::toQString;
        if (const auto base = baseNameOf(value)) return toQString(*base);
        const auto type = value.namedType();
        if (!type) return std::nullopt;
        if (const ClassEntry* entry = own.byCppType(*type)) return toQString(entry->name);
        for (const auto* other : others)
            if (const auto name = other->getClassNameForObject(value)) return toQString(other->prefix()) + *name;
        return std::nullopt;
    }

    // Naming JSON: a scalar by its base kind; an object by its text
    // "__className__" with the first occurrence of `cut` removed, wherever
    // it stands; anything else has no name.
    [[nodiscard]] static std::optional<QString> nameOfJson(const Json& value, std::string_view cut);

private:
    // Step 1 of decodeInOrder: the decoded value, or none when the class
    // name does not apply or could not be placed.
    [[nodiscard]] std::optional<AnyValue> decodeByOwnClassName(const Json& data, TypeDescriptor type) const;
};

// Whether `value` is a value of `type`.
[[nodiscard]] bool isValueOf(const AnyValue& value, TypeDescriptor type);

}  // namespace protocol
