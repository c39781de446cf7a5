/*
 * Checks how typed decoding turns JSON into records, lists, maps and base kinds, and which error
 * leaves when it cannot. The tests share one Protocol instance, into which the fixture installs
 * the group from fixture_records, so those records are known by class name as well as by C++ type.
 * They follow the order in which a value is tried: the class name it carries, then the expected
 * type, then the chain of rules for base kinds. Several expect a particular error type, because
 * that type decides whether a failed read is tried again or leaves at once. The last ones build
 * deep trees to hold the nesting cap and the cost of repeated failures.
 */
#include "fixture_records.h"
#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "protocol/modules/sms/sms_hash_protocol.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/protocol.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using platform::json::Json;
using platform::json::parse;
using protocol::AnyValue;
using protocol::Protocol;
using protocol::TypeDescriptor;
using protocol_fixtures::FixtureBag;
using protocol_fixtures::FixtureNode;
using protocol_fixtures::FixtureOther;

// gtest makes a new object of this class for each test, while the Protocol behind it is one
// instance, so installed classes stay known to the tests that run later.
class ProtocolDeserialize : public ::testing::Test {
protected:
    // Runs before each test, so it counts on repeated installation being harmless.
    void SetUp() override { protocol_fixtures::installFixtures(); }

    // Bound while the test object is constructed, which is before SetUp. In the first test the
    // group therefore has to reach an instance that already exists.
    const Protocol& protocol = Protocol::instance();
};

// Returns the message of the expected error type. Another exception type is not caught here and
// fails the test in gtest, and an action that does not throw yields a sentence equal to none of
// the expected messages, so the comparison fails with readable text.
template <class Error>
QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("no failure of the expected kind");
}

// Class-name step.

TEST_F(ProtocolDeserialize, AnObjectNamingTheExpectedClassIsReadByItsReader) {
    // The title is the one field FixtureNode requires; time, kind and child may be missing.
    const auto node = protocol.deserialize<FixtureNode>(parse(R"({"__className__":"FixtureNode","title":"a"})"));
    EXPECT_EQ(node->title, QStringLiteral("a"));
}

TEST_F(ProtocolDeserialize, AnUnplaceableClassNameIsIgnored) {
    // For a name that leads to no class, the expected type reads the object itself, and the
    // leftover __className__ key does not disturb its reader. The name is streamed into the check
    // so that a failure tells which one broke.
    for (const char* name : {"NoSuchClass", "fixturenode", "zoruviruv_oroz_adu_zuru.NoSuchClass", "auth_core.X"}) {
        Json json = parse(R"({"title":"a"})");
        json["__className__"] = name;
        EXPECT_EQ(protocol.deserialize<FixtureNode>(json)->title, QStringLiteral("a")) << name;
    }
}

TEST_F(ProtocolDeserialize, AnotherKnownClassIsDecodedAndThenRefused) {
    // The object would also read well as a FixtureNode, so this message proves that the name was
    // followed: a FixtureOther is built first and only then found to be the wrong type.
    EXPECT_EQ(messageOf<protocol::TypeError>([&] {
                  (void)protocol.deserialize<FixtureNode>(parse(R"({"__className__":"FixtureOther","title":"a"})"));
              }),
              QStringLiteral("type 'FixtureOther' is not a subtype of type 'FixtureNode'"));
    // The named record failed its own reading first: that error leaves.
    EXPECT_THROW((void)protocol.deserialize<FixtureNode>(parse(R"({"__className__":"FixtureOther","title":1})")),
                 protocol::TypeError);
}

TEST_F(ProtocolDeserialize, AFormatErrorInsideTheNamedRecordFallsBackToTheExpectedType) {
    // Read as the FixtureNode it names, the object fails on its bad time; the
    // expected FixtureOther does not read "at", so the fallback succeeds.
    const Json named = parse(R"({"__className__":"FixtureNode","title":"a","at":"bad"})");
    // Only a format error opens this second road. The numeric title in the test above is a type
    // error, and that one leaves without a retry.
    EXPECT_EQ(protocol.deserialize<FixtureOther>(named)->title, QStringLiteral("a"));
    // When the expected type reads the same bad text, the fallback fails too.
    const Json both = parse(R"({"__className__":"FixtureOther","title":"a","child":{"title":"b","at":"bad"}})");
    // The bad time sits in the child, which both classes read as a FixtureNode. The first read as
    // FixtureOther and the fallback as FixtureNode therefore meet the same text, and the second
    // format error is the one that leaves.
    EXPECT_THROW((void)protocol.deserialize<FixtureNode>(both), protocol::FormatError);
}

TEST_F(ProtocolDeserialize, ANonTextClassNameIsATypeErrorAndNullIsNone) {
    // A number is a name of the wrong type and fails, whereas null below counts as no name at all
    // and leaves the reading to the expected type.
    EXPECT_THROW((void)protocol.deserialize<FixtureNode>(parse(R"({"__className__":5,"title":"a"})")),
                 protocol::TypeError);
    EXPECT_EQ(protocol.deserialize<FixtureNode>(parse(R"({"__className__":null,"title":"a"})"))->title,
              QStringLiteral("a"));
}

TEST_F(ProtocolDeserialize, ANullableExpectationDecodesByNameToTheSameRecord) {
    const Json json = parse(R"({"__className__":"FixtureNode","title":"a"})");
    // An optional record comes back as a pointer that may be null, not as an optional around a
    // record, which is why the empty case below is compared with nullptr.
    const auto viaName = protocol.deserialize<std::optional<FixtureNode>>(json);
    ASSERT_TRUE(viaName);
    EXPECT_EQ(viaName->toString(), protocol.deserialize<FixtureNode>(json)->toString());
    EXPECT_EQ(protocol.deserialize<std::optional<FixtureNode>>(Json()), nullptr);
}

TEST_F(ProtocolDeserialize, AnObjectNamedAfterABaseKindIsNotRenamedWithoutEnd) {
    // The name "String" leads to decoding the same object as a text, whose
    // class name would lead there again; the object is read once, as what it is.
    EXPECT_THROW((void)protocol.deserialize<QString>(parse(R"({"__className__":"String"})")), protocol::TypeError);
    // A module prefix before the base kind's name must not open a way around the rule.
    EXPECT_THROW((void)protocol.deserialize<std::int64_t>(parse(R"({"__className__":"auth_core.int"})")),
                 protocol::TypeError);
    // Here the class comes from an envelope of className and data, so the outer and the inner name
    // both say bool. The failure is the not-found error, unlike the type errors around it.
    EXPECT_THROW((void)protocol.deserializeByClassName(parse(R"({"className":"bool","data":{"__className__":"bool"}})")),
                 protocol::TypeNotFoundError);
    // A module's own protocol has to stop at the same point when the name carries a module prefix.
    EXPECT_THROW((void)protocol::sms::SmsHashProtocol::instance().deserialize<QString>(
                     parse(R"({"__className__":"zezevuzor_iviv_uru_vara.String"})")),
                 protocol::TypeError);
    // Where a record is expected the named base kind fails as a type error,
    // which the class-name step passes on.
    EXPECT_THROW((void)protocol.deserialize<FixtureNode>(parse(R"({"__className__":"String","title":"t"})")),
                 protocol::TypeError);
}

// Table step.

TEST_F(ProtocolDeserialize, NullTakesOnlyNullableForms) {
    EXPECT_THROW((void)protocol.deserialize<FixtureNode>(Json()), protocol::TypeError);
    EXPECT_THROW((void)protocol.deserialize<std::vector<FixtureNode>>(Json()), protocol::TypeError);
    // This form exists because registerFixtureGroup asks for both the list and the nullable list
    // of FixtureNode.
    EXPECT_EQ(protocol.deserialize<std::optional<std::vector<FixtureNode>>>(Json()), std::nullopt);
    EXPECT_THROW((void)protocol.deserialize<QString>(Json()), protocol::TypeError);
    EXPECT_EQ(protocol.deserialize<std::optional<QString>>(Json()), std::nullopt);
    // Text and an array are the wrong shape for a record and fail with the same error type as
    // null.
    EXPECT_THROW((void)protocol.deserialize<FixtureNode>(Json("text")), protocol::TypeError);
    EXPECT_THROW((void)protocol.deserialize<FixtureNode>(parse("[]")), protocol::TypeError);
}

TEST_F(ProtocolDeserialize, ListsKeepOrderAndFailOnAnyBadElement) {
    EXPECT_TRUE(protocol.deserialize<std::vector<FixtureNode>>(parse("[]")).empty());
    const auto nodes = protocol.deserialize<std::vector<FixtureNode>>(parse(R"([{"title":"a"},{"title":"b"}])"));
    // Stops the test here if the size is wrong, since the next line indexes the second element.
    ASSERT_EQ(nodes.size(), 2U);
    EXPECT_EQ(nodes[1]->title, QStringLiteral("b"));
    // A null element is neither skipped nor kept as an empty pointer; it fails the whole list.
    EXPECT_THROW((void)protocol.deserialize<std::vector<FixtureNode>>(parse(R"([{"title":"a"},null])")),
                 protocol::TypeError);
    EXPECT_EQ(protocol.deserialize<std::vector<QString>>(parse(R"(["a","b"])")),
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_THROW((void)protocol.deserialize<std::vector<QString>>(parse(R"(["a",1])")), protocol::TypeError);
    EXPECT_THROW((void)protocol.deserialize<std::vector<QString>>(parse(R"({"a":1})")), protocol::TypeError);
    EXPECT_EQ(protocol.deserialize<std::vector<std::int64_t>>(parse("[1,-2]")), (std::vector<std::int64_t>{1, -2}));
}

TEST_F(ProtocolDeserialize, MapsFromTextKeepTheObjectsOrder) {
    // The numbers 1 and 0 are read as true and false next to a real bool. The 2 further down has
    // no such meaning and fails with the not-found error, although bool itself is a known type.
    const auto flags = protocol.deserialize<protocol::TextMap<bool>>(parse(R"({"a":1,"b":0,"c":true})"));
    ASSERT_EQ(flags.size(), 3U);
    EXPECT_EQ(flags.entries[0], std::pair(QStringLiteral("a"), true));
    EXPECT_EQ(flags.entries[1], std::pair(QStringLiteral("b"), false));
    EXPECT_EQ(flags.entries[2], std::pair(QStringLiteral("c"), true));
    EXPECT_EQ(messageOf<protocol::TypeNotFoundError>(
                  [&] { (void)protocol.deserialize<protocol::TextMap<bool>>(parse(R"({"a":2})")); }),
              QStringLiteral("Expected int to be 0 or 1, but got 2"));
    // With the keys given as z then a, a container sorted by key would put a first, so this tells
    // input order from sorted order.
    const auto counts = protocol.deserialize<protocol::TextMap<std::int64_t>>(parse(R"({"z":1,"a":2})"));
    EXPECT_EQ(counts.entries[0].first, QStringLiteral("z"));
}

TEST_F(ProtocolDeserialize, AMapToAnyValueTakesOnlyClassNamedObjects) {
    // With AnyValue there is no expected type to read by, so the class name alone picks the
    // reader. The second entry shows that a name with a module prefix is found too.
    const auto values = protocol.deserialize<protocol::TextMap<AnyValue>>(
        parse(R"({"n":{"__className__":"FixtureNode","title":"a"},"k":{"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyLoginResult","token":"t","needsPassword":false}})"));
    ASSERT_EQ(values.size(), 2U);
    EXPECT_TRUE(protocol::isValueOf(values.entries[0].second, protocol::WireType<FixtureNode>::descriptor()));
    EXPECT_TRUE(protocol::isValueOf(values.entries[1].second,
                                    protocol::WireType<protocol::models::SmsVerifyLoginResult>::descriptor()));
    EXPECT_EQ(messageOf<protocol::TypeNotFoundError>(
                  [&] { (void)protocol.deserialize<protocol::TextMap<AnyValue>>(parse(R"({"a":3})")); }),
              QStringLiteral("No deserialization found for type dynamic"));
    // An unknown name is ignored where a record type is expected, but here nothing is left to fall
    // back on, so it is an error.
    EXPECT_THROW((void)protocol.deserialize<protocol::TextMap<AnyValue>>(parse(R"({"a":{"__className__":"Nope"}})")),
                 protocol::TypeNotFoundError);
}

TEST_F(ProtocolDeserialize, NestedFieldsReadThroughTheSameRoads) {
    // The input is chosen so that decoding changes it: 1 becomes true, the id turns to lower case,
    // and the unknown kind becomes the default, problem.
    const auto bag = protocol.deserialize<FixtureBag>(parse(R"({
        "flags": {"x": 1},
        "extras": {"e": {"__className__": "FixtureNode", "title": "in extras"}},
        "ids": ["6F9619FF-8B86-4D11-B42D-00C04FC964FF"],
        "nodes": [{"__className__": "FixtureNode", "title": "n", "kind": "somethingNew"}]})"));
    EXPECT_TRUE(bag->flags.entries.at(0).second);
    ASSERT_TRUE(bag->ids);
    EXPECT_EQ(bag->ids->at(0).toUtf8(), "6f9619ff-8b86-4d11-b42d-00c04fc964ff");
    EXPECT_EQ(bag->nodes.at(0)->kind, protocol_fixtures::FixtureKind::problem);
    // The encoded text shows the changed values, a class name in each record, and no keys for the
    // time and child that were absent. Key order follows the put calls in toJson.
    EXPECT_EQ(platform::json::encode(bag->toJson()),
              R"({"__className__":"FixtureBag","flags":{"x":true},"extras":{"e":{"__className__":"FixtureNode","title":"in extras"}},"ids":["6f9619ff-8b86-4d11-b42d-00c04fc964ff"],"nodes":[{"__className__":"FixtureNode","title":"n","kind":"problem"}]})");
}

TEST_F(ProtocolDeserialize, ANestedFailureFailsTheWholeReadAndChangesNoInput) {
    const Json json = parse(R"({"__className__":"FixtureBag","flags":{},"extras":{},
        "nodes":[{"title":"ok"},{"title":"bad","child":{"title":2}}]})");
    // The bad title lies in the child of the second node, after other parts were already read.
    // Comparing the encoded text before and after shows that this partial work left no trace in
    // the input.
    const std::string before = platform::json::encode(json);
    EXPECT_THROW((void)protocol.deserialize<FixtureBag>(json), protocol::TypeError);
    EXPECT_EQ(platform::json::encode(json), before);
}

// Fallback chain and built-in rules.

TEST_F(ProtocolDeserialize, BaseKindsAreDecodedByTheChain) {
    EXPECT_EQ(protocol.deserialize<std::int64_t>(Json(7)), 7);
    // A whole number stored as a double is still refused as an int, while the next line shows that
    // an int is accepted as a double.
    EXPECT_THROW((void)protocol.deserialize<std::int64_t>(Json(7.0)), protocol::TypeError);
    EXPECT_EQ(protocol.deserialize<double>(Json(7)), 7.0);
    // A number is taken as a distance from the Unix epoch, so 0 gives its first instant; text is
    // parsed instead and can fail on its format.
    EXPECT_EQ(protocol.deserialize<protocol::Timestamp>(Json(0)).toIsoUtf8(), "1970-01-01T00:00:00.000Z");
    EXPECT_THROW((void)protocol.deserialize<protocol::Timestamp>(Json("May 1st")), protocol::FormatError);
    EXPECT_EQ(protocol.deserialize<std::optional<protocol::Uuid>>(Json()), std::nullopt);
    EXPECT_EQ(protocol.deserialize<protocol::Duration>(Json(1500)), protocol::Duration(1500));
}

TEST_F(ProtocolDeserialize, ATypeNoRuleKnowsFailsAfterTheWholeChain) {
    // The same empty list goes in each time, so the differences between the messages come from the
    // type alone.
    const auto notFound = [&](TypeDescriptor type) {
        return messageOf<protocol::TypeNotFoundError>([&] { (void)protocol.deserialize(parse("[]"), type); });
    };
    const auto text = TypeDescriptor::base(protocol::BaseKind::String);
    // A list of texts is known, as the list test shows, but a list of such lists is not built up
    // from it.
    EXPECT_EQ(notFound(text.list().list()), QStringLiteral("No deserialization found for type List<List<String>>"));
    // FixtureOther has no list form, and an int list has no nullable one.
    EXPECT_EQ(notFound(protocol::WireType<FixtureOther>::descriptor().list()),
              QStringLiteral("No deserialization found for type List<FixtureOther>"));
    EXPECT_EQ(notFound(TypeDescriptor::base(protocol::BaseKind::Int).list().nullable()),
              QStringLiteral("No deserialization found for type List<int>?"));
    // Maps to bool, int and AnyValue are read in the tests above; knowing double as a base kind
    // does not add a map to double.
    EXPECT_EQ(notFound(TypeDescriptor::map(TypeDescriptor::base(protocol::BaseKind::Double))),
              QStringLiteral("No deserialization found for type Map<String, double>"));
}

// Nesting depth: the same cap as the JSON reader's, and never swallowed.

Json nestedNodes(int depth, const char* className = nullptr) {
    Json json = Json::object();
    json["title"] = "leaf";
    // Builds from the inside out, with the leaf as level one: a depth of 3 runs the loop twice and
    // gives node, node, leaf. The leaf never gets a class name.
    for (int i = 1; i < depth; ++i) {
        Json parent = Json::object();
        if (className) parent["__className__"] = className;
        parent["title"] = "node";
        // Moving hands the subtree over whole; a copy would duplicate everything built so far at
        // each level.
        parent["child"] = std::move(json);
        json = std::move(parent);
    }
    return json;
}

TEST_F(ProtocolDeserialize, NestingUpToTheCapDecodesAndDeeperIsRefused) {
    const int cap = platform::json::kMaxDepth;
    EXPECT_NO_THROW((void)protocol.deserialize<FixtureNode>(nestedNodes(cap)));
    EXPECT_THROW((void)protocol.deserialize<FixtureNode>(nestedNodes(cap + 1)), platform::DepthLimitError);
    // Through the class-name step, which swallows format errors, it still leaves as itself.
    EXPECT_NO_THROW((void)protocol.deserialize<std::optional<FixtureNode>>(nestedNodes(cap, "FixtureNode")));
    // The name differs from the expected type on purpose: if the depth error were swallowed like a
    // format error, a second read as FixtureNode would follow.
    EXPECT_THROW((void)protocol.deserialize<std::optional<FixtureNode>>(nestedNodes(cap + 1, "FixtureOther")),
                 platform::DepthLimitError);
    // The reader's cap and this one count alike.
    EXPECT_NO_THROW((void)platform::json::parse(platform::json::encode(nestedNodes(cap))));
}

TEST_F(ProtocolDeserialize, RepeatedFormatFailuresUnderMismatchedNamesStayLinear) {
    // Each level names another known class, so each level's class-name step
    // fails on the bad time at the bottom and decodes the level again as
    // the expected type: without remembering failed subtrees, 2^200 reads.
    Json json = parse(R"({"title":"leaf","at":"not a time"})");
    // The 200 parents and the leaf have to stay within the nesting cap, or the depth error would
    // leave before the bad time is reached.
    for (int i = 0; i < 200; ++i) {
        Json parent = parse(R"({"__className__":"FixtureOther","title":"node"})");
        parent["child"] = std::move(json);
        json = std::move(parent);
    }
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW((void)protocol.deserialize<FixtureNode>(json), protocol::FormatError);
    // The limit can be generous because doubling the work at each level would never finish in
    // useful time, so a slow machine does not fail the test.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace
