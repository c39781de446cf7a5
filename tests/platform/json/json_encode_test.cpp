/*
 * Tests the JSON writer and the QString conversions around it. Two parameterised suites compare
 * numbers and strings with their exact text, and the other tests cover refused values, key order,
 * very deep nesting and byte order marks. Exact text matters because real numbers must still be
 * real after a round trip and keys must stay in insertion order.
 */
#include "platform/json/json.h"
#include "platform/json/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace platform::json {
namespace {

struct RealCase {
    double value;
    const char* text;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter in its
// output.
void PrintTo(const RealCase& c, std::ostream* out) { *out << c.text; }

class JsonRealTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(JsonRealTest, WritesNumberToTextForm) {
    EXPECT_EQ(encode(Json(GetParam().value)), GetParam().text);
}

// The list sits on both sides of the switch to exponent form: 0.000001 and 1e20 are written out,
// 1e-7 and 1e21 are not. A whole real keeps ".0" and negative zero keeps its sign.
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal is already
// 9007199254740992 before it is written.
INSTANTIATE_TEST_SUITE_P(
    Reals, JsonRealTest,
    ::testing::Values(RealCase{0.1, "0.1"}, RealCase{2.0, "2.0"}, RealCase{-2.0, "-2.0"},
                      RealCase{0.0, "0.0"}, RealCase{-0.0, "-0.0"}, RealCase{1.5, "1.5"},
                      RealCase{-3.25, "-3.25"}, RealCase{16.0, "16.0"},
                      RealCase{0.000001, "0.000001"}, RealCase{1e-7, "1e-7"},
                      RealCase{1.5e-7, "1.5e-7"}, RealCase{-1.5e-7, "-1.5e-7"},
                      RealCase{1.2345e-10, "1.2345e-10"},
                      RealCase{1e20, "100000000000000000000.0"},
                      RealCase{1.2345678901234568e20, "123456789012345680000.0"},
                      RealCase{1e21, "1e+21"}, RealCase{1.5e21, "1.5e+21"},
                      RealCase{123456.789, "123456.789"}, RealCase{1.0 / 3, "0.3333333333333333"},
                      RealCase{5e-324, "5e-324"},
                      RealCase{1.7976931348623157e308, "1.7976931348623157e+308"},
                      RealCase{9007199254740993.0, "9007199254740992.0"}));

TEST(JsonEncodeTest, RealsThatAreNotNumbersAreRefused) {
    for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        // JSON has no form for these values. Placing one behind a valid element shows that the
        // refusal also reaches into containers.
        EXPECT_THROW((void)encode(Json::array({1, value})), ArgumentError) << value;
        EXPECT_THROW((void)encodeReal(value), ArgumentError) << value;
    }
}

TEST(JsonEncodeTest, IntegersStayIntegersAndRealsKeepTheirPoint) {
    // The lowest signed and the highest unsigned 64-bit values mark the ends of the integer range.
    const Json value = {{"int", 2},
                        {"real", 2.0},
                        {"min", std::numeric_limits<std::int64_t>::min()},
                        {"max", std::numeric_limits<std::uint64_t>::max()}};
    EXPECT_EQ(encode(value),
              R"({"int":2,"real":2.0,"min":-9223372036854775808,"max":18446744073709551615})");
}

struct StringCase {
    const char* label;
    // This is a std::string rather than a C string because one case contains a zero byte, which
    // would otherwise end the text.
    std::string value;
    std::string text;
};

void PrintTo(const StringCase& c, std::ostream* out) { *out << c.label; }

class JsonStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonStringTest, EscapesOnlyWhatJsonRequires) {
    EXPECT_EQ(encode(Json(GetParam().value)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonStringTest,
    ::testing::Values(StringCase{"empty", "", R"("")"},
                      StringCase{"chinese", "途衡引用已废弃", "\"途衡引用已废弃\""},
                      StringCase{"emoji", "😀 ok", "\"😀 ok\""},
                      StringCase{"quote and backslash", "quote \" back \\ slash /",
                                 R"("quote \" back \\ slash /")"},
                      StringCase{"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
                      StringCase{"other controls", std::string("\0\x01\x1f\x7f", 4),
                                 "\"\\u0000\\u0001\\u001f\x7f\""},
                      StringCase{"line separator", "\xE2\x80\xA8", "\"\xE2\x80\xA8\""},
                      StringCase{"escapes past long runs", "abcdefghij\"klmnopqrstu\n途衡abcdefgh\\",
                                 R"("abcdefghij\"klmnopqrstu\n途衡abcdefgh\\")"}));

TEST(JsonEncodeTest, RefusesTextThatIsNotUtf8) {
    // In order: a byte that UTF-8 never uses, a sequence cut short, an overlong form, a surrogate
    // and a code point above U+10FFFF. The last two put the bad bytes behind eight or more good
    // ones, so a check that takes several bytes at a time must still find them.
    for (const std::string bad : {"\xff", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "abcdefghijk\xff", "abcdefgh\n\xE4\xB8"})
        EXPECT_THROW((void)encode(Json(bad)), ArgumentError) << bad;
    // Keys are checked like values.
    EXPECT_THROW((void)encode(Json::object({{"\xff", 1}})), ArgumentError);
}

TEST(JsonEncodeTest, CompactWithKeysInInsertionOrder) {
    Json value = Json::object();
    value["__className__"] = "CrashLog";
    value["zeta"] = Json::array({1, Json::object(), Json::array(), nullptr, true, false});
    value["alpha"] = Json::object({{"b", "x"}, {"a", "y"}});
    EXPECT_EQ(encode(value),
              R"({"__className__":"CrashLog","zeta":[1,{},[],null,true,false],"alpha":{"b":"x","a":"y"}})");
    EXPECT_EQ(encodeBytes(value), QByteArray::fromStdString(encode(value)));
}

TEST(JsonEncodeTest, CrashFileShape) {
    Json crash = Json::object();
    // A QString can be assigned directly and arrives as UTF-8. The line break in the stack trace
    // must come out as an escape, since a raw one is not allowed inside a JSON string.
    crash["errorMessage"] = QStringLiteral("Bad state: 服务器地址为空");
    crash["stackTrace"] = "#0 main\n#1 start";
    crash["occurredAt"] = "2024-05-01T08:00:00.000Z";
    crash["osVersion"] = "Debian 12";
    crash["deviceModel"] = "macos";
    crash["appVersion"] = "0.0.0";
    EXPECT_EQ(encode(crash),
              "{\"errorMessage\":\"Bad state: 服务器地址为空\",\"stackTrace\":\"#0 main\\n#1 "
              "start\",\"occurredAt\":\"2024-05-01T08:00:00.000Z\",\"osVersion\":\"Debian "
              "12\",\"deviceModel\":\"macos\",\"appVersion\":\"0.0.0\"}");
}

TEST(JsonEncodeTest, DeepValuesDoNotRecurse) {
    constexpr int kDepth = 100'000;  // a recursive writer overflows the stack long before this
    Json value = Json::array();
    Json* innermost = &value;
    // The count starts at 1 because the outer array is already one level. The pointer stays valid
    // because an array gets a single element and is not touched again once the pointer has moved
    // into it.
    for (int i = 1; i < kDepth; ++i) {
        innermost->push_back(Json::array());
        innermost = &innermost->back();
    }
    const std::string text = encode(value);
    EXPECT_EQ(text, std::string(kDepth, '[') + std::string(kDepth, ']'));
}

TEST(JsonTextTest, QStringRoundTripsThroughUtf8) {
    const QString text = QStringLiteral("数学 😀 \u00e9");
    EXPECT_EQ(toQString(toStdString(text)), text);
    EXPECT_EQ(toQString("数学"), QStringLiteral("数学"));
    EXPECT_EQ(encode(Json(text)), "\"数学 😀 é\"");
}

// Qt's UTF-8 decoding drops a byte order mark at the start; a pasted text
// that began with U+FEFF lost it when its document was read back.
TEST(JsonTextTest, AByteOrderMarkInATextIsKept) {
    for (const QString& text : {QStringLiteral("\uFEFFpan"), QStringLiteral("\uFEFF\uFEFFx"), QStringLiteral("a\uFEFF"),
                                QStringLiteral("\uFEFF")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(toQString(toStdString(text)), text);
        // parse skips a byte order mark at the start of a document. Here the opening quote comes
        // first, so the mark belongs to the string and must survive.
        EXPECT_EQ(toQString(parse(encode(Json(toStdString(text)))).get<std::string>()), text);
        EXPECT_EQ(toQString(toStdString(text).c_str()), text);
    }
}

}  // namespace
}  // namespace platform::json
