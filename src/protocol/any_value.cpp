/*
 * Inspects, unpacks and serialises a value whose type is known only at run time, held in one
 * variant. The position of the active alternative doubles as its base kind, while lists and maps
 * sit behind shared pointers, so copies of a value share them. Naming a record goes through its
 * JSON form, whereas recognising it uses its dynamic C++ type.
 */
#include "protocol/any_value.h"

#include "protocol/protocol_model.h"
#include "protocol/value_codec.h"

namespace protocol {

AnyValue::AnyValue(Record value) {
    // A null record leaves the variant at monostate, so the other methods can dereference a held
    // record without a check.
    if (value) value_ = std::move(value);
}

std::optional<BaseKind> AnyValue::baseKind() const {
    const auto index = static_cast<int>(value_.index());
    // The first fifteen alternatives follow BaseKind's order: a bool sits at index 4, which is
    // BaseKind::Bool, while an enum value at index 15 gives nullopt.
    if (index < kBaseKindCount) return static_cast<BaseKind>(index);
    return std::nullopt;
}

const AnyList* AnyValue::list() const {
    const auto* held = std::get_if<std::shared_ptr<AnyList>>(&value_);
    return held ? held->get() : nullptr;
}

const AnyMap* AnyValue::map() const {
    const auto* held = std::get_if<std::shared_ptr<AnyMap>>(&value_);
    return held ? held->get() : nullptr;
}

AnyList AnyValue::takeList() {
    auto* held = std::get_if<std::shared_ptr<AnyList>>(&value_);
    if (!held || !*held) return {};
    // Only a sole holder may be moved from; when another value shares the list, it is copied so
    // that the other keeps its elements.
    return held->use_count() == 1 ? std::move(**held) : **held;
}

AnyMap AnyValue::takeMap() {
    auto* held = std::get_if<std::shared_ptr<AnyMap>>(&value_);
    if (!held || !*held) return {};
    return held->use_count() == 1 ? std::move(**held) : **held;
}

platform::json::Json AnyValue::toJson() const {
    using Json = platform::json::Json;
    return std::visit(
        [](const auto& held) -> Json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Json();
            } else if constexpr (std::is_same_v<T, EnumValue>) {
                return Json(held.name());
            } else if constexpr (std::is_same_v<T, Record>) {
                return held->toJson();
            } else if constexpr (std::is_same_v<T, std::shared_ptr<AnyList>>) {
                Json array = Json::array();
                for (const AnyValue& element : *held) array.push_back(element.toJson());
                return array;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<AnyMap>>) {
                Json object = Json::object();
                // Assigning by key means that a repeated key keeps its last value.
                for (const auto& [key, element] : *held) object[key.toStdString()] = element.toJson();
                return object;
            } else {
                return codec::write(held);
            }
        },
        value_);
}

std::optional<std::type_index> AnyValue::namedType() const {
    if (const auto* r = record()) {
        // Through a reference to the object, typeid gives the derived record's type instead of
        // ProtocolModel.
        const ProtocolModel& model = **r;
        return std::type_index(typeid(model));
    }
    if (const auto* e = enumValue()) return e->info->type();
    return std::nullopt;
}

std::string AnyValue::typeName() const {
    if (const auto kind = baseKind()) return *kind == BaseKind::Null ? "Null" : std::string(wireName(*kind));
    if (const auto* e = enumValue()) return e->info->typeName();
    if (const auto* r = record()) {
        const Json json = (*r)->toJson();
        const auto name = json.find("__className__");
        return name != json.end() && name->is_string() ? name->get<std::string>() : "ProtocolModel";
    }
    return list() ? "List<dynamic>" : "Map<String, dynamic>";
}

}  // namespace protocol
