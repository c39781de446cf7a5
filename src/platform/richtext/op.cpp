/*
 * Builds ops through one factory per kind and compares them by meaning. JSON parts are wrapped in
 * shared pointers to const, with a null pointer for an absent part, and the accessors turn that
 * into a null JSON value through valueOf. Factories and setAttributes share one filter, which
 * keeps attributes either an object or absent.
 */
#include "platform/richtext/op.h"

#include "platform/richtext/attribute_map.h"
#include "platform/richtext/json_equivalence.h"

namespace platform::richtext {

namespace {

std::shared_ptr<const Json> sharedObject(Json attributes) {
    // An empty object is kept, unlike null or an array; hasAttributes() is false for it all the
    // same.
    if (!attributes.is_object()) return nullptr;
    return std::make_shared<const Json>(std::move(attributes));
}

}  // namespace

Op Op::insert(QString text, Json attributes) {
    Op op;
    op.kind_ = Kind::insertText;
    op.text_ = std::move(text);
    op.attributes_ = sharedObject(std::move(attributes));
    return op;
}

Op Op::insertEmbed(Json embed, Json attributes) {
    Op op;
    op.kind_ = Kind::insertEmbed;
    op.embed_ = std::make_shared<const Json>(std::move(embed));
    op.attributes_ = sharedObject(std::move(attributes));
    return op;
}

Op Op::retain(qint64 count, Json attributes) {
    Op op;
    op.kind_ = Kind::retain;
    op.count_ = count;
    op.attributes_ = sharedObject(std::move(attributes));
    return op;
}

Op Op::remove(qint64 count) {
    Op op;
    op.kind_ = Kind::remove;
    op.count_ = count;
    return op;
}

const Json& Op::valueOf(const Shared& value) {
    // One null value that outlives all callers, so that accessors can return a reference even when
    // nothing is stored.
    static const Json none;
    return value ? *value : none;
}

void Op::setExtra(Json extra) {
    extra_ = extra.is_null() ? nullptr : std::make_shared<const Json>(std::move(extra));
}

void Op::setAttributes(Json attributes) { attributes_ = sharedObject(std::move(attributes)); }

qint64 Op::length() const {
    switch (kind_) {
    case Kind::insertText: return text_.size();
    case Kind::insertEmbed: return 1;
    case Kind::retain:
    case Kind::remove: return count_;
    }
    return 0;
}

bool Op::hasAttributes() const { return attributes_ && !attributes_->empty(); }

bool operator==(const Op& a, const Op& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
    case Op::Kind::insertText:
        if (a.text_ != b.text_) return false;
        break;
    case Op::Kind::insertEmbed:
        // Copies and pieces of an op share the pointer, so equal pointers spare the deep
        // comparison. The attributes below are treated alike.
        if (a.embed_ != b.embed_ && !jsonEquivalent(a.embed(), b.embed())) return false;
        break;
    case Op::Kind::retain:
    case Op::Kind::remove:
        if (a.count_ != b.count_) return false;
        break;
    }
    if (a.attributes_ != b.attributes_ && !attributes::equal(a.attributes(), b.attributes())) return false;
    // Unlike attributes, an empty object here differs from none: only two nulls, or two equivalent
    // values, are equal.
    return a.extra().is_null() == b.extra().is_null() &&
           (a.extra().is_null() || jsonEquivalent(a.extra(), b.extra()));
}

}  // namespace platform::richtext
