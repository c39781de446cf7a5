/*
 * Pins down how Protocol names values, JSON and types, and how it uses a name to decode an
 * envelope of className and data. The first tests go from something typed or parsed to a name; the
 * later ones go from a name to a typed value, or to the error an unknown name gives. The tests
 * share one Protocol instance, and the last one shows decoding change the caller's own JSON.
 */
#include "fixture_records.h"
#include "platform/json/json.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/models/wechat_core_module.h"
#include "protocol/protocol.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::json::parse;
using protocol::AnyValue;
using protocol::Protocol;
using protocol::TypeDescriptor;
using protocol::WireType;
using protocol_fixtures::FixtureNode;

class ProtocolClassNames : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so installFixtures() has to stand being called
    // repeatedly in one process.
    void SetUp() override { protocol_fixtures::installFixtures(); }

    // A reference to the shared instance, bound when the fixture is constructed, which is before
    // SetUp() runs.
    const Protocol& protocol = Protocol::instance();
};

QString nameOf(const std::optional<QString>& name) { return name.value_or(QStringLiteral("<none>")); }

TEST_F(ProtocolClassNames, NamesValuesInTheBaseKindsOrderFirst) {
    // Base kinds and fixture types have bare names, the module records here carry their module as
    // a prefix, and untyped lists and maps have no name.
    const std::vector<std::pair<AnyValue, const char*>> cases = {
        {AnyValue(), "null"},
        {AnyValue(std::int64_t{3}), "int"},
        {AnyValue(2.5), "double"},
        {AnyValue(QStringLiteral("x")), "String"},
        {AnyValue(true), "bool"},
        {AnyValue(protocol::Timestamp()), "DateTime"},
        {AnyValue(QByteArray("a")), "ByteData"},
        {AnyValue(protocol::Duration(5)), "Duration"},
        {AnyValue(protocol::Uuid()), "UuidValue"},
        {AnyValue(QUrl(QStringLiteral("https://a"))), "Uri"},
        {AnyValue(protocol::Vector{}), "Vector"},
        {AnyValue(protocol::SparseVector{}), "SparseVector"},
        {AnyValue(protocol::HalfVector{}), "HalfVector"},
        {AnyValue(protocol::Bit{}), "Bit"},
        {AnyValue(protocol::BigInt()), "BigInt"},
        {AnyValue(protocol_fixtures::FixtureKind::section), "FixtureKind"},
        {AnyValue(std::make_shared<const FixtureNode>(QStringLiteral("t"), std::nullopt, std::nullopt, nullptr)),
         "FixtureNode"},
        {AnyValue(protocol::models::SmsLoginException::create({.reason = protocol::models::SmsLoginExceptionReason::expired})),
         "zoruviruv_oroz_adu_zuru.SmsLoginException"},
        {AnyValue(protocol::models::WechatWebLoginEvent::create({.status = QStringLiteral("success")})),
         "vazidozez_idud_adoroz_odoz.WechatWebLoginEvent"},
        {AnyValue(protocol::models::UserProfileModel::create({})),
         "auth_core.UserProfileModel"},
        {AnyValue(protocol::AnyList{}), "<none>"},
        {AnyValue(protocol::AnyMap{}), "<none>"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(nameOf(protocol.getClassNameForObject(value)), QLatin1String(expected)) << expected;
}

TEST_F(ProtocolClassNames, NamesJsonByItsKindOrItsClassNameWithoutTheFirstGen) {
    // The spelling of a number decides: 3 is an int and 3.0 a double. One "gen." is cut, the
    // first: "a.gen.gen.User" keeps its second and becomes "a.gen.User". A class name that is not
    // a string counts as no name here, whereas getClassNameFromObjectJson() throws for it.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"null", "null"},
        {"3", "int"},
        {"3.0", "double"},
        {R"("x")", "String"},
        {"false", "bool"},
        {R"({"__className__":"gen.User"})", "User"},
        {R"({"__className__":"a.gen.gen.User"})", "a.gen.User"},
        {R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsLoginException"})", "zoruviruv_oroz_adu_zuru.SmsLoginException"},
        {R"({"__className__":5})", "<none>"},
        {R"({"title":"x"})", "<none>"},
        {"[1]", "<none>"},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(nameOf(protocol.getClassNameForObject(parse(json))), QLatin1String(expected)) << json;
}

TEST_F(ProtocolClassNames, NamesOnlyThePlainFormOfAnExpectedType) {
    const auto node = WireType<FixtureNode>::descriptor();
    EXPECT_EQ(nameOf(protocol.getClassNameForType(node)), QStringLiteral("FixtureNode"));
    EXPECT_EQ(nameOf(protocol.getClassNameForType(WireType<protocol_fixtures::FixtureColor>::descriptor())),
              QStringLiteral("FixtureColor"));
    // The nullable and list forms lose the name the plain node has. SmsLoginException has a name
    // as a value, prefixed with its module, but none as a type.
    for (const TypeDescriptor type :
         {node.nullable(), node.list(), TypeDescriptor::base(protocol::BaseKind::String), TypeDescriptor::any(),
          WireType<protocol::models::SmsLoginException>::descriptor()})
        EXPECT_EQ(protocol.getClassNameForType(type), std::nullopt) << type.name();
}

TEST_F(ProtocolClassNames, ReadsTheObjectsClassNameUnchanged) {
    EXPECT_EQ(nameOf(protocol.getClassNameFromObjectJson(parse(R"({"__className__":"gen.zoruviruv_oroz_adu_zuru.X"})"))),
              QStringLiteral("gen.zoruviruv_oroz_adu_zuru.X"));
    for (const char* none : {R"({"__className__":null})", R"({"a":1})", "[]", R"("FixtureNode")", "null"})
        EXPECT_EQ(protocol.getClassNameFromObjectJson(parse(none)), std::nullopt) << none;
    // An absent or null class name means no name, but one of the wrong kind is an error.
    EXPECT_THROW((void)protocol.getClassNameFromObjectJson(parse(R"({"__className__":5})")), protocol::TypeError);
    EXPECT_THROW((void)protocol.getClassNameFromObjectJson(parse(R"({"__className__":["x"]})")), protocol::TypeError);
}

// Turns the error into its text so that a table can compare it. Exceptions of other types pass
// through and fail the test, and the text for no error matches none of the expected messages.
QString formatMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const protocol::FormatError& error) {
        return error.message();
    }
    return QStringLiteral("no format error");
}

TEST_F(ProtocolClassNames, EnvelopesOfEveryKind) {
    // "null" never reads "data".
    EXPECT_TRUE(protocol.deserializeByClassName(parse(R"({"className":"null","data":{"deep":[1,2]}})")).isNull());
    EXPECT_EQ(*protocol.deserializeByClassName(parse(R"({"className":"int","data":4})")).get<std::int64_t>(), 4);
    EXPECT_EQ(protocol.deserializeByClassName(parse(R"({"className":"DateTime","data":0})"))
                  .get<protocol::Timestamp>()
                  ->toIsoUtf8(),
              "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(protocol.deserializeByClassName(parse(R"({"className":"FixtureColor","data":"blue"})"))
                  .enumValue()
                  ->name(),
              "blue");
    const AnyValue node = protocol.deserializeByClassName(
        parse(R"({"className":"FixtureNode","data":{"__className__":"FixtureNode","title":"t"}})"));
    // Checks what the AnyValue holds, since its static type is the same whatever was decoded.
    EXPECT_TRUE(protocol::isValueOf(node, WireType<FixtureNode>::descriptor()));
    const AnyValue grant = protocol.deserializeByClassName(parse(R"({"className":"auth_core.AuthGrant","data":{
        "authStrategy":"sms","token":"t","authUserId":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","scopeNames":[]}})"));
    EXPECT_TRUE(protocol::isValueOf(grant, WireType<protocol::models::AuthGrant>::descriptor()));
    // A known name whose data does not fit is the typed decoding's error.
    EXPECT_THROW((void)protocol.deserializeByClassName(parse(R"({"className":"FixtureNode","data":"t"})")),
                 protocol::TypeError);
}

TEST_F(ProtocolClassNames, UnknownEnvelopeNamesAreFormatErrors) {
    // A missing class name is reported as null and a number by its digits, and lookup minds upper
    // and lower case. A module prefix limits the search to that module: SmsLoginException exists,
    // but is not found under another module's prefix.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"data":1})", "No deserialization found for type named null"},
        {R"({"className":5,"data":1})", "No deserialization found for type named 5"},
        {R"({"className":"fixturenode","data":{}})", "No deserialization found for type named fixturenode"},
        {R"({"className":"Nope","data":{}})", "No deserialization found for type named Nope"},
        // A prefixed name its module lacks fails with the bare name.
        {R"({"className":"zoruviruv_oroz_adu_zuru.Nope","data":{}})", "No deserialization found for type named Nope"},
        {R"({"className":"vazidozez_idud_adoroz_odoz.SmsLoginException","data":{}})",
         "No deserialization found for type named SmsLoginException"},
        {R"({"className":"auth_idp.Nope","data":{}})", "No deserialization found for type named Nope"},
    };
    for (const auto& entry : cases) {
        const char* envelope = entry.first;
        EXPECT_EQ(formatMessage([&] { (void)protocol.deserializeByClassName(parse(envelope)); }),
                  QLatin1String(entry.second))
            << envelope;
    }
}

TEST_F(ProtocolClassNames, APrefixedEnvelopeIsRewrittenToTheBareName) {
    // Kept in a named variable because decoding writes to it. A caller that still needs the
    // prefixed name has to copy it first.
    Json envelope = parse(R"({"className":"zoruviruv_oroz_adu_zuru.SmsLoginException",
        "data":{"__className__":"zoruviruv_oroz_adu_zuru.SmsLoginException","reason":"expired"}})");
    const AnyValue value = protocol.deserializeByClassName(envelope);
    const auto exception = std::dynamic_pointer_cast<const protocol::models::SmsLoginException>(*value.record());
    ASSERT_TRUE(exception);
    EXPECT_EQ(exception->reason(), protocol::models::SmsLoginExceptionReason::expired);
    EXPECT_EQ(envelope["className"], "SmsLoginException");
    // The rewriting stops at the envelope: the class name inside data keeps its prefix.
    EXPECT_EQ(envelope["data"]["__className__"], "zoruviruv_oroz_adu_zuru.SmsLoginException");
    EXPECT_TRUE(protocol.isErrorRecord(value));

    // Through the SMS hash module the SMS core prefix is cut as well.
    Json relayed = parse(R"({"className":"zezevuzor_iviv_uru_vara.zoruviruv_oroz_adu_zuru.SmsLoginException",
        "data":{"reason":"invalid"}})");
    (void)protocol.deserializeByClassName(relayed);
    // Two prefixes go in one call, leaving the bare name. The data here has no class name of its
    // own, so the envelope's name alone selects the type.
    EXPECT_EQ(relayed["className"], "SmsLoginException");
}

}  // namespace
