/*
 * Checks the readers that decide whether a stored text is an insert list, an {"ops"} object or
 * something else, and the JSON decoding beneath them. Most readers answer with an empty optional
 * for input they refuse, while decodeStoredJson throws; the tests hold the two styles to the same
 * verdict. Limits on depth, object width and number range are checked at their edges, since stored
 * text may come from other clients.
 */
#include "content/format/delta_readers.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;

TEST(DeltaReaders, TellInsertListsFromEverythingElse) {
    struct Case {
        const char* text;
        bool isDelta;       // isDeltaJsonText
        bool parses;        // parseDeltaOpList
        bool storedList;    // storedDeltaOpList: the {"ops"} form too
    };
    // One bad element refuses the whole list, as {"retain":1} and 5 show. The {"ops"} form passes
    // storedDeltaOpList alone, and its elements must be inserts too. The last row is a JSON string
    // that contains brackets, not a list.
    const std::vector<Case> cases = {
        {"[]", true, true, true},
        {R"([{"insert":"a"}])", true, true, true},
        {R"( [{"insert":{"image":"x"}}] )", true, true, true},
        {R"([{"insert":"a"},{"retain":1}])", false, false, false},
        {R"([{"insert":"a"},5])", false, false, false},
        {R"({"ops":[{"insert":"a\n"}]})", false, false, true},
        {R"({"ops":[{"x":1}]})", false, false, false},
        {R"({"ops":"[]"})", false, false, false},
        {"", false, false, false},
        {"   ", false, false, false},
        {"plain title", false, false, false},
        {"[1,", false, false, false},
        {"\"[]\"", false, false, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isDeltaJsonText(text), c.isDelta) << c.text;
        EXPECT_EQ(parseDeltaOpList(text).has_value(), c.parses) << c.text;
        EXPECT_EQ(storedDeltaOpList(text).has_value(), c.storedList) << c.text;
    }
}

TEST(DeltaReaders, SplitPayloadKeepsTheFormItFound) {
    const auto list = splitDeltaPayload(Json::parse(R"([{"insert":"a"}])"));
    ASSERT_TRUE(list);
    // The flag records which form came in, so a caller can tell a bare list from a wrapped one
    // once both are reduced to ops.
    EXPECT_FALSE(list->wasOpsObject);
    const auto object = splitDeltaPayload(Json::parse(R"({"ops":[{"insert":"a"}],"v":1})"));
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->wasOpsObject);
    EXPECT_EQ(object->ops.size(), 1U);
    EXPECT_FALSE(splitDeltaPayload(Json::parse(R"({"ops":{}})")));
    // This is a JSON string value. The splitter works on decoded values and does not decode the
    // text again.
    EXPECT_FALSE(splitDeltaPayload(Json("[]")));
    // The same text is refused where a bare list is required and accepted by deltaOpsOfJson below,
    // which also looks inside an object.
    EXPECT_FALSE(tryDecodeJsonList(QStringLiteral(R"({"ops":[]})")));
    EXPECT_TRUE(deltaOpsOfJson(QStringLiteral(R"({"ops":[]})")));
}

TEST(DeltaReaders, LooseMapsAcceptObjectsAndTheirJsonText) {
    EXPECT_EQ(decodeJsonMapLoose(Json::parse(R"({"a":1})")), Json::parse(R"({"a":1})"));
    EXPECT_EQ(decodeJsonMapLoose(Json(R"({"a":1})")), Json::parse(R"({"a":1})"));
    // Text that decodes to a list is still no map, and a number is not read as text.
    EXPECT_FALSE(decodeJsonMapLoose(Json("[1]")));
    EXPECT_FALSE(decodeJsonMapLoose(Json("not json")));
    EXPECT_FALSE(decodeJsonMapLoose(Json(5)));
    // This variant gives an empty object where the loose reader gives nothing, so its result can
    // be used without a check.
    EXPECT_EQ(decodeJsonObjectOrEmpty(Json("{oops")), Json::object());
}

TEST(DeltaReaders, CustomPayloadsComeFromTextOrObject) {
    const Json text = Json::parse(R"({"custom":"{\"math\":\"x\"}"})");
    const Json object = Json::parse(R"({"custom":{"math":"x"}})");
    EXPECT_TRUE(customPayloadOf(text));
    EXPECT_TRUE(customPayloadOf(object));
    EXPECT_TRUE(customPayloadOf(text, CustomForm::text));
    // With CustomForm::text an object payload is refused, although the default form accepts it.
    EXPECT_FALSE(customPayloadOf(object, CustomForm::text));
    EXPECT_FALSE(customPayloadOf(Json::parse(R"({"custom":""})")));
    EXPECT_FALSE(customPayloadOf(Json::parse(R"({"custom":"[1]"})")));
}

TEST(StoredJson, RefusesHostileShapesWithoutThrowing) {
    // Deeper than the program's cap, and an object with more keys than any
    // stored one.
    QString deep = QString(600, QLatin1Char('[')) + QString(600, QLatin1Char(']'));
    QString wide = QStringLiteral("{");
    // The loop runs from 0 to 1000 and so writes 1001 distinct keys; the comma is left out before
    // the first one.
    for (int i = 0; i < 1001; ++i) wide += QStringLiteral("%1\"k%2\":%2").arg(i ? "," : "").arg(i);
    wide += QLatin1Char('}');
    for (const QString& text : {deep, wide}) {
        EXPECT_FALSE(tryDecodeStoredJson(text)) << text.left(40).toStdString();
        EXPECT_FALSE(isDeltaJsonText(text));
        EXPECT_FALSE(parseDeltaOpList(text));
    }
    // The throwing reader tells the two limits apart by error type, while tryDecodeStoredJson
    // turns both into an empty result.
    EXPECT_THROW((void)decodeStoredJson(deep), platform::DepthLimitError);
    EXPECT_THROW((void)decodeStoredJson(wide), StoredJsonLimitError);

    // Half of an emoji, as a JavaScript client that cut one leaves it: the
    // document opens, that one character lost.
    const QString lone = QStringLiteral(R"([{"insert":"a\ud800b"}])");
    const auto ops = parseDeltaOpList(lone);
    ASSERT_TRUE(ops);
    // The lone surrogate becomes U+FFFD, and the letters on either side stay.
    EXPECT_EQ((*ops)[0]["insert"], "a\uFFFDb");
    EXPECT_TRUE(isDeltaJsonText(lone));
}

// The quick refusal of plain text must agree with the parse on every text:
// what could begin a value still goes to the parser.
TEST(StoredJson, TheQuickRefusalOfPlainTextAgreesWithTheParse) {
    // The samples include near misses: a byte order mark or no-break space before a value, words
    // that start like a literal, and numbers with a form JSON does not allow.
    for (const QString& text :
         {QStringLiteral("牛顿运动定律 例1"), QStringLiteral(""), QStringLiteral("   "), QStringLiteral("abc"),
          QStringLiteral("  [1]"), QStringLiteral("\uFEFF{\"a\":1}"), QStringLiteral("\n\t\r{}"), QStringLiteral("true"),
          QStringLiteral("null"), QStringLiteral("nul"), QStringLiteral("-1"), QStringLiteral("12 apples"),
          QStringLiteral("\"quoted\""), QStringLiteral("{\"ops\":[{\"insert\":\"x\\n\"}]}"), QStringLiteral("\u00A0[1]"),
          QStringLiteral("'single'"), QStringLiteral("+1"), QStringLiteral(".5")}) {
        // decodeStoredJson serves as the reference. Only platform::Failure counts as a refusal;
        // another kind of exception would fail the test.
        bool parses = true;
        try {
            (void)decodeStoredJson(text);
        } catch (const platform::Failure&) {
            parses = false;
        }
        EXPECT_EQ(tryDecodeStoredJson(text).has_value(), parses) << text.toStdString();
    }
}

TEST(StoredJson, NumbersMustBeFiniteAndIntegersFit64Bits) {
    // 1e400 is no number: the reader refuses it rather than making infinity.
    EXPECT_FALSE(tryDecodeStoredJson(QStringLiteral("[1e400]")));
    // An infinity built in memory never went through the parser, so numberOf has to refuse it
    // itself.
    EXPECT_FALSE(numberOf(Json(std::numeric_limits<double>::infinity())));
    const Json values = Json::parse(R"([0, 12345678901234567890, 9223372036854775807, 2.0, 3])");
    // 12345678901234567890 is above the signed 64-bit maximum, 9223372036854775807, so it is still
    // a number but not an integer here.
    EXPECT_FALSE(integerOf(values[1]));
    EXPECT_TRUE(numberOf(values[1]));
    EXPECT_EQ(integerOf(values[2]), 9223372036854775807LL);
    // 2.0 is stored as a floating value and is not taken as an integer, though it has no fraction.
    EXPECT_FALSE(integerOf(values[3]));
    EXPECT_EQ(integerOf(values[4]), 3);
}

TEST(StoredJson, IntegerTextsReadLikeTheStoredFormsWereWritten) {
    struct Case {
        const char* text;
        std::optional<qint64> value;
    };
    // Blanks around the text, a sign and a 0x prefix are accepted; a fraction or an exponent is
    // not, even for a whole value such as 1e3. One past the largest 64-bit value gives nothing
    // instead of wrapping round.
    for (const auto& c : std::vector<Case>{{"2", 2},
                                           {" -7 ", -7},
                                           {"+3", 3},
                                           {"0x1F", 31},
                                           {"2.0", std::nullopt},
                                           {"", std::nullopt},
                                           {"1e3", std::nullopt},
                                           {"9223372036854775807", 9223372036854775807LL},
                                           {"9223372036854775808", std::nullopt},
                                           {"-9223372036854775808", std::numeric_limits<qint64>::min()}})
        EXPECT_EQ(parseIntegerText(QString::fromUtf8(c.text)), c.value) << c.text;
    // The fraction stays in the text form, so parseIntegerText would refuse what this returns.
    EXPECT_EQ(textFormOf(Json(2.0)), QStringLiteral("2.0"));
    EXPECT_EQ(textFormOf(Json(true)), QStringLiteral("true"));
}

}  // namespace
