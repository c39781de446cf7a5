/*
 * Keeps one shared node per distinct type and hands out descriptors that merely point to it. Base
 * and dynamic nodes are built with the table, while named and derived ones are created on first
 * request and then reused. Since nodes are not removed while the table lives, descriptors can be
 * copied freely without owning anything.
 */
#include "protocol/type_descriptor.h"

#include "platform/json/json_text.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace protocol {

namespace detail {

struct TypeNode {
    TypeDescriptor::Form form;
    std::string name;
    // Meaningful only for the Base form; other forms also hold Null here, so check the form first.
    BaseKind baseKind = BaseKind::Null;
    // Set for Nullable, List and Map only. Not owned: it points to another node of the table.
    const TypeNode* inner = nullptr;
    std::type_index cppType = typeid(void);
    NamedCategory category = NamedCategory::Record;
};

}  // namespace detail

namespace {

using detail::TypeNode;
using Form = TypeDescriptor::Form;

// Nodes live for the whole run; descriptors point into this table.
class NodeTable {
public:
    static NodeTable& instance() {
        static NodeTable table;
        return table;
    }

    const TypeNode* any() const { return &any_; }
    // Needs no lock, because the base nodes are not changed after the constructor.
    const TypeNode* base(BaseKind kind) const { return &bases_[static_cast<int>(kind)]; }

    const TypeNode* named(std::string_view name, std::type_index type, NamedCategory category) {
        const std::lock_guard lock(mutex_);
        // The C++ type alone is the key, so the first registration wins: a later call with another
        // name or category gets the existing node.
        auto& slot = named_[type];
        if (!slot) {
            slot = std::make_unique<TypeNode>(
                TypeNode{Form::Named, std::string(name), BaseKind::Null, nullptr, type, category});
        }
        return slot.get();
    }

    const TypeNode* derived(Form form, const TypeNode* inner) {
        const std::lock_guard lock(mutex_);
        // Keying by the inner node's address works because inner nodes are themselves shared.
        // Asking twice for a list of T finds the same entry.
        auto& slot = derived_[{form, inner}];
        if (!slot) {
            // Built from the inner name, so nesting reads from the inside out: a nullable list of
            // T is "List<T>?".
            std::string name;
            switch (form) {
            case Form::Nullable: name = inner->name + "?"; break;
            case Form::List: name = "List<" + inner->name + ">"; break;
            case Form::Map: name = "Map<String, " + inner->name + ">"; break;
            default: break;
            }
            slot = std::make_unique<TypeNode>(TypeNode{form, std::move(name), BaseKind::Null, inner});
        }
        return slot.get();
    }

private:
    NodeTable() {
        any_ = TypeNode{Form::Any, "dynamic"};
        // Relies on the base kinds being numbered from 0 without gaps, as base() indexes by the
        // same number.
        for (int i = 0; i < kBaseKindCount; ++i) {
            const auto kind = static_cast<BaseKind>(i);
            bases_[i] = TypeNode{Form::Base, std::string(wireName(kind)), kind};
        }
    }

    // Guards named_ and derived_, which grow while the program runs.
    std::mutex mutex_;
    TypeNode any_{Form::Any, "dynamic"};
    TypeNode bases_[kBaseKindCount]{};
    std::unordered_map<std::type_index, std::unique_ptr<TypeNode>> named_;
    std::map<std::pair<Form, const TypeNode*>, std::unique_ptr<TypeNode>> derived_;
};

}  // namespace

TypeDescriptor::TypeDescriptor() : node_(NodeTable::instance().any()) {}

TypeDescriptor TypeDescriptor::base(BaseKind kind) {
    return TypeDescriptor(NodeTable::instance().base(kind));
}

TypeDescriptor TypeDescriptor::named(std::string_view name, std::type_index type,
                                     NamedCategory category) {
    return TypeDescriptor(NodeTable::instance().named(name, type, category));
}

TypeDescriptor TypeDescriptor::map(TypeDescriptor value) {
    return TypeDescriptor(NodeTable::instance().derived(Form::Map, value.node_));
}

TypeDescriptor TypeDescriptor::nullable() const {
    // Nullable twice is the same as once, and dynamic already accepts null, so neither is wrapped.
    if (node_->form == Form::Nullable || node_->form == Form::Any) return *this;
    return TypeDescriptor(NodeTable::instance().derived(Form::Nullable, node_));
}

TypeDescriptor TypeDescriptor::list() const {
    return TypeDescriptor(NodeTable::instance().derived(Form::List, node_));
}

TypeDescriptor::Form TypeDescriptor::form() const { return node_->form; }

BaseKind TypeDescriptor::baseKind() const { return node_->baseKind; }

TypeDescriptor TypeDescriptor::inner() const {
    // Forms without an inner type give dynamic instead of following a null pointer.
    return node_->inner ? TypeDescriptor(node_->inner) : TypeDescriptor();
}

std::type_index TypeDescriptor::cppType() const { return node_->cppType; }

NamedCategory TypeDescriptor::category() const { return node_->category; }

const std::string& TypeDescriptor::name() const { return node_->name; }

QString TypeDescriptor::nameText() const { return platform::json::toQString(node_->name); }

}  // namespace protocol
