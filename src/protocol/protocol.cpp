#include "protocol/protocol.h"

#include "platform/core/failure.h"
#include "platform/json/json_text.h"
#include "protocol/decode_session.h"
#include "protocol/modules/auth_core/auth_core_protocol.h"
#include "protocol/modules/auth_idp/auth_idp_protocol.h"
#include "protocol/modules/sms/sms_core_protocol.h"
#include "protocol/modules/sms/sms_crypto_protocol.h"
#include "protocol/modules/sms/sms_hash_protocol.h"
#include "protocol/modules/wechat/wechat_core_protocol.h"
#include "protocol/protocol_errors.h"
#include "protocol/protocol_model.h"
#include "protocol/value_codec.h"

namespace protocol {

namespace {

using platform::json::toQString;

constexpr std::string_view kGenerated = "gen.";

// The built-in forms of the table: the text, integer and UUID lists, and
// the four maps from text.
void registerBuiltInForms(ClassRegistry& registry) {
    registry.addListForms(TypeDescriptor::base(BaseKind::String), ListForms::ListAndNullableList);
    registry.addListForms(TypeDescriptor::base(BaseKind::Int), ListForms::List);
    registry.addListForms(TypeDescriptor::base(BaseKind::UuidValue), ListForms::ListAndNullableList);
    registry.addMapForm(TypeDescriptor::base(BaseKind::Bool));
    registry.addMapForm(TypeDescriptor::base(BaseKind::String));
    registry.addMapForm(TypeDescriptor::base(BaseKind::Int));
    registry.addMapForm(TypeDescriptor::any());
}

}  // namespace

Protocol::Protocol() { registry_.apply(&registerBuiltInForms); }

Protocol& Protocol::instance() {
    static Protocol protocol;
    return protocol;
}

void Protocol::installGroup(ClassRegistry::Group group) { instance().registry_.apply(group); }

const std::array<const modules::ModuleProtocol*, 6>& Protocol::modules() {
    static const std::array<const modules::ModuleProtocol*, 6> chain = {
        &auth_core::AuthCoreProtocol::instance(), &auth_idp::AuthIdpProtocol::instance(),
        &sms::SmsCoreProtocol::instance(),        &sms::SmsHashProtocol::instance(),
        &sms::SmsCryptoProtocol::instance(),      &wechat::WechatCoreProtocol::instance(),
    };
    return chain;
}

void Protocol::installModuleGroup(std::string_view prefix, ClassRegistry::Group group) {
    for (const modules::ModuleProtocol* module : modules()) {
        if (module->prefix() != prefix) continue;
        // Every module instance is created non-const; only its registration
        // changes it, before the first decode.
        const_cast<modules::ModuleProtocol*>(module)->install(group);
        return;
    }
    throw platform::StateError(QStringLiteral("No module has the prefix ") + toQString(prefix));
}

std::optional<QString> Protocol::getClassNameForObject(const AnyValue& value) const {
    return nameInOrder(value, registry_, modules());
}

std::optional<QString> Protocol::getClassNameForObject(const Json& value) const {
    return nameOfJson(value, kGenerated);
}

AnyValue Protocol::deserialize(const Json& data, TypeDescriptor type) const {
    const detail::DecodeScope scope(data, type);
    scope.rethrowKnownFailure();
    try {
        return decode(data, type);
    } catch (const FormatError&) {
        scope.rememberFailure(std::current_exception());
        throw;
    }
}

AnyValue Protocol::decode(const Json& data, TypeDescriptor type) const {
    return decodeInOrder(data, type, registry_, modules());
}

AnyValue Protocol::decodeByClassName(Json& className, const Json& data) const {
    return routeByClassName(className, data, registry_, modules());
}

const std::string* Protocol::wireNameOfType(TypeDescriptor type) const {
    const ClassEntry* entry = registry_.byType(type);
    return entry ? &entry->name : nullptr;
}

std::optional<std::string_view> Protocol::classNameIn(const Json& data) const {
    if (!data.is_object()) return std::nullopt;
    const auto entry = data.find("__className__");
    if (entry == data.end() || entry->is_null()) return std::nullopt;
    if (!entry->is_string())
        throw TypeError(QStringLiteral("type '%1' is not a subtype of type 'String?' in \"__className__\"")
                            .arg(toQString(codec::jsonTypeName(*entry))));
    return std::string_view(entry->get_ref<const std::string&>());
}

bool Protocol::isErrorRecord(const AnyValue& value) const {
    if (!value.record()) return false;
    const std::type_index type = *value.namedType();
    if (const ClassEntry* entry = registry_.byCppType(type)) return entry->isError;
    for (const modules::ModuleProtocol* module : modules())
        if (const ClassEntry* entry = module->registry().byCppType(type)) return entry->isError;
    return false;
}

}  // namespace protocol
