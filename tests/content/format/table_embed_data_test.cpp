/*
 * Pins how table embeds are parsed, written back and rewritten. TableEmbedData::parse rejects a
 * table that lacks a required part but tolerates bad optional values, and encode writes the keys
 * in its own order. sanitizeRunAttributes and isColorValue filter the styling of runs. The embed
 * functions find the table JSON in direct and custom embeds and change runs without changing the
 * form around them.
 */
#include "content/format/table_embed_data.h"
#include "content/format/table_embeds.h"
#include "content/format/table_run_attributes.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;

std::optional<TableEmbedData> read(const char* text) { return TableEmbedData::parse(QString::fromUtf8(text)); }

TEST(TableEmbedData, ReadsDefaultsAndWritesItsOwnKeyOrder) {
    const auto table = read(R"({"rows":[{"cells":[{"runs":[]}]}],"id":"t"})");
    ASSERT_TRUE(table);
    // A missing version reads as 1 and is written out, whereas missing spans read as 1 and are
    // left out.
    EXPECT_EQ(table->version, 1);
    EXPECT_EQ(table->encode(), QStringLiteral(R"({"id":"t","version":1,"rows":[{"cells":[{"runs":[]}]}]})"));

    // Numeric text is read as a number for rowspan and version, the width "x" is dropped and the
    // data URI is trimmed. The empty alt, the colspan of 1 and the unknown key extra are not
    // written back. Widths are doubles, so 120 returns as 120.0.
    const auto full = read(
        R"({"tableBorders":{"top":{"widthPt":1}},"colWidths":[120,"x",80.5],"caption":"c","rows":[{"cells":[{"blockAttributes":{"align":"center"},"borders":{"top":{}},"background":"#fff","rowspan":"2","colspan":1,"runs":[{"type":"image","dataUri":" d ","alt":""},{"text":"a","type":"text"}]}]}],"version":"3","id":"t","extra":1})");
    ASSERT_TRUE(full);
    EXPECT_EQ(
        full->encode(),
        QStringLiteral(
            R"({"id":"t","version":3,"rows":[{"cells":[{"runs":[{"type":"image","dataUri":"d"},{"type":"text","text":"a"}],"rowspan":2,"background":"#fff","borders":{"top":{}},"blockAttributes":{"align":"center"}}]}],"caption":"c","colWidths":[120.0,80.5],"tableBorders":{"top":{"widthPt":1}}})"));
}

TEST(TableEmbedData, NumbersReadAsTheyWereWritten) {
    struct Case {
        const char* version;
        qint64 expected;
    };
    // A version counts when it is a whole number without a decimal point that fits qint64, bare or
    // in quotes; otherwise it is 1. So 2.0 gives 1, not 2, and 12345678901234567890 gives 1
    // because it is above 9223372036854775807. Zero and negative versions are kept.
    for (const auto& c : std::vector<Case>{{"3", 3}, {"\"3\"", 3}, {"2.5", 1}, {"\"2.0\"", 1}, {"2.0", 1},
                                           {"0", 0}, {"-2", -2}, {"null", 1}, {"12345678901234567890", 1}}) {
        const auto table = TableEmbedData::parse(
            QStringLiteral(R"({"id":"t","version":%1,"rows":[{"cells":[{"runs":[]}]}]})").arg(QLatin1String(c.version)));
        ASSERT_TRUE(table) << c.version;
        EXPECT_EQ(table->version, c.expected) << c.version;
    }
    struct Span {
        const char* value;
        qint64 expected;
    };
    // Spans follow the same number rule but must also be at least 1, so 0 and -1 read as 1 here
    // although a version would keep them.
    for (const auto& c : std::vector<Span>{{"2", 2}, {"\"2\"", 2}, {"0", 1}, {"-1", 1}, {"2.0", 1}, {"\"x\"", 1}}) {
        const auto table = TableEmbedData::parse(
            QStringLiteral(R"({"id":"t","rows":[{"cells":[{"runs":[],"colspan":%1}]}]})").arg(QLatin1String(c.value)));
        ASSERT_TRUE(table) << c.value;
        EXPECT_EQ(table->rows[0].cells[0].colspan, c.expected) << c.value;
    }
}

TEST(TableEmbedData, RequiredPartsRejectTheWholeTable) {
    // A bad row or cell is not skipped: a row without cells, or a cell whose runs are missing or
    // not a list, takes the whole table with it. An empty id is refused like a missing one.
    for (const char* text : {"", "[]", "{", R"({"rows":[{"cells":[{"runs":[]}]}]})",
                             R"({"id":"","rows":[{"cells":[{"runs":[]}]}]})", R"({"id":"t","rows":[]})",
                             R"({"id":"t","rows":[{"cells":[]}]})", R"({"id":"t","rows":[{"cells":[{}]}]})",
                             R"({"id":"t","rows":[5]})", R"({"id":"t","rows":[{"cells":[{"runs":{}}]}]})"})
        EXPECT_FALSE(read(text)) << text;
    // Bad runs are skipped, not fatal.
    const auto table = read(
        R"({"id":"t","rows":[{"cells":[{"runs":[5,{"type":"video"},{"type":"latexInline","latex":""},{"type":"image"},{"type":"latexDisplay","latex":"x"}]}]}]})");
    ASSERT_TRUE(table);
    // Of the five runs two stay: the image, though it has no data URI, and the latexDisplay with
    // text. The number, the unknown type and the empty latex go.
    ASSERT_EQ(table->rows[0].cells[0].runs.size(), 2U);
    EXPECT_TRUE(std::holds_alternative<TableImageRun>(table->rows[0].cells[0].runs[0]));
}

TEST(TableRunAttributes, KeepOnlyAcceptedValuesInTheFixedOrder) {
    const auto kept = sanitizeRunAttributes(Json::parse(
        R"j({"size":" 18px ","bold":"true","link":"javascript:alert(1)","color":"RGB(1,2,3)","background":"rgba(0, 0, 0, .5)","italic":true,"script":" sub "})j"));
    ASSERT_TRUE(kept);
    // The text "true" is not a boolean, the javascript link is refused and upper-case RGB is no
    // colour, so those three go. The script and size are trimmed, and size comes last although it
    // was read first.
    EXPECT_EQ(platform::json::encode(*kept), R"j({"italic":true,"script":"sub","background":"rgba(0, 0, 0, .5)","size":"18px"})j");
    // When nothing is kept there is no value at all, not an empty object.
    EXPECT_FALSE(sanitizeRunAttributes(Json::parse(R"({"bold":false,"font":"  "})")));
    // The scheme is matched without regard to case, but the link keeps its own capitals.
    EXPECT_EQ(platform::json::encode(*sanitizeRunAttributes(Json::parse(R"({"link":" HTTPS://a.b/c "})"))),
              R"({"link":"HTTPS://a.b/c"})");
}

TEST(TableRunAttributes, ColourValues) {
    struct Case {
        const char* text;
        bool colour;
    };
    // Accepted are # with exactly six hex digits, and lower-case rgb or rgba with channels up to
    // 255 and an alpha up to 1. Leading zeros are allowed, as in 0007. The case ending in a line
    // break would slip through a pattern whose end anchor also matches before a final "\n".
    for (const auto& c : std::vector<Case>{{"#A1b2C3", true},     {"#abc", false},
                                           {"#aabbccdd", false},  {"#abcdeg", false},
                                           {"#abcdef\n", false},  {"rgb(0, 255,7)", true},
                                           {"rgb(256,0,0)", false}, {"RGB(1,2,3)", false},
                                           {"rgba(1,2,3,.5)", true}, {"rgba(1,2,3,1.5)", false},
                                           {"rgba(1,2,3,1)", true}, {"red", false},
                                           {"rgb(0007,0,0)", true}})
        EXPECT_EQ(isColorValue(QString::fromUtf8(c.text)), c.colour) << c.text;
}

TEST(TableEmbeds, FindTheTableJsonInEachForm) {
    const std::string table = R"({"id":"t","rows":[{"cells":[{"runs":[]}]}]})";
    const Json custom = {{"table", table}};
    struct Case {
        Json embed;
        bool found;
    };
    const std::vector<Case> cases = {
        {Json{{"table", table}}, true},
        {Json{{"custom", custom.dump()}}, true},
        {Json{{"custom", custom}}, true},
        {Json{{"table", ""}}, false},
        {Json{{"custom", "{\"table\":5}"}}, false},
        {Json{{"custom", "{bad"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(tableJsonOfEmbedValue(c.embed).has_value(), c.found) << c.embed.dump();
    EXPECT_TRUE(tableOfEmbed(QStringLiteral("custom"), Json(custom.dump())));
    EXPECT_TRUE(tableOfEmbed(QStringLiteral("table"), Json(table)));
    // tableOfEmbed takes custom as JSON text; the object form, which tableJsonOfEmbedValue accepts
    // above, gives no table here.
    EXPECT_FALSE(tableOfEmbed(QStringLiteral("custom"), custom));
}

TEST(TableEmbeds, RunRewritesKeepTheEmbedFormAndUnknownKeys) {
    const std::string table = R"({"id":"t","future":{"k":1},"rows":[{"cells":[{"runs":[{"type":"text","text":"a"}]}]}]})";
    Json ops = Json::array({Json{{"insert", Json{{"table", table}}}},
                            Json{{"insert", Json{{"custom", Json{{"table", table}}.dump()}}}},
                            Json{{"insert", Json{{"custom", Json{{"table", table}, {"other", 1}}}}}},
                            Json{{"insert", "text"}}});
    // A value from the callback replaces the run and an empty optional leaves it alone. The call
    // returns whether a run was replaced.
    const bool changed = rewriteTableEmbedRuns(ops, [](const Json& run) -> std::optional<Json> {
        return Json{{"type", "text"}, {"text", "b"}};
    });
    EXPECT_TRUE(changed);
    // The key future must survive and no version may appear, so the rewrite cannot be a parse
    // followed by encode, which drops unknown keys and writes the version.
    const std::string rewritten = R"({"id":"t","future":{"k":1},"rows":[{"cells":[{"runs":[{"type":"text","text":"b"}]}]}]})";
    EXPECT_EQ(ops[0]["insert"]["table"], rewritten);
    EXPECT_EQ(ops[1]["insert"]["custom"], (Json{{"table", rewritten}}.dump()));
    EXPECT_EQ(ops[2]["insert"]["custom"], (Json{{"table", rewritten}, {"other", 1}}));
    Json untouched = ops;
    EXPECT_FALSE(rewriteTableEmbedRuns(untouched, [](const Json&) { return std::optional<Json>(); }));
    EXPECT_EQ(untouched, ops);
}

}  // namespace
