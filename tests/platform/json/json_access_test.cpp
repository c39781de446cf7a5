/*
 * Tests typed reading of JSON values and object members. All but a few cases read one shared
 * sample, through accessors that differ in what they do with an absent key, a null or a wrong
 * kind: require throws, optional gives an empty result for the first two and throws for the third,
 * and tryAs returns nullopt. The failure messages are compared in full, so changing their wording
 * means changing the table here.
 */
#include "platform/json/json_access.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace platform::json {
namespace {

const Json& sample() {
    // One static object is handed out by reference, so the tests that compare addresses see the
    // same members on every call.
    static const Json value = parse(R"({
        "flag": true, "count": 2, "ratio": 2.0, "negative": -7, "huge": 18446744073709551615,
        "name": "数学", "nothing": null, "list": [1], "map": {"a": 1}
    })");
    return value;
}

TEST(JsonAccessTest, KindTellsMissingFromNullAndIntegerFromReal) {
    const std::pair<const char*, JsonKind> cases[] = {
        {"flag", JsonKind::Boolean}, {"count", JsonKind::Integer}, {"ratio", JsonKind::Real},
        {"huge", JsonKind::Integer}, {"name", JsonKind::String},   {"nothing", JsonKind::Null},
        {"list", JsonKind::Array},   {"map", JsonKind::Object},    {"absent", JsonKind::Missing},
    };
    // An absent key and a null value are different kinds. The number kind follows the way it was
    // written: 2 is an integer and 2.0 a real, although they are equal.
    for (const auto& [key, kind] : cases) EXPECT_EQ(kindOf(sample(), key), kind) << key;
}

TEST(JsonAccessTest, RequiredAndOptionalScalars) {
    EXPECT_EQ(require<std::int64_t>(sample(), "count"), 2);
    EXPECT_EQ(require<std::int64_t>(sample(), "negative"), -7);
    EXPECT_EQ(require<double>(sample(), "count"), 2.0);  // an integer is a number too
    EXPECT_EQ(require<double>(sample(), "ratio"), 2.0);
    EXPECT_EQ(require<bool>(sample(), "flag"), true);
    EXPECT_EQ(require<std::string>(sample(), "name"), "数学");
    EXPECT_EQ(require<QString>(sample(), "name"), QStringLiteral("数学"));

    EXPECT_EQ(optional<std::int64_t>(sample(), "count"), 2);
    // Null and absent look the same to a caller of optional.
    EXPECT_EQ(optional<QString>(sample(), "nothing"), std::nullopt);
    EXPECT_EQ(optional<QString>(sample(), "absent"), std::nullopt);
}

TEST(JsonAccessTest, WrongKindsFailNamingTheKey) {
    struct Case {
        std::function<void()> read;
        const char* message;
    };
    // Reads by key name that key at the start of the message. The last two cases, find on a
    // non-object and as on a bare value, have no key to report and start with "Expected".
    const Case cases[] = {
        {[] { (void)require<std::int64_t>(sample(), "ratio"); },
         R"("ratio": expected an integer, found a real)"},
        {[] { (void)require<std::int64_t>(sample(), "huge"); },
         R"("huge": expected an integer, found an integer beyond 64 bits)"},
        {[] { (void)require<QString>(sample(), "count"); },
         R"("count": expected a string, found an integer)"},
        {[] { (void)require<bool>(sample(), "nothing"); },
         R"("nothing": expected a boolean, found null)"},
        {[] { (void)require<double>(sample(), "absent"); }, R"("absent" is missing)"},
        {[] { (void)optional<double>(sample(), "name"); },
         R"("name": expected a number, found a string)"},
        {[] { (void)requireObject(sample(), "list"); },
         R"("list": expected an object, found an array)"},
        {[] { (void)requireArray(sample(), "absent"); }, R"("absent" is missing)"},
        {[] { (void)optionalArray(sample(), "map"); },
         R"("map": expected an array, found an object)"},
        {[] { (void)find(sample()["list"], "a"); }, "Expected an object, found an array"},
        {[] { (void)as<std::int64_t>(Json(1.5)); }, "Expected an integer, found a real"},
    };
    for (const auto& [read, message] : cases) {
        try {
            read();
            // ADD_FAILURE records the problem without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error for: " << message;
        } catch (const JsonTypeError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(message));
            EXPECT_EQ(error.kind(), QStringLiteral("JsonTypeError"));
        }
    }
}

TEST(JsonAccessTest, ContainersAreReferencesIntoTheValue) {
    // Comparing addresses shows that the container is not copied. The result therefore lives only
    // as long as the value it was read from.
    EXPECT_EQ(&requireObject(sample(), "map"), &sample()["map"]);
    EXPECT_EQ(optionalArray(sample(), "list"), &sample()["list"]);
    EXPECT_EQ(optionalArray(sample(), "nothing"), nullptr);
    EXPECT_EQ(optionalObject(sample(), "absent"), nullptr);
    // Unlike optionalArray, find does not treat null as absent: it returns the address of the null
    // member.
    EXPECT_EQ(find(sample(), "nothing"), &sample()["nothing"]);
    EXPECT_EQ(find(sample(), "absent"), nullptr);
}

TEST(JsonAccessTest, TryAsNeverThrows) {
    // A real is refused as an integer even when it is whole.
    EXPECT_EQ(tryAs<std::int64_t>(Json(2.0)), std::nullopt);
    EXPECT_EQ(tryAs<std::int64_t>(Json(std::numeric_limits<std::uint64_t>::max())), std::nullopt);
    // An unsigned value is accepted if it fits: 2^62 is below the signed limit of 2^63 - 1, while
    // the 64-bit maximum above is not.
    EXPECT_EQ(tryAs<std::int64_t>(Json(std::uint64_t(1) << 62)), std::int64_t(1) << 62);
    EXPECT_EQ(tryAs<bool>(Json(1)), std::nullopt);
    EXPECT_EQ(tryAs<std::string>(Json(nullptr)), std::nullopt);
    // A numeric string is not converted.
    EXPECT_EQ(tryAs<double>(Json("1")), std::nullopt);
}

}  // namespace
}  // namespace platform::json
