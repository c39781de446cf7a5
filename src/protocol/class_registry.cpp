/*
 * Builds the lookup tables that decoding consults: entries are found by wire name, descriptor or
 * C++ type, and rules tell how an expected type is read. Registration checks an entry, stores it
 * once and derives from it the rules for its plain, nullable and list forms. A lookup for an
 * unregistered key returns null.
 */
#include "protocol/class_registry.h"

#include "platform/core/failure.h"
#include "platform/json/json_text.h"
#include "protocol/log_form.h"

namespace protocol {

ClassRegistry::ClassRegistry(std::string prefix) : prefix_(std::move(prefix)) {}

void ClassRegistry::add(ClassEntry entry) {
    if (entry.type.form() != TypeDescriptor::Form::Named || !entry.read)
        throw platform::ArgumentError(QStringLiteral("A class entry needs a named type and a reader: ") +
                                      platform::json::toQString(entry.name));
    if (const ClassEntry* existing = byName(entry.name)) {
        // The same name with the same C++ type counts as a repeat: the first entry stays and the
        // new one's options are ignored.
        if (existing->cppType == entry.cppType) return;
        throw platform::StateError(QStringLiteral("Two types registered under the wire name ") +
                                   platform::json::toQString(entry.name));
    }
    // The checks all come before the first change, so a rejected entry leaves the tables as they
    // were.
    if (byCppType(entry.cppType))
        throw platform::StateError(QStringLiteral("One type registered under two wire names, the second ") +
                                   platform::json::toQString(entry.name));

    registerSecretFields(prefix_ + entry.name, entry.secretFields);
    // A deque does not move its elements when it grows at the end, so the pointers held by the
    // three indexes and the rules stay valid.
    const ClassEntry& stored = entries_.emplace_back(std::move(entry));
    byName_.emplace(stored.name, &stored);
    byType_.emplace(stored.type, &stored);
    byCppType_.emplace(stored.cppType, &stored);

    const bool isRecord = stored.type.category() == NamedCategory::Record;
    using Kind = DecodeRule::Kind;
    addRule(stored.type, {isRecord ? Kind::Record : Kind::Enum, &stored, {}});
    addRule(stored.type.nullable(), {isRecord ? Kind::NullableRecord : Kind::NullableEnum, &stored, {}});
    addListForms(stored.type, stored.lists);
}

void ClassRegistry::addListForms(TypeDescriptor element, ListForms forms) {
    if (forms == ListForms::None) return;
    addRule(element.list(), {DecodeRule::Kind::List, nullptr, element});
    if (forms == ListForms::ListAndNullableList)
        addRule(element.list().nullable(), {DecodeRule::Kind::NullableList, nullptr, element});
}

void ClassRegistry::addMapForm(TypeDescriptor value) {
    addRule(TypeDescriptor::map(value), {DecodeRule::Kind::Map, nullptr, value});
}

void ClassRegistry::apply(Group group) {
    // The group is marked before it runs, so one that applies itself again, directly or through
    // another group, does not recurse.
    if (!applied_.insert(group).second) return;
    group(*this);
}

const ClassEntry* ClassRegistry::byName(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

const ClassEntry* ClassRegistry::byType(TypeDescriptor type) const {
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

const ClassEntry* ClassRegistry::byCppType(std::type_index type) const {
    const auto found = byCppType_.find(type);
    return found == byCppType_.end() ? nullptr : found->second;
}

const DecodeRule* ClassRegistry::rule(TypeDescriptor type) const {
    const auto found = rules_.find(type);
    return found == rules_.end() ? nullptr : &found->second;
}

// A later rule for the same type replaces the earlier one.
void ClassRegistry::addRule(TypeDescriptor type, DecodeRule rule) { rules_.insert_or_assign(type, rule); }

}  // namespace protocol
