/*
 * Tests the JSON reader on valid, broken and hostile text. Valid text is mostly checked by
 * encoding the result again, which shows key order and number kinds in one comparison. Broken text
 * must raise ParseError with a byte offset and a reason that does not quote the input, and nesting
 * beyond kMaxDepth must raise DepthLimitError. checkDepth applies the same limit to values built
 * in memory.
 */
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <limits>
#include <ostream>
#include <string>

namespace platform::json {
namespace {

std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// For depth 2 this gives {"a":{"a":1}}. The innermost value is a plain number, so the depth counts
// containers alone.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"a":)";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

TEST(JsonParseTest, KeepsKeyOrderAndNumberKinds) {
    const Json value = parse(R"( {"z":1,"a":2.0,"m":-3,"big":18446744073709551615,"e":1e2} )");
    // An exponent makes a number real even when it is whole, so 1e2 comes back as 100.0.
    EXPECT_EQ(encode(value), R"({"z":1,"a":2.0,"m":-3,"big":18446744073709551615,"e":100.0})");
    EXPECT_TRUE(value["z"].is_number_integer());
    EXPECT_TRUE(value["a"].is_number_float());
    EXPECT_TRUE(value["big"].is_number_unsigned());
}

TEST(JsonParseTest, DuplicateKeyKeepsFirstPlaceAndLastValue) {
    // The key a stays first but ends up with 5, and the object it held in between is gone.
    EXPECT_EQ(encode(parse(R"({"a":1,"b":2,"a":{"x":3},"c":4,"a":5})")), R"({"a":5,"b":2,"c":4})");

    // The same, in an object large enough to be indexed while it is read.
    std::string text = "{";
    // This writes k0 to k99, and the two repeated keys after the loop close the object. They must
    // replace values in place, so the size stays 100 and k3 is still the fourth key.
    for (int i = 0; i < 100; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += R"("k3":"again","k99":[]})";
    const Json value = parse(text);
    ASSERT_EQ(value.size(), 100U);
    EXPECT_EQ(value.begin().key(), "k0");
    EXPECT_EQ(std::next(value.begin(), 3).key(), "k3");
    EXPECT_EQ(value["k3"], "again");
    EXPECT_EQ(std::prev(value.end()).key(), "k99");
    EXPECT_TRUE(value["k99"].is_array());
}

TEST(JsonParseTest, ManyKeysInOneObjectReadInLinearTime) {
    // Comparing each new key with all the earlier ones would take about 20 billion comparisons for
    // this many keys, which the time limit below is meant to expose.
    constexpr int kKeys = 200'000;
    std::string text = "{";
    for (int i = 0; i < kKeys; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    text += "}";
    const auto start = std::chrono::steady_clock::now();
    const Json value = parse(text);
    EXPECT_EQ(value.size(), static_cast<std::size_t>(kKeys));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

struct BadText {
    const char* label;
    std::string text;
    // Counted in bytes from 0, not in characters.
    std::size_t offset;
    const char* reasonPart;
};

void PrintTo(const BadText& bad, std::ostream* out) { *out << bad.label; }

class JsonParseErrorTest : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonParseErrorTest, SaysWhereAndWhy) {
    const auto& bad = GetParam();
    try {
        (void)parse(bad.text);
        FAIL() << "parsed: " << bad.text;
    } catch (const ParseError& error) {
        EXPECT_EQ(error.offset(), bad.offset) << error.message().toStdString();
        EXPECT_EQ(error.kind(), QStringLiteral("FormatException"));
        EXPECT_TRUE(error.message().contains(QStringLiteral("at byte %1").arg(bad.offset)))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(bad.reasonPart)))
            << error.message().toStdString();
        // The nlohmann library starts its own messages with this marker, so finding it would mean
        // that a library error had come through unchanged.
        EXPECT_FALSE(error.message().contains(QStringLiteral("json.exception")));
        EXPECT_TRUE(error.toString().startsWith(QStringLiteral("FormatException: ")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonParseErrorTest,
    ::testing::Values(BadText{"empty", "", 0, "unexpected end of input"},
                      BadText{"blank", "   ", 3, "unexpected end of input"},
                      BadText{"trailing comma", R"({"a":1,})", 7, "expected a key"},
                      BadText{"unclosed", "[1,2", 4, "unexpected end of input"},
                      BadText{"cut literal", "tru", 3, "invalid literal"},
                      BadText{"single quotes", "{'a':1}", 1, "expected a key in double quotes"},
                      BadText{"two values", "[1] [2]", 4, "expected end of input"},
                      BadText{"leading zero", "[01]", 2, "leading zero"},
                      BadText{"NaN", "[NaN]", 1, "invalid literal"},
                      BadText{"raw control", "\"a\x01\"", 2, "control character"},
                      BadText{"bad UTF-8", "\"\xff\"", 1, "ill-formed UTF-8"},
                      BadText{"raw surrogate bytes", "\"\xed\xa0\x80\"", 1, "ill-formed UTF-8"},
                      BadText{"control after an escape", "\"a\\nb\x01\"", 5, "control character"},
                      BadText{"bad UTF-8 after an escape", "\"\\t\xff\"", 3, "ill-formed UTF-8"},
                      BadText{"bad UTF-8 past a long run", "\"abcdefghijkl\xc3\"", 13, "ill-formed UTF-8"},
                      BadText{"UTF-8 cut by the end", "\"ab\xe4\xb8", 3, "ill-formed UTF-8"},
                      BadText{"unclosed after an escape", "\"abcdefghij\\n", 13, "end of input in a string"},
                      BadText{"plain text", "plain title", 0, "invalid literal"},
                      BadText{"number overflow", "[1e400]", 1, "number overflow"},
                      BadText{"bad escape", R"(["a\q"])", 3, "invalid escape"},
                      BadText{"short unicode escape", R"(["\u12x4"])", 6, "four hexadecimal digits"},
                      BadText{"missing colon", R"({"a" 1})", 5, "expected ':'"},
                      BadText{"second line", "[1,\n2,]", 6, "expected a value (line 2, column 3)"}));

// A text cut off or broken inside a secret: the failure says where and why,
// and never repeats what it read, since it ends up in logs.
TEST(JsonParseTest, FailuresNeverQuoteTheText) {
    const std::string secret = "eyJhbGciOiJIUzI1NiJ9.c2VjcmV0";
    const std::string texts[] = {
        R"({"accessToken":")" + secret,
        R"({"accessToken":)" + secret + "}",
        R"({"accessToken":")" + secret + R"(\x)",
        R"({"accessToken":")" + secret + R"(\u12)",
        "[" + secret.substr(0, 5) + "]",
        R"({")" + secret + R"(" 1})",
        "[1," + secret + "]",
    };
    for (const std::string& text : texts) {
        try {
            (void)parse(text);
            ADD_FAILURE() << "parsed: " << text;
        } catch (const ParseError& error) {
            // Short pieces also catch a message that quotes just part of the text. The shortened
            // token in the fifth text is five characters long, and the piece eyJ is still enough
            // to find it.
            for (const char* piece : {"eyJ", "hbGc", "c2Vj", "IUzI", "accessToken"})
                EXPECT_FALSE(error.message().contains(QString::fromLatin1(piece)))
                    << error.message().toStdString();
        }
    }
}

// Text that a JavaScript client cut in the middle of an emoji: each half left
// alone reads as U+FFFD, the pairs around it are kept, and one warning says
// how many were lost.
TEST(JsonParseTest, LoneSurrogatesReadAsReplacementCharacters) {
    // Qt takes the handler as a plain function pointer, so the lambda cannot capture and needs a
    // static list. The list outlives the test, so it is cleared for repeated runs.
    static QStringList warnings;
    warnings.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings << text;
    });
    const Json doc = parse(
        R"([{"insert":"a\uD83D\uDE00b\uD800c\uDC00d\uD800\uD800\uDE00e\uDBFF"},{"insert":"\uDFFF\n\ud83d\ude00"}])");
    // The handler is put back before the checks, because a failing ASSERT_EQ leaves the test at
    // once.
    qInstallMessageHandler(previous);

    EXPECT_EQ(doc[0]["insert"], "a\U0001F600b\uFFFDc\uFFFDd\uFFFD\U00010200e\uFFFD");
    EXPECT_EQ(doc[1]["insert"], "\uFFFD\n\U0001F600");
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'|').toStdString();
    // Four halves are lost in the first string and one in the second, and a single warning covers
    // the whole document. Byte 26 is the backslash of the first lone half, just after the letter
    // b.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("5 lone surrogate"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("at byte 26"))) << warnings[0].toStdString();

    // The canonical writer writes the replacement, never a surrogate.
    const std::string text = encode(doc);
    EXPECT_EQ(text.find("\\ud8"), std::string::npos);
    EXPECT_EQ(text.find("\xed\xa0"), std::string::npos);
    EXPECT_EQ(parse(text), doc);
    // The reader repairs lone surrogates, but the writer refuses a string that holds surrogate
    // bytes.
    EXPECT_THROW((void)encode(Json("\xed\xa0\x80")), ArgumentError);
}

TEST(JsonParseTest, NumbersAndEscapesReadAsWritten) {
    const Json value = parse(R"([0,-0,9223372036854775807,-9223372036854775808,18446744073709551616,-9223372036854775809,)"
                             R"(1.5,-2.5e-3,1E+2,4.9e-324,1e-400,"\"\\\/\b\f\n\r\t\u00e9\u0000"])");
    // A plain 0 is stored as unsigned, while -0 is still an integer and does not turn into a real.
    EXPECT_TRUE(value[0].is_number_unsigned());
    EXPECT_TRUE(value[1].is_number_integer());
    EXPECT_EQ(value[2].get<std::int64_t>(), 9223372036854775807LL);
    EXPECT_EQ(value[3].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    // These two numbers lie one step outside the 64-bit ranges, above the unsigned maximum and
    // below the signed minimum.
    EXPECT_TRUE(value[4].is_number_float());  // past 64 bits: a real
    EXPECT_TRUE(value[5].is_number_float());
    EXPECT_EQ(value[6].get<double>(), 1.5);
    EXPECT_EQ(value[7].get<double>(), -2.5e-3);
    EXPECT_EQ(value[8].get<double>(), 100.0);
    EXPECT_EQ(value[9].get<double>(), 4.9e-324);
    // A number too small for a double reads as zero, whereas one too large, such as 1e400, is an
    // error.
    EXPECT_EQ(value[10].get<double>(), 0.0);
    EXPECT_EQ(value[11].get<std::string>(), std::string("\"\\/\b\f\n\r\t\xc3\xa9\0", 11));
    EXPECT_EQ(parse("\xEF\xBB\xBF [1]"), Json::array({1}));  // a byte order mark is skipped
}

TEST(JsonParseTest, DepthCapAppliesWhileReading) {
    // The limit itself is still allowed, and one level more is refused, for arrays and objects
    // alike.
    EXPECT_NO_THROW((void)parse(nestedArrays(kMaxDepth)));
    EXPECT_NO_THROW((void)parse(nestedObjects(kMaxDepth)));
    EXPECT_THROW((void)parse(nestedArrays(kMaxDepth + 1)), DepthLimitError);
    EXPECT_THROW((void)parse(nestedObjects(kMaxDepth + 1)), DepthLimitError);

    // Hostile input: far deeper than any stack, and never closed.
    try {
        (void)parse(std::string(1'000'000, '['));
        FAIL();
    } catch (const DepthLimitError& error) {
        // The text also lacks its closing brackets, yet the failure is about depth. The cap must
        // therefore act as the brackets open, before the reader gets to the end of the input.
        EXPECT_EQ(error.limit(), kMaxDepth);
    }
    EXPECT_THROW((void)parse(nestedArrays(1'000'000)), DepthLimitError);
}

TEST(JsonParseTest, CheckDepthOfBuiltValues) {
    // Builds alternating arrays and objects, the outermost being an array: build(3) gives
    // [{"k":[]}]. Both kinds of container are thus counted on the way down.
    const auto build = [](int depth) {
        Json value = Json::array();
        Json* innermost = &value;
        for (int level = 1; level < depth; ++level) {
            if (innermost->is_array()) {
                innermost->push_back(Json::object());
                innermost = &innermost->back();
            } else {
                // The assignment returns the new member, so the pointer moves straight to the next
                // level.
                innermost = &((*innermost)["k"] = Json::array());
            }
        }
        return value;
    };
    // A plain value has no containers and passes.
    EXPECT_NO_THROW(checkDepth(Json(3)));
    EXPECT_NO_THROW(checkDepth(build(kMaxDepth)));
    EXPECT_THROW(checkDepth(build(kMaxDepth + 1)), DepthLimitError);
    EXPECT_THROW(checkDepth(build(100'001)), DepthLimitError);
    // A shallow value beside a deep one is still found.
    Json wide = Json::array({1, 2, build(kMaxDepth)});
    // The inner value alone is exactly at the limit, and the array around it adds the one level
    // that breaks it. The numbers before it must not end the search early.
    EXPECT_THROW(checkDepth(wide), DepthLimitError);
}

TEST(JsonParseTest, ReadsBytes) {
    EXPECT_EQ(parse(QByteArray("[\"数学\"]"))[0], "数学");
}

// A stored rich-text document as the editors write it: a formula is a custom
// embed whose value is JSON text holding more JSON text.
TEST(JsonParseTest, StoredRichTextRoundTripsExactly) {
    const std::string payload =
        R"({"latex":"x^2","fontSize":16.0,"visual":{"elements":[{"type":"sup","base":"x"}]},"templateId":"1714550400000000_42"})";
    // Every encoding adds a layer of escapes: a quote in the payload becomes \" here and \\\" once
    // the whole document is encoded.
    const std::string custom = encode(Json::object({{"math", payload}}));
    const Json doc = Json::array({Json::object({{"insert", "解：设 "}}),
                                  Json::object({{"insert", "x"}, {"attributes", {{"bold", true}}}}),
                                  Json::object({{"insert", Json::object({{"custom", custom}})}}),
                                  Json::object({{"insert", "\n"}, {"attributes", {{"header", 2}}}})});
    const std::string text = encode(doc);
    EXPECT_EQ(
        text,
        R"([{"insert":"解：设 "},{"insert":"x","attributes":{"bold":true}},{"insert":{"custom":"{\"math\":\"{\\\"latex\\\":\\\"x^2\\\",\\\"fontSize\\\":16.0,\\\"visual\\\":{\\\"elements\\\":[{\\\"type\\\":\\\"sup\\\",\\\"base\\\":\\\"x\\\"}]},\\\"templateId\\\":\\\"1714550400000000_42\\\"}\"}"}},{"insert":"\n","attributes":{"header":2}}])");
    // Writing what was read must give the same bytes, or a stored document would change just by
    // being opened and saved.
    EXPECT_EQ(encode(parse(text)), text);
    // Three parses undo the three layers, the document, the custom string and the math string. The
    // result matches the payload only if fontSize is still the real 16.0 and its keys kept their
    // order.
    const Json inner = parse(parse(parse(text)[2]["insert"]["custom"].get<std::string>())["math"]
                                 .get<std::string>());
    EXPECT_EQ(encode(inner), payload);
    EXPECT_EQ(encode(parse(R"([{"insert":"\n"}])")), R"([{"insert":"\n"}])");
}

}  // namespace
}  // namespace platform::json
