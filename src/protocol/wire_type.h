#pragma once

#include "platform/json/json_text.h"
#include "protocol/any_value.h"
#include "protocol/protocol_errors.h"
#include "protocol/protocol_model.h"
#include "protocol/text_map.h"
#include "protocol/type_descriptor.h"
#include "protocol/value_codec.h"
#include "protocol/wire_enum.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// How a C++ type stands for an expected type of typed decoding. The tag
// types and the values they give:
//
//   std::int64_t, double, QString, bool, Timestamp, QByteArray, Duration,
//   Uuid, QUrl, BigInt, Vector, SparseVector, HalfVector, Bit
//                          the base kinds, themselves
//   E (a declared enum)    E
//   R (a record class)     std::shared_ptr<const R>
//   std::optional<X>       the nullable form: std::optional<value of X>, and
//                          for a record std::shared_ptr<const R> (null: none)
//   std::vector<X>         a list: std::vector<value of X>
//   TextMap<X>             a map from text: TextMap<value of X>
//   AnyValue               no expected type: AnyValue
//
// Each WireType<T> gives descriptor(), fromAny() (the typed value of a
// decoded AnyValue that matches the descriptor) and, for the kinds a record
// reads in place rather than through typed decoding (base kinds and enums),
// read(). Writing goes by the value's own C++ type: toWire() below.
namespace protocol {

template <class T>
struct WireType;

template <class R>
concept ProtocolRecord = std::derived_from<R, ProtocolModel> && requires {
    { R::kTypeName } -> std::convertible_to<std::string_view>;
};

template <class T>
concept WireTyped = requires { typename WireType<T>::Value; };

namespace detail {

template <class T, BaseKind Kind, auto Read>
struct BaseWireType {
    using Value = T;
    static constexpr bool kReadsInPlace = true;
    [[nodiscard]] static TypeDescriptor descriptor() { return TypeDescriptor::base(Kind); }
    [[nodiscard]] static Value read(const Json& json) { return Read(json); }
    [[nodiscard]] static Value fromAny(AnyValue&& value) { return *value.get<T>(); }
};

}  // namespace detail

template <>
struct WireType<std::int64_t> : detail::BaseWireType<std::int64_t, BaseKind::Int, &codec::readInt> {};
template <>
struct WireType<double> : detail::BaseWireType<double, BaseKind::Double, &codec::readDouble> {};
template <>
struct WireType<QString> : detail::BaseWireType<QString, BaseKind::String, &codec::readString> {};
template <>
struct WireType<bool> : detail::BaseWireType<bool, BaseKind::Bool, &codec::readBool> {};
template <>
struct WireType<Timestamp> : detail::BaseWireType<Timestamp, BaseKind::DateTime, &codec::readTimestamp> {};
template <>
struct WireType<QByteArray> : detail::BaseWireType<QByteArray, BaseKind::ByteData, &codec::readByteData> {};
template <>
struct WireType<Duration> : detail::BaseWireType<Duration, BaseKind::Duration, &codec::readDuration> {};
template <>
struct WireType<Uuid> : detail::BaseWireType<Uuid, BaseKind::UuidValue, &codec::readUuid> {};
template <>
struct WireType<QUrl> : detail::BaseWireType<QUrl, BaseKind::Uri, &codec::readUri> {};
template <>
struct WireType<BigInt> : detail::BaseWireType<BigInt, BaseKind::BigInt, &codec::readBigInt> {};
template <>
struct WireType<Vector> : detail::BaseWireType<Vector, BaseKind::Vector, &codec::readVector> {};
template <>
struct WireType<SparseVector>
    : detail::BaseWireType<SparseVector, BaseKind::SparseVector, &codec::readSparseVector> {};
template <>
struct WireType<HalfVector> : detail::BaseWireType<HalfVector, BaseKind::HalfVector, &codec::readHalfVector> {};
template <>
struct WireType<Bit> : detail::BaseWireType<Bit, BaseKind::Bit, &codec::readBit> {};

template <DeclaredEnum E>
struct WireType<E> {
    using Value = E;
    static constexpr bool kReadsInPlace = true;
    [[nodiscard]] static TypeDescriptor descriptor() {
        static const TypeDescriptor type =
            TypeDescriptor::named(enumInfo<E>().typeName(), typeid(E), NamedCategory::Enum);
        return type;
    }
    // A text, read by name (the enum's default or an ArgumentError for a
    // name it lacks); any other JSON value is a type error.
    [[nodiscard]] static Value read(const Json& json) {
        if (!json.is_string()) codec::throwWrongKind(enumInfo<E>().typeName(), json);
        return enumFromName<E>(std::string_view(json.get_ref<const std::string&>()));
    }
    [[nodiscard]] static Value fromAny(AnyValue&& value) { return static_cast<E>(value.enumValue()->index); }
};

template <ProtocolRecord R>
struct WireType<R> {
    using Value = std::shared_ptr<const R>;
    static constexpr bool kReadsInPlace = false;
    [[nodiscard]] static TypeDescriptor descriptor() {
        static const TypeDescriptor type = TypeDescriptor::named(R::kTypeName, typeid(R), NamedCategory::Record);
        return type;
    }
    [[nodiscard]] static Value fromAny(AnyValue&& value) {
        return std::static_pointer_cast<const R>(*value.record());
    }
};

template <class T>
struct WireType<std::optional<T>> {
    using Inner = WireType<T>;
    static constexpr bool kIsRecord = ProtocolRecord<T>;
    using Value = std::conditional_t<kIsRecord, typename Inner::Value, std::optional<typename Inner::Value>>;
    static constexpr bool kReadsInPlace = Inner::kReadsInPlace;
    [[nodiscard]] static TypeDescriptor descriptor() {
        static const TypeDescriptor type = Inner::descriptor().nullable();
        return type;
    }
    [[nodiscard]] static Value read(const Json& json)
        requires Inner::kReadsInPlace
    {
        if (json.is_null()) return std::nullopt;
        return Inner::read(json);
    }
    [[nodiscard]] static Value fromAny(AnyValue&& value) {
        if (value.isNull()) return Value{};
        return Inner::fromAny(std::move(value));
    }
};

template <class T>
struct WireType<std::vector<T>> {
    using Inner = WireType<T>;
    using Value = std::vector<typename Inner::Value>;
    static constexpr bool kReadsInPlace = false;
    [[nodiscard]] static TypeDescriptor descriptor() {
        static const TypeDescriptor type = Inner::descriptor().list();
        return type;
    }
    [[nodiscard]] static Value fromAny(AnyValue&& value) {
        AnyList list = value.takeList();
        Value values;
        values.reserve(list.size());
        for (AnyValue& element : list) values.push_back(Inner::fromAny(std::move(element)));
        return values;
    }
};

template <class T>
struct WireType<TextMap<T>> {
    using Inner = WireType<T>;
    using Value = TextMap<typename Inner::Value>;
    static constexpr bool kReadsInPlace = false;
    [[nodiscard]] static TypeDescriptor descriptor() {
        static const TypeDescriptor type = TypeDescriptor::map(Inner::descriptor());
        return type;
    }
    [[nodiscard]] static Value fromAny(AnyValue&& value) {
        AnyMap map = value.takeMap();
        Value result;
        result.entries.reserve(map.size());
        for (auto& [key, element] : map) result.entries.emplace_back(std::move(key), Inner::fromAny(std::move(element)));
        return result;
    }
};

template <>
struct WireType<AnyValue> {
    using Value = AnyValue;
    static constexpr bool kReadsInPlace = false;
    [[nodiscard]] static TypeDescriptor descriptor() { return TypeDescriptor::any(); }
    [[nodiscard]] static Value fromAny(AnyValue&& value) { return std::move(value); }
};

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class T>
struct IsTextMap<TextMap<T>> : std::true_type {};
template <class T>
struct IsRecordPointer : std::false_type {};
template <class R>
struct IsRecordPointer<std::shared_ptr<const R>> : std::bool_constant<std::derived_from<R, ProtocolModel>> {};
}  // namespace detail

// The wire form of a value, by its C++ type: what a record's writer and the
// RPC transport's argument encoding put into JSON. Base kinds as the value
// codec writes them, enums by name, records by their toJson, an absent
// optional or a null record as null, lists and maps element by element.
template <class V>
[[nodiscard]] Json toWire(const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<V>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        return Json(static_cast<double>(value));
    } else if constexpr (DeclaredEnum<V>) {
        return Json(enumWireName(value));
    } else if constexpr (detail::IsRecordPointer<V>::value) {
        return value ? value->toJson() : Json();
    } else if constexpr (detail::IsOptional<V>::value) {
        return value ? toWire(*value) : Json();
    } else if constexpr (detail::IsVector<V>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(toWire(element));
        return array;
    } else if constexpr (detail::IsTextMap<V>::value) {
        Json object = Json::object();
        for (const auto& [key, element] : value.entries)
            object[platform::json::toStdString(key)] = toWire(element);
        return object;
    } else if constexpr (std::is_same_v<V, AnyValue>) {
        return value.toJson();
    } else {
        return codec::write(value);
    }
}

}  // namespace protocol
