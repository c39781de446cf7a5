/*
 * Turns JSON into typed values by steps that call back into each other. An envelope is split into
 * a name and its data for decodeByClassName, while typed decoding applies table rules through
 * applyRule and hands base kinds to the codec readers. List and map elements re-enter the virtual
 * deserialize, so nested data takes the full path again. decodeByOwnClassName can jump from typed
 * decoding to the name path, and a ClassNameStep held during that jump stops the same data from
 * going round. Failures travel as exceptions, and their type decides whether a caller tries
 * another way.
 */
#include "protocol/serialization_manager.h"

#include "platform/json/json_text.h"
#include "protocol/decode_session.h"
#include "protocol/protocol_errors.h"
#include "protocol/protocol_model.h"
#include "protocol/value_codec.h"

namespace protocol {

namespace {

using platform::json::toQString;

// The static gives a null whose address outlives the call, so the envelope readers can point at it
// when "data" is absent.
const Json& nullJson() {
    static const Json value;
    return value;
}

// A name that is not a string is shown as its JSON text, so that an error about a name of 5 still
// says what stood there.
QString nameText(const Json& className) {
    return className.is_string() ? toQString(className.get_ref<const std::string&>())
                                 : toQString(platform::json::encode(className));
}

}  // namespace

SerializationManager::~SerializationManager() = default;

AnyValue SerializationManager::deserializeByClassName(Json& envelope) const {
    Json absentName;
    // Points into the envelope when the name exists, because routeByClassName writes the cut name
    // through this reference. With no name it stays on the local null, which is not a string and
    // so ends in decodeBase's FormatError.
    Json* className = &absentName;
    const Json* data = &nullJson();
    if (envelope.is_object()) {
        if (const auto it = envelope.find("className"); it != envelope.end()) className = &*it;
        if (const auto it = envelope.find("data"); it != envelope.end()) data = &*it;
    }
    return decodeByClassName(*className, *data);
}

AnyValue SerializationManager::deserializeByClassName(const Json& envelope) const {
    Json className;
    const Json* data = &nullJson();
    if (envelope.is_object()) {
        // Only the name is copied: a prefix cut then changes the copy, while the data is still
        // passed by reference.
        if (const auto it = envelope.find("className"); it != envelope.end()) className = *it;
        if (const auto it = envelope.find("data"); it != envelope.end()) data = &*it;
    }
    return decodeByClassName(className, *data);
}

std::optional<QString> SerializationManager::getClassNameForType(TypeDescriptor type) const {
    const std::string* name = wireNameOfType(type);
    if (!name) return std::nullopt;
    return toQString(*name);
}

std::optional<QString> SerializationManager::getClassNameFromObjectJson(const Json& data) const {
    const auto name = classNameIn(data);
    if (!name) return std::nullopt;
    return toQString(*name);
}

std::optional<QString> SerializationManager::nameOfJson(const Json& value, std::string_view cut) {
    if (const auto base = baseNameOf(value)) return toQString(*base);
    if (!value.is_object()) return std::nullopt;
    const auto entry = value.find("__className__");
    if (entry == value.end() || !entry->is_string()) return std::nullopt;
    std::string name = entry->get<std::string>();
    // Removes one occurrence by position, not just a leading one: cutting "m." from "m.m.Node"
    // leaves "m.Node".
    if (const auto at = name.find(cut); at != std::string::npos) name.erase(at, cut.size());
    return toQString(name);
}

std::optional<std::string_view> SerializationManager::baseNameOf(const AnyValue& value) {
    if (const auto kind = value.baseKind()) return wireName(*kind);
    return std::nullopt;
}

std::optional<std::string_view> SerializationManager::baseNameOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return wireName(BaseKind::Null);
    // Signed and unsigned numbers share one name. A number stored as a float is Double even if its
    // value is whole, and arrays and objects fall to the default and get no name.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return wireName(BaseKind::Int);
    case Json::value_t::number_float: return wireName(BaseKind::Double);
    case Json::value_t::string: return wireName(BaseKind::String);
    case Json::value_t::boolean: return wireName(BaseKind::Bool);
    default: return std::nullopt;
    }
}

AnyValue SerializationManager::decodeBase(const Json& className, const Json& data) const {
    if (className.is_string()) {
        const std::string& name = className.get_ref<const std::string&>();
        if (const auto kind = baseKindNamed(name)) {
            if (*kind == BaseKind::Null) return {};
            // Goes through the virtual deserialize, so this protocol's own table is asked before
            // the built-in rules.
            return deserialize(data, TypeDescriptor::base(*kind));
        }
    }
    throw FormatError(QStringLiteral("No deserialization found for type named ") + nameText(className));
}

AnyValue SerializationManager::decodeBuiltIn(const Json& data, TypeDescriptor type) {
    TypeDescriptor plain = type;
    // Unwraps one nullable layer, and only around a base kind. A nullable list keeps its form and
    // fails the next check, so the error names the full type.
    if (type.isNullable() && type.inner().form() == TypeDescriptor::Form::Base) {
        if (data.is_null()) return {};
        plain = type.inner();
    }
    // The exception type matters: decodeInOrder catches TypeNotFoundError to ask the next
    // protocol, while other errors end its search.
    if (plain.form() != TypeDescriptor::Form::Base)
        throw TypeNotFoundError(QStringLiteral("No deserialization found for type ") + type.nameText());
    if (data.is_null()) codec::throwWrongKind(plain.name(), data);

    switch (plain.baseKind()) {
    case BaseKind::Int: return codec::readInt(data);
    case BaseKind::Double: return codec::readDouble(data);
    case BaseKind::String: return codec::readString(data);
    case BaseKind::Bool: return codec::readBool(data);
    case BaseKind::DateTime: return codec::readTimestamp(data);
    case BaseKind::ByteData: return codec::readByteData(data);
    case BaseKind::Duration: return codec::readDuration(data);
    case BaseKind::UuidValue: return codec::readUuid(data);
    case BaseKind::Uri: return codec::readUri(data);
    case BaseKind::Vector: return codec::readVector(data);
    case BaseKind::SparseVector: return codec::readSparseVector(data);
    case BaseKind::HalfVector: return codec::readHalfVector(data);
    case BaseKind::Bit: return codec::readBit(data);
    case BaseKind::BigInt: return codec::readBigInt(data);
    // Null has no reader, so it leaves the switch and is reported as a type without a rule.
    case BaseKind::Null: break;
    }
    throw TypeNotFoundError(QStringLiteral("No deserialization found for type ") + type.nameText());
}

AnyValue SerializationManager::applyRule(const DecodeRule& rule, const Json& data,
                                         const SerializationManager& elements) {
    using Kind = DecodeRule::Kind;
    switch (rule.kind) {
    // The nullable kinds only add a null test and then fall through, so the kind check and the
    // read are the same as for the plain form.
    case Kind::NullableRecord:
        if (data.is_null()) return {};
        [[fallthrough]];
    case Kind::Record:
        if (!data.is_object()) codec::throwWrongKind(rule.entry->type.name(), data);
        return rule.entry->read(data);
    case Kind::NullableEnum:
        if (data.is_null()) return {};
        [[fallthrough]];
    case Kind::Enum:
        if (!data.is_string()) codec::throwWrongKind(rule.entry->type.name(), data);
        return rule.entry->read(data);
    case Kind::NullableList:
        if (data.is_null()) return {};
        [[fallthrough]];
    case Kind::List: {
        if (!data.is_array()) codec::throwWrongKind(rule.element.list().name(), data);
        AnyList list;
        list.reserve(data.size());
        // Elements use the full typed decoding of `elements`, so one may carry its own class name.
        // An exception from one element abandons the whole list.
        for (const Json& element : data) list.push_back(elements.deserialize(element, rule.element));
        return AnyValue(std::move(list));
    }
    // Maps have no nullable kind here, so null data fails the object check. Entries are appended
    // in the order the JSON object yields them.
    case Kind::Map: {
        if (!data.is_object()) codec::throwWrongKind(TypeDescriptor::map(rule.element).name(), data);
        AnyMap map;
        map.reserve(data.size());
        for (auto it = data.begin(); it != data.end(); ++it)
            map.emplace_back(toQString(it.key()), elements.deserialize(it.value(), rule.element));
        return AnyValue(std::move(map));
    }
    }
    throw TypeNotFoundError(QStringLiteral("No deserialization rule"));
}

std::optional<AnyValue> SerializationManager::decodeByOwnClassName(const Json& data, TypeDescriptor type) const {
    const auto name = classNameIn(data);
    // None means "carry on with the next step", not failure. The name path may decode this same
    // object again under the named type; the step marker makes that second entry return here
    // instead of recursing without end.
    if (!name || detail::ClassNameStep::isUnderWay(data)) return std::nullopt;
    const std::string* own = wireNameOfType(type);
    // When the name is just the expected type's own, the table rule does the work and no detour is
    // needed.
    if (own && *name == *own) return std::nullopt;
    try {
        const detail::ClassNameStep step(data);
        // decodeByClassName may rewrite the name, so it gets its own copy and `data` stays
        // unchanged. The whole object is passed as data, since here the name sits among the
        // fields.
        Json className = std::string(*name);
        return checkedAs(decodeByClassName(className, data), type);
    } catch (const FormatError&) {
        // A name nobody can place, or a text inside the named record that
        // does not parse: the data is decoded as the expected type instead.
        return std::nullopt;
    }
}

AnyValue SerializationManager::checkedAs(AnyValue value, TypeDescriptor type) {
    if (isValueOf(value, type)) return value;
    throw TypeError(QStringLiteral("type '%1' is not a subtype of type '%2'")
                        .arg(toQString(value.typeName()), type.nameText()));
}

bool isValueOf(const AnyValue& value, TypeDescriptor type) {
    using Form = TypeDescriptor::Form;
    switch (type.form()) {
    case Form::Any: return true;
    // Null is accepted by this layer alone; otherwise the value must fit the wrapped type.
    case Form::Nullable: return value.isNull() || isValueOf(value, type.inner());
    case Form::Base: {
        const auto kind = value.baseKind();
        // Kinds must match exactly: an Int value is not accepted where Double is expected.
        return kind && *kind == type.baseKind();
    }
    case Form::Named: {
        const auto named = value.namedType();
        const bool isRecord = value.record() != nullptr;
        // The C++ type alone is not enough: the value must also hold a record exactly when the
        // descriptor's category says Record.
        return named && *named == type.cppType() && isRecord == (type.category() == NamedCategory::Record);
    }
    case Form::List: {
        const AnyList* list = value.list();
        if (!list) return false;
        // Checks the elements recursively and stops at the first misfit. An empty list fits every
        // list type.
        for (const AnyValue& element : *list)
            if (!isValueOf(element, type.inner())) return false;
        return true;
    }
    case Form::Map: {
        const AnyMap* map = value.map();
        if (!map) return false;
        for (const auto& [key, element] : *map)
            if (!isValueOf(element, type.inner())) return false;
        return true;
    }
    }
    return false;
}

}  // namespace protocol
