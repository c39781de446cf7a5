#pragma once

#include "protocol/class_registry.h"
#include "protocol/serialization_manager.h"

#include <array>

namespace protocol {

namespace modules {
class ModuleProtocol;
}

// The app's one protocol object: the class-name table of the app's records
// and enums, and the road by which every server reply, stream message, error
// body and cached record becomes typed data. Created on first use, it lives
// for the run.
//
// Registration: generated code provides one function per schema group,
// `void registerXxx(protocol::ClassRegistry&)` (see class_registry.h), and
// the program installs each before its first decode:
//   protocol::Protocol::installGroup(&models::registerSpectrumRecords);
// A group installed twice is applied once. Nothing depends on the order of
// static initialisation.
class Protocol final : public SerializationManager {
public:
    [[nodiscard]] static Protocol& instance();
    static void installGroup(ClassRegistry::Group group);

    [[nodiscard]] const ClassRegistry& registry() const { return registry_; }

    // The six module protocols in the order in which Protocol asks them:
    // auth core, identity provider, SMS core, SMS hash, SMS crypto, WeChat core.
    [[nodiscard]] static const std::array<const modules::ModuleProtocol*, 6>& modules();
    // Runs a registration function on the own table of the module whose
    // wire prefix is `prefix` ("zoruviruv_oroz_adu_zuru."): the generated
    // installRecords() puts each module's records there. A prefix no module
    // has is a StateError.
    static void installModuleGroup(std::string_view prefix, ClassRegistry::Group group);

    // "null"; a base kind's name; a JSON object's text "__className__" with
    // its first "gen." removed, wherever it stands; a registered record or
    // enum's name; a module's answer behind the module's prefix; else none.
    [[nodiscard]] std::optional<QString> getClassNameForObject(const AnyValue& value) const override;
    [[nodiscard]] std::optional<QString> getClassNameForObject(const Json& value) const override;

    // The class-name step, the table step, the fallback chain through the
    // six modules (only TypeNotFoundError moves on) and the built-in value
    // rules, in that order; the result must be a value of `type`.
    [[nodiscard]] AnyValue deserialize(const Json& data, TypeDescriptor type) const override;
    using SerializationManager::deserialize;

    // A registry name decodes as its type; then the module prefixes in the
    // fallback order (the prefix is cut, in the envelope too, and the module
    // decodes the rest); then base decoding.
    [[nodiscard]] AnyValue decodeByClassName(Json& className, const Json& data) const override;
    [[nodiscard]] const std::string* wireNameOfType(TypeDescriptor type) const override;
    // The "__className__" entry unchanged; none for a non-object, an absent
    // or a null entry; an entry of another kind is a TypeError.
    [[nodiscard]] std::optional<std::string_view> classNameIn(const Json& data) const override;

    // Whether the value is an error record of the app's table or of a module:
    // only such a record counts as the error of a failed call.
    [[nodiscard]] bool isErrorRecord(const AnyValue& value) const;

private:
    Protocol();

    [[nodiscard]] AnyValue decode(const Json& data, TypeDescriptor type) const;

    ClassRegistry registry_;
};

}  // namespace protocol
