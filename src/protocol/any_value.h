#pragma once

#include "platform/json/json.h"
#include "protocol/base_kind.h"
#include "protocol/big_int.h"
#include "protocol/timestamp.h"
#include "protocol/uuid.h"
#include "protocol/vectors.h"
#include "protocol/wire_enum.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace protocol {

class ProtocolModel;
class AnyValue;

// One value of a declared enum, with its type: what typed decoding gives for
// an enum when the type is not known at compile time.
struct EnumValue {
    const EnumInfo* info = nullptr;
    int index = 0;

    template <DeclaredEnum E>
    [[nodiscard]] static EnumValue of(E value) {
        return {&enumInfo<E>(), static_cast<int>(value)};
    }
    [[nodiscard]] const std::string& name() const { return info->name(index); }
    friend bool operator==(const EnumValue&, const EnumValue&) = default;
};

using AnyList = std::vector<AnyValue>;
// A decoded map from text, in the JSON object's order.
using AnyMap = std::vector<std::pair<QString, AnyValue>>;

// A decoded value whose type is known only at run time: the content of a
// class-name envelope, a value of a map from text to any value, and what
// typed decoding passes between its steps. The alternatives of the base
// kinds come in the order of BaseKind, so that naming a value can test them
// in that order.
class AnyValue {
public:
    using Record = std::shared_ptr<const ProtocolModel>;

    AnyValue() = default;  // no value
    AnyValue(std::int64_t value) : value_(value) {}
    AnyValue(int value) : value_(static_cast<std::int64_t>(value)) {}
    AnyValue(double value) : value_(value) {}
    AnyValue(QString value) : value_(std::move(value)) {}
    AnyValue(const char* text) : value_(QString::fromUtf8(text)) {}
    AnyValue(bool value) : value_(value) {}
    AnyValue(Timestamp value) : value_(value) {}
    AnyValue(QByteArray value) : value_(std::move(value)) {}
    AnyValue(Duration value) : value_(value) {}
    AnyValue(Uuid value) : value_(value) {}
    AnyValue(QUrl value) : value_(std::move(value)) {}
    AnyValue(Vector value) : value_(std::move(value)) {}
    AnyValue(SparseVector value) : value_(std::move(value)) {}
    AnyValue(HalfVector value) : value_(std::move(value)) {}
    AnyValue(Bit value) : value_(std::move(value)) {}
    AnyValue(BigInt value) : value_(std::move(value)) {}
    AnyValue(EnumValue value) : value_(value) {}
    AnyValue(Record value);  // a null pointer is no value
    template <class R>
        requires std::derived_from<R, ProtocolModel>
    AnyValue(std::shared_ptr<const R> record) : AnyValue(Record(std::move(record))) {}
    template <class R>
        requires std::derived_from<R, ProtocolModel>
    AnyValue(std::shared_ptr<R> record) : AnyValue(Record(std::move(record))) {}
    AnyValue(AnyList list) : value_(std::make_shared<AnyList>(std::move(list))) {}
    AnyValue(AnyMap map) : value_(std::make_shared<AnyMap>(std::move(map))) {}
    template <DeclaredEnum E>
    AnyValue(E value) : value_(EnumValue::of(value)) {}

    [[nodiscard]] bool isNull() const { return value_.index() == 0; }
    // The base kind of a base value, Null for no value; nullopt for records,
    // enum values, lists and maps.
    [[nodiscard]] std::optional<BaseKind> baseKind() const;

    // The held value of type T, or nullptr.
    template <class T>
    [[nodiscard]] const T* get() const {
        return std::get_if<T>(&value_);
    }
    [[nodiscard]] const Record* record() const { return std::get_if<Record>(&value_); }
    [[nodiscard]] const EnumValue* enumValue() const { return std::get_if<EnumValue>(&value_); }
    [[nodiscard]] const AnyList* list() const;
    [[nodiscard]] const AnyMap* map() const;
    // The list or map itself, moved out when this value is its only holder.
    [[nodiscard]] AnyList takeList();
    [[nodiscard]] AnyMap takeMap();

    // The wire form: base kinds as the value codec writes them, enums by
    // name, records by their toJson, lists and maps element by element.
    [[nodiscard]] platform::json::Json toJson() const;
    // How messages name the value's type ("int", "User", "List<dynamic>").
    [[nodiscard]] std::string typeName() const;
    // The C++ type of a record (its dynamic type) or of an enum value, by
    // which registries recognise values for naming; none for anything else.
    [[nodiscard]] std::optional<std::type_index> namedType() const;

private:
    std::variant<std::monostate, std::int64_t, double, QString, bool, Timestamp, QByteArray, Duration,
                 Uuid, QUrl, Vector, SparseVector, HalfVector, Bit, BigInt, EnumValue, Record,
                 std::shared_ptr<AnyList>, std::shared_ptr<AnyMap>>
        value_;
};

}  // namespace protocol
