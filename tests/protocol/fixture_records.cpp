/*
 * Implements the fixture records and registers them, with the fixture enums, for typed decoding.
 * Each record reads its fields through a RecordReader into an immutable shared object and writes
 * them back under the same keys through a RecordWriter. Registration makes the types known to
 * Protocol, and tests must call installFixtures before they decode by type or class name.
 */
#include "fixture_records.h"

#include "protocol/protocol.h"
#include "protocol/record_io.h"

namespace protocol_fixtures {

using protocol::RecordReader;
using protocol::RecordWriter;

FixtureNode::FixtureNode(QString title, std::optional<protocol::Timestamp> at, std::optional<FixtureKind> kind,
                         std::shared_ptr<const FixtureNode> child)
    : title(std::move(title)), at(at), kind(kind), child(std::move(child)) {}

std::shared_ptr<const FixtureNode> FixtureNode::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    // Braces evaluate their entries from left to right, so fields are read in this order and the
    // first bad one decides the error: a wrong title is reported before a bad time.
    return std::make_shared<const FixtureNode>(FixtureNode{
        in.required<QString>("title"),
        in.optional<protocol::Timestamp>("at"),
        in.optional<FixtureKind>("kind"),
        in.optional<FixtureNode>("child"),
    });
}

Json FixtureNode::toJson() const {
    RecordWriter out(kClassName);
    // The order of these calls is the order of the keys, and tests compare the encoded text. Empty
    // optional fields leave no key.
    out.put("title", title);
    out.put("at", at);
    out.put("kind", kind);
    out.put("child", child);
    return out.take();
}

FixtureOther::FixtureOther(QString title, std::shared_ptr<const FixtureNode> child)
    : title(std::move(title)), child(std::move(child)) {}

std::shared_ptr<const FixtureOther> FixtureOther::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    // Does not read "at", and tests depend on that: an object with a bad time fails as a
    // FixtureNode but succeeds here.
    return std::make_shared<const FixtureOther>(FixtureOther{
        in.required<QString>("title"),
        in.optional<FixtureNode>("child"),
    });
}

Json FixtureOther::toJson() const {
    RecordWriter out(kClassName);
    out.put("title", title);
    out.put("child", child);
    return out.take();
}

FixtureError::FixtureError(QString message, std::optional<QString> token)
    : message(std::move(message)), token(std::move(token)) {}

std::shared_ptr<const FixtureError> FixtureError::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const FixtureError>(FixtureError{
        in.required<QString>("message"),
        in.optional<QString>("token"),
    });
}

Json FixtureError::toJson() const {
    RecordWriter out(kClassName);
    out.put("message", message);
    // Written through the same call as the message; what marks the token as secret is its
    // registration below.
    out.put("token", token);
    return out.take();
}

FixtureBag::FixtureBag(protocol::TextMap<bool> flags, protocol::TextMap<protocol::AnyValue> extras,
                       std::optional<std::vector<protocol::Uuid>> ids,
                       std::vector<std::shared_ptr<const FixtureNode>> nodes)
    : flags(std::move(flags)), extras(std::move(extras)), ids(std::move(ids)), nodes(std::move(nodes)) {}

std::shared_ptr<const FixtureBag> FixtureBag::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    // Flags, extras and nodes may be empty but their keys must be present, while ids may be
    // missing. The node list is asked for by record type and arrives as shared pointers.
    return std::make_shared<const FixtureBag>(FixtureBag{
        in.required<protocol::TextMap<bool>>("flags"),
        in.required<protocol::TextMap<protocol::AnyValue>>("extras"),
        in.optional<std::vector<protocol::Uuid>>("ids"),
        in.required<std::vector<FixtureNode>>("nodes"),
    });
}

Json FixtureBag::toJson() const {
    RecordWriter out(kClassName);
    out.put("flags", flags);
    out.put("extras", extras);
    out.put("ids", ids);
    out.put("nodes", nodes);
    return out.take();
}

void registerFixtureGroup(protocol::ClassRegistry& registry) {
    // The list forms chosen here are part of what the tests check: FixtureNode has both, while
    // FixtureOther must stay without one for the not-found test.
    registry.addRecord<FixtureNode>({.lists = protocol::ListForms::ListAndNullableList});
    registry.addRecord<FixtureOther>();
    // The secret field is given by its JSON key, so renaming the key in fromJson and toJson means
    // changing it here too.
    registry.addRecord<FixtureError>({.isError = true, .secretFields = {"token"}});
    registry.addRecord<FixtureBag>();
    registry.addEnum<FixtureColor>({.lists = protocol::ListForms::List});
    registry.addEnum<FixtureKind>();
    registry.addEnum<FixtureMethod>();
}

// Hands over the function itself rather than calling it, so Protocol supplies the registry to
// fill.
void installFixtures() { protocol::Protocol::installGroup(&registerFixtureGroup); }

}  // namespace protocol_fixtures
