/*
 * Binds one module's class table and its list of other modules to the shared lookup functions,
 * which get both and do the ordered search. Naming a JSON value needs only the prefix.
 */
#include "protocol/modules/module_protocol.h"

#include "platform/json/json_text.h"
#include "protocol/protocol_errors.h"
#include "protocol/protocol_model.h"
#include "protocol/value_codec.h"

namespace protocol::modules {

using platform::json::toQString;

ModuleProtocol::ModuleProtocol(std::string_view prefix, std::vector<const ModuleProtocol*> others)
    : registry_(std::string(prefix)), others_(std::move(others)) {}

std::optional<QString> ModuleProtocol::getClassNameForObject(const AnyValue& value) const {
    return nameInOrder(value, registry_, others_);
}

std::optional<QString> ModuleProtocol::getClassNameForObject(const Json& value) const {
    return nameOfJson(value, prefix());
}

AnyValue ModuleProtocol::deserialize(const Json& data, TypeDescriptor type) const {
    return decodeInOrder(data, type, registry_, others_);
}

AnyValue ModuleProtocol::decodeByClassName(Json& className, const Json& data) const {
    return routeByClassName(className, data, registry_, others_);
}

// Looks in this module's own table only; a type known just to another module gives null.
const std::string* ModuleProtocol::wireNameOfType(TypeDescriptor type) const {
    const ClassEntry* entry = registry_.byType(type);
    return entry ? &entry->name : nullptr;
}

std::optional<std::string_view> ModuleProtocol::classNameIn(const Json& data) const {
    if (!data.is_object()) return std::nullopt;
    const auto entry = data.find("__className__");
    if (entry == data.end()) return std::nullopt;
    if (!entry->is_string())
        throw TypeError(QStringLiteral("type '%1' is not a subtype of type 'String' in \"__className__\"")
                            .arg(toQString(codec::jsonTypeName(*entry))));
    // The view points into the text held by `data`, so `data` must outlive the result. Under the
    // prefix "auth_core.", "auth_core.AuthGrant" gives "AuthGrant", while "auth_idp.AuthGrant"
    // comes back whole.
    const std::string_view name = entry->get_ref<const std::string&>();
    if (name.starts_with(prefix())) return name.substr(prefix().size());
    return name;
}

}  // namespace protocol::modules
