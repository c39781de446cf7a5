#pragma once

#include "protocol/any_value.h"
#include "protocol/type_descriptor.h"
#include "protocol/wire_type.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The class-name table of one protocol (the app's Protocol or one module's)
// and the registration hook through which records and enums enter it.
//
// Each record or enum registers:
//   its wire name        bare: "ServerNode", "SmsLoginException"; a module's
//                        prefix is the table's, not the name's;
//   its descriptor       the plain form; the nullable form comes with it;
//   its reader           AnyValue(const Json&), given a JSON object (record)
//                        or a text (enum);
//   its recogniser       the C++ type of its values, by which a value is named;
//   its error flag       whether it is an error record (the error of a failed
//                        call or of a method-stream exception);
//   its list forms       none, the list, or the list and the nullable list;
//   its secret fields    keys that log lines print as "***".
//
// Generated code writes one registration function per schema group:
//
//   void registerSpectrumRecords(protocol::ClassRegistry& registry) {
//       registry.addRecord<ServerNode>({.lists = protocol::ListForms::ListAndNullableList});
//       registry.addRecord<ServerException>({.isError = true});
//       registry.addEnum<ServerNodeKind>();
//   }
//
// and the program hands each to Protocol::installGroup before the first
// decode. addRecord<R> takes the name from R::kTypeName, the reader from
// R::fromJson and the recogniser from R itself; addEnum<E> takes all three
// from the enum's declaration. Names and lookups are hash lookups, so the
// cost of a decode does not grow with the table.
namespace protocol {

enum class ListForms { None, List, ListAndNullableList };

struct ClassEntry {
    using Reader = AnyValue (*)(const Json& json);

    std::string name;
    TypeDescriptor type;
    std::type_index cppType = typeid(void);
    Reader read = nullptr;
    bool isError = false;
    ListForms lists = ListForms::None;
    std::vector<std::string> secretFields;
};

struct RecordOptions {
    bool isError = false;
    ListForms lists = ListForms::None;
    std::vector<std::string> secretFields = {};
};

struct EnumOptions {
    ListForms lists = ListForms::None;
};

// What the decoding table does for one expected type.
struct DecodeRule {
    enum class Kind { Record, NullableRecord, Enum, NullableEnum, List, NullableList, Map };

    Kind kind;
    const ClassEntry* entry = nullptr;  // for the record and enum kinds
    TypeDescriptor element;             // a list's element, a map's value
};

class ClassRegistry {
public:
    using Group = void (*)(ClassRegistry& registry);

    // `prefix` is what the table's names carry on the wire: empty for the
    // app's Protocol, "<module name>." for a module.
    explicit ClassRegistry(std::string prefix = {});
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    template <ProtocolRecord R>
    void addRecord(RecordOptions options = {}) {
        ClassEntry entry;
        entry.name = std::string(R::kTypeName);
        entry.type = WireType<R>::descriptor();
        entry.cppType = typeid(R);
        entry.read = [](const Json& json) { return AnyValue(R::fromJson(json)); };
        entry.isError = options.isError;
        entry.lists = options.lists;
        entry.secretFields = std::move(options.secretFields);
        add(std::move(entry));
    }

    template <DeclaredEnum E>
    void addEnum(EnumOptions options = {}) {
        ClassEntry entry;
        entry.name = enumInfo<E>().typeName();
        entry.type = WireType<E>::descriptor();
        entry.cppType = typeid(E);
        entry.read = [](const Json& json) { return AnyValue(EnumValue::of(WireType<E>::read(json))); };
        entry.lists = options.lists;
        add(std::move(entry));
    }

    // The general form behind both. Registering the same name for the same
    // type again changes nothing; a name or a type already taken by another
    // entry throws platform::StateError.
    void add(ClassEntry entry);

    // List forms of an element type that is no entry of this table (the
    // built-in text, integer and UUID lists), and map forms from text.
    void addListForms(TypeDescriptor element, ListForms forms);
    void addMapForm(TypeDescriptor value);

    // Runs a registration function once; a group given again is skipped.
    void apply(Group group);

    [[nodiscard]] const std::string& prefix() const { return prefix_; }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

    [[nodiscard]] const ClassEntry* byName(std::string_view name) const;
    // Plain forms only: a nullable form or a list has no name.
    [[nodiscard]] const ClassEntry* byType(TypeDescriptor type) const;
    [[nodiscard]] const ClassEntry* byCppType(std::type_index type) const;
    [[nodiscard]] const DecodeRule* rule(TypeDescriptor type) const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };

    void addRule(TypeDescriptor type, DecodeRule rule);

    std::string prefix_;
    std::deque<ClassEntry> entries_;
    std::unordered_map<std::string, const ClassEntry*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<TypeDescriptor, const ClassEntry*> byType_;
    std::unordered_map<std::type_index, const ClassEntry*> byCppType_;
    std::unordered_map<TypeDescriptor, DecodeRule> rules_;
    std::unordered_set<Group> applied_;
};

}  // namespace protocol
