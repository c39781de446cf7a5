#pragma once

#include "protocol/class_registry.h"
#include "protocol/serialization_manager.h"

#include <string>
#include <string_view>
#include <vector>

namespace protocol::modules {

// The protocol of one sign-in module: its own class-name table under its
// wire prefix, and the other modules it asks, in its own order, for names,
// envelopes and types it does not know. Each concrete module is one instance,
// created on first use and kept for the run. The records and enums are
// generated from their schemas (src/protocol/models/schema/*_module.toml)
// and enter the table through protocol::models::installRecords().
class ModuleProtocol : public SerializationManager {
public:
    [[nodiscard]] const std::string& prefix() const { return registry_.prefix(); }
    [[nodiscard]] const ClassRegistry& registry() const { return registry_; }
    [[nodiscard]] const std::vector<const ModuleProtocol*>& otherModules() const { return others_; }

    // Adds a group of the module's records and enums to its table; see
    // Protocol::installModuleGroup.
    void install(ClassRegistry::Group group) { registry_.apply(group); }

    // Base names; then a JSON object's text class name with the first
    // occurrence of this module's own prefix removed, wherever it stands;
    // then the module's own records and enums by their bare names; then the
    // other modules' answers, each behind that module's prefix.
    [[nodiscard]] std::optional<QString> getClassNameForObject(const AnyValue& value) const override;
    [[nodiscard]] std::optional<QString> getClassNameForObject(const Json& value) const override;

    // A class name that differs from the expected type's own name is decoded
    // by name first (a format error there is swallowed); then the module's
    // own types and their nullable forms; then the other modules, moving on
    // only on TypeNotFoundError; then the built-in value rules.
    [[nodiscard]] AnyValue deserialize(const Json& data, TypeDescriptor type) const override;
    using SerializationManager::deserialize;

    // An own name decodes through this module; a name behind another
    // module's prefix has the prefix cut (in the envelope too) and goes to
    // that module; anything else is base decoding.
    [[nodiscard]] AnyValue decodeByClassName(Json& className, const Json& data) const override;
    [[nodiscard]] const std::string* wireNameOfType(TypeDescriptor type) const override;
    // None unless `data` is an object with a "__className__" entry; an entry
    // that is not a text (null included) is a TypeError; the module's own
    // prefix is cut from the start.
    [[nodiscard]] std::optional<std::string_view> classNameIn(const Json& data) const override;

protected:
    ModuleProtocol(std::string_view prefix, std::vector<const ModuleProtocol*> others);

    ClassRegistry registry_;

private:
    std::vector<const ModuleProtocol*> others_;
};

}  // namespace protocol::modules
