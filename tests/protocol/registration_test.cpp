/*
 * These tests check how record types enter a class registry and what can be found or decoded
 * afterwards. Two probe types go through small registries local to a test, so names, descriptors,
 * decode rules and clashes can be checked apart from the application's table. The last two tests
 * install the fixture records and go through the shared Protocol instance instead, from JSON text
 * to a typed value and on to its log string. Registration has to come first in both cases, since
 * lookups and decoding answer from what was registered.
 */
#include "fixture_records.h"
#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "protocol/class_registry.h"
#include "protocol/protocol.h"
#include "protocol/record_io.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::json::parse;
using protocol::ClassRegistry;
using protocol::Protocol;
using protocol::TypeDescriptor;
using protocol::WireType;

// A record written in the regular shape, registered the way a generated
// group function registers one, into a table of its own.
class ProbeRecord final : public protocol::ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "ProbeRecord";
    // The part before the type name matches the prefix given to the registry in the first test,
    // and the expected log string there spells out this full name.
    static constexpr std::string_view kClassName = "probe_module.ProbeRecord";

    ProbeRecord(std::int64_t count, std::optional<QString> secret) : count(count), secret(std::move(secret)) {}

    static std::shared_ptr<const ProbeRecord> fromJson(const Json& json) {
        const protocol::RecordReader in(json, kTypeName);
        // Braced arguments are evaluated from left to right, so count is read before secret
        // whatever the constructor does with them.
        return std::make_shared<const ProbeRecord>(ProbeRecord{
            in.required<std::int64_t>("count"),
            in.optional<QString>("secret"),
        });
    }
    Json toJson() const override {
        protocol::RecordWriter out(kClassName);
        out.put("count", count);
        out.put("secret", secret);
        return out.take();
    }

    std::int64_t count;
    std::optional<QString> secret;
};

// Carries the same kTypeName as ProbeRecord but is a different C++ type, which is what makes the
// name clash in NamesAndTypesAreTakenOnce. Its fromJson ignores the input because no test decodes
// through it.
class ProbeImpostor final : public protocol::ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "ProbeRecord";
    static std::shared_ptr<const ProbeImpostor> fromJson(const Json&) { return std::make_shared<const ProbeImpostor>(); }
    Json toJson() const override { return Json::object(); }
};

// Nothing resets this counter, so the expected count of 1 relies on no other test applying the
// group beforehand.
int probeGroupRuns = 0;

void registerProbeGroup(ClassRegistry& registry) {
    ++probeGroupRuns;
    // Only the plain list form is asked for, so a nullable list of ProbeRecord must get no rule.
    // The secretFields entry is the JSON key written by toJson.
    registry.addRecord<ProbeRecord>(
        {.isError = true, .lists = protocol::ListForms::List, .secretFields = {"secret"}});
}

TEST(ProtocolRegistration, AGroupFillsEveryPartOfAnEntry) {
    ClassRegistry registry("probe_module.");
    registry.apply(&registerProbeGroup);
    // Applying the same function again must not run it a second time; the counter shows this
    // directly, where the registry's size alone could not, because adding the same record twice is
    // accepted anyway.
    registry.apply(&registerProbeGroup);
    EXPECT_EQ(probeGroupRuns, 1);
    ASSERT_EQ(registry.size(), 1U);

    const protocol::ClassEntry* entry = registry.byName("ProbeRecord");
    // Fatal on failure, because every later check in this test dereferences entry.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type, WireType<ProbeRecord>::descriptor());
    EXPECT_EQ(registry.byType(entry->type), entry);
    EXPECT_EQ(registry.byCppType(typeid(ProbeRecord)), entry);
    EXPECT_TRUE(entry->isError);
    // byType finds the entry only by its plain descriptor. The nullable form has no entry of its
    // own, yet rule() below still answers for it.
    EXPECT_EQ(registry.byType(entry->type.nullable()), nullptr);

    // The text leaves out secret, so this also shows that a missing optional field does not stop
    // the read. The cast on the next line is unchecked and relies on the entry having been found
    // under ProbeRecord's own type.
    const protocol::AnyValue read = entry->read(parse(R"({"count":3})"));
    EXPECT_EQ(std::static_pointer_cast<const ProbeRecord>(*read.record())->count, 3);

    using Kind = protocol::DecodeRule::Kind;
    // One registration yields three rules here: the record, its nullable form and its list. The
    // fourth lookup gives null because ListForms::List does not cover the nullable list.
    EXPECT_EQ(registry.rule(entry->type)->kind, Kind::Record);
    EXPECT_EQ(registry.rule(entry->type.nullable())->kind, Kind::NullableRecord);
    EXPECT_EQ(registry.rule(entry->type.list())->kind, Kind::List);
    EXPECT_EQ(registry.rule(entry->type.list().nullable()), nullptr);

    // The secret field is masked under the table's prefix.
    EXPECT_EQ(ProbeRecord(1, QStringLiteral("hidden")).toLogString(),
              QStringLiteral(R"({"__className__":"probe_module.ProbeRecord","count":1,"secret":"***"})"));
}

TEST(ProtocolRegistration, NamesAndTypesAreTakenOnce) {
    ClassRegistry registry;
    registry.addRecord<ProbeRecord>();
    // The same type under the same name is accepted as a repeat and leaves the size at 1. Only a
    // conflicting claim throws.
    EXPECT_NO_THROW(registry.addRecord<ProbeRecord>());
    EXPECT_EQ(registry.size(), 1U);
    EXPECT_THROW(registry.addRecord<ProbeImpostor>(), platform::StateError);
    // The opposite clash to the one above: a free name, but a C++ type and descriptor that
    // ProbeRecord already holds. A registry that checked names alone would let this through.
    protocol::ClassEntry renamed{.name = "AnotherName",
                                 .type = WireType<ProbeRecord>::descriptor(),
                                 .cppType = typeid(ProbeRecord),
                                 .read = [](const Json& json) { return protocol::AnyValue(ProbeRecord::fromJson(json)); }};
    EXPECT_THROW(registry.add(renamed), platform::StateError);
}

TEST(ProtocolRegistration, DescriptorsCompareByExactForm) {
    const TypeDescriptor record = WireType<ProbeRecord>::descriptor();
    // The name is not part of equality, so a descriptor named "ignored" still equals the one for
    // ProbeRecord.
    EXPECT_EQ(record, TypeDescriptor::named("ignored", typeid(ProbeRecord), protocol::NamedCategory::Record));
    EXPECT_NE(record, record.nullable());
    EXPECT_NE(record.list(), record.list().nullable());
    // Making a type nullable twice changes nothing, whereas nullability on a list does count as a
    // different type.
    EXPECT_EQ(record.nullable(), record.nullable().nullable());
    EXPECT_EQ(record.list(), WireType<std::vector<ProbeRecord>>::descriptor());
    EXPECT_EQ(record.list().nullable(), WireType<std::optional<std::vector<ProbeRecord>>>::descriptor());
    EXPECT_EQ(WireType<protocol::TextMap<bool>>::descriptor().name(), "Map<String, bool>");
    EXPECT_EQ(record.list().nullable().name(), "List<ProbeRecord>?");
}

TEST(ProtocolRegistration, TheAppsTableDecodesWhatAGroupRegistered) {
    protocol_fixtures::installFixtures();
    // The second call shows that installing is repeatable, which the tests need because several of
    // them install the fixtures in one process.
    protocol_fixtures::installFixtures();
    const Protocol& protocol = Protocol::instance();
    const auto& registry = protocol.registry();
    ASSERT_NE(registry.byName("FixtureNode"), nullptr);
    // Lists exist only in the forms registered: FixtureNode has both,
    // FixtureColor the plain list, FixtureKind none.
    EXPECT_NE(registry.rule(WireType<std::optional<std::vector<protocol_fixtures::FixtureNode>>>::descriptor()), nullptr);
    EXPECT_NE(registry.rule(WireType<std::vector<protocol_fixtures::FixtureColor>>::descriptor()), nullptr);
    EXPECT_EQ(registry.rule(WireType<std::vector<protocol_fixtures::FixtureKind>>::descriptor()), nullptr);
    // A missing list rule reaches the caller as TypeNotFoundError, not as an empty list.
    EXPECT_THROW((void)protocol.deserialize<std::vector<protocol_fixtures::FixtureKind>>(parse(R"(["section"])")),
                 protocol::TypeNotFoundError);

    // The envelope names the class in className and holds the fields in data, so the caller needs
    // no static type and gets an AnyValue back.
    const protocol::AnyValue error = protocol.deserializeByClassName(
        parse(R"({"className":"FixtureError","data":{"message":"m","token":"hidden"}})"));
    EXPECT_TRUE(protocol.isErrorRecord(error));
    EXPECT_FALSE((*error.record())->toLogString().contains(QStringLiteral("hidden")));
    EXPECT_FALSE(protocol.isErrorRecord(protocol.deserializeByClassName(
        parse(R"({"className":"FixtureNode","data":{"title":"t"}})"))));
    // A value that holds no record at all must answer false too.
    EXPECT_FALSE(protocol.isErrorRecord(protocol::AnyValue(std::int64_t{1})));
}

TEST(ProtocolRegistration, SecretsAreMaskedAtAnyDepth) {
    protocol_fixtures::installFixtures();
    // The secret sits two levels down, in a FixtureError under the key e of the extras map, and
    // that inner object names its own class.
    const auto bag = Protocol::instance().deserialize<protocol_fixtures::FixtureBag>(parse(R"({
        "flags":{}, "nodes":[],
        "extras":{"e":{"__className__":"FixtureError","message":"m","token":"deep-secret"}}})"));
    // This check proves that the secret was really decoded; without it, its absence from the log
    // string would prove nothing.
    EXPECT_TRUE(bag->toString().contains(QStringLiteral("deep-secret")));
    EXPECT_FALSE(bag->toLogString().contains(QStringLiteral("deep-secret")));
}

}  // namespace
