/*
 * Follows a formula through its stored shapes: a payload of bare LaTeX or JSON text, the embed
 * that wraps it, and the [[math:...]] marker in plain text. The tests read payloads, write them
 * back, find a formula at a selection and turn markers into embeds. Formulas built here may draw a
 * new id, so tests that compare an id or create formulas from markers first install a fixed
 * source, which must outlive the calls.
 */
#include "content/format/math_embed_data.h"
#include "content/format/math_placeholders.h"
#include "content/format/selected_math_embed.h"
#include "content/format/stored_documents.h"

#include "fixed_template_ids.h"
#include "fixture_files.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;
using platform::richtext::Delta;
using platform::richtext::Selection;

// Builds the expected value field by field; whatever is left out stays empty, as it does for a
// payload that lacks it.
MathEmbedData math(const QString& latex, std::optional<double> fontSize = std::nullopt,
                   std::optional<Json> visual = std::nullopt, std::optional<QString> templateId = std::nullopt) {
    return MathEmbedData{latex, fontSize, std::move(visual), std::move(templateId)};
}

TEST(MathEmbedData, ReadsBothPayloadForms) {
    struct Case {
        const char* payload;
        MathEmbedData expected;
    };
    // The text counts as a JSON payload only if it decodes and latex is a string; otherwise all of
    // it is the LaTeX. Within a valid payload, a field of the wrong type is dropped alone: the
    // size "18", the list as visual and the id 7 vanish, yet x is kept.
    const std::vector<Case> cases = {
        {"x^2", math(QStringLiteral("x^2"))},
        {R"({"latex":"x","fontSize":18})", math(QStringLiteral("x"), 18.0)},
        {R"({"latex":"x","fontSize":"18","visual":[1],"templateId":7})", math(QStringLiteral("x"))},
        // 1e400 does not decode, so the text is LaTeX as a whole.
        {R"({"latex":"x","fontSize":1e400})", math(QStringLiteral(R"({"latex":"x","fontSize":1e400})"))},
        {R"({"latex":5})", math(QStringLiteral(R"({"latex":5})"))},
        {R"({"latex":"v","visual":{"elements":[]},"templateId":"t"})",
         math(QStringLiteral("v"), std::nullopt, Json::parse(R"({"elements":[]})"), QStringLiteral("t"))},
    };
    for (const auto& c : cases) EXPECT_EQ(MathEmbedData::parse(QString::fromUtf8(c.payload)), c.expected) << c.payload;
}

TEST(MathEmbedData, WritesBareLatexOnlyWithoutOtherFields) {
    EXPECT_EQ(math(QStringLiteral("x")).encode(), QStringLiteral("x"));
    // One extra field is enough to switch to the object form, which then writes all four fields in
    // this order, with null for the empty ones.
    EXPECT_EQ(math(QStringLiteral("\\a\"b"), std::nullopt, std::nullopt, QStringLiteral("t")).encode(),
              QStringLiteral(R"({"latex":"\\a\"b","fontSize":null,"visual":null,"templateId":"t"})"));
    EXPECT_EQ(math(QStringLiteral("x"), 18.0).encode(),
              QStringLiteral(R"({"latex":"x","fontSize":18.0,"visual":null,"templateId":null})"));
}

TEST(MathEmbedData, FindsThePayloadInEveryEmbedShape) {
    struct Case {
        const char* embed;
        std::optional<QString> payload;
    };
    // The custom payload may be an object or its JSON text, but math inside it has to be a string:
    // the number 1 gives no payload.
    const std::vector<Case> cases = {
        {R"({"math":"a"})", QStringLiteral("a")},
        {R"({"custom":"{\"math\":\"b\"}"})", QStringLiteral("b")},
        {R"({"custom":{"math":"c"}})", QStringLiteral("c")},
        {R"({"custom":"not json"})", std::nullopt},
        {R"({"custom":"{\"math\":1}"})", std::nullopt},
        {R"({"image":"x"})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(mathPayloadOfEmbedValue(Json::parse(c.embed)), c.payload) << c.embed;
}

TEST(MathEmbedData, EditorEmbedsHoldAFormulaAsMathOrCustomText) {
    EXPECT_EQ(mathEmbedDataOfEmbed(QStringLiteral("math"), Json("x"))->latex, QStringLiteral("x"));
    EXPECT_EQ(mathEmbedDataOfEmbed(QStringLiteral("custom"), Json(R"({"math":"y"})"))->latex, QStringLiteral("y"));
    // Here the type and the value come separately, and custom data must be text. The same data as
    // an object is refused, although mathPayloadOfEmbedValue accepts that shape.
    EXPECT_FALSE(mathEmbedDataOfEmbed(QStringLiteral("custom"), Json::parse(R"({"math":"y"})")));
    EXPECT_FALSE(mathEmbedDataOfEmbed(QStringLiteral("image"), Json("x")));
}

TEST(MathEmbedData, SortedMapSortsTheVisualAtEveryLevel) {
    // Sorting has to reach into nested objects, or two visuals that differ only in key order would
    // compare as different.
    const Json map = sortedMathPayloadMap(QStringLiteral(R"({"latex":"x","visual":{"b":1,"a":{"d":2,"c":3}}})"));
    EXPECT_EQ(platform::json::encode(map),
              R"({"fontSize":null,"latex":"x","templateId":null,"visual":{"a":{"c":3,"d":2},"b":1}})");
    // mathEmbedToMap lists the formula's own fields in the same order but leaves the visual as it
    // was stored, with b before a.
    EXPECT_EQ(platform::json::encode(mathEmbedToMap(QStringLiteral(R"({"latex":"x","visual":{"b":1,"a":2}})"))),
              R"({"fontSize":null,"latex":"x","templateId":null,"visual":{"b":1,"a":2}})");
}

TEST(MathEmbedData, NewFormulasGetAnIdFromTheInjectedSource) {
    testing_content::FixedTemplateIds ids;
    // The formula's JSON is a string inside the custom payload, which is a string itself, hence
    // the two levels of escaping.
    EXPECT_EQ(buildMathBlockEmbed(std::nullopt, QStringLiteral("x"), std::nullopt, std::nullopt),
              Json::parse(R"({"custom":"{\"math\":\"{\\\"latex\\\":\\\"x\\\",\\\"fontSize\\\":null,\\\"visual\\\":null,\\\"templateId\\\":\\\"1000_0\\\"}\"}"})"));
    // The block above used up 1000_0, so the next id shows that one formula draws exactly one id.
    EXPECT_EQ(newMathTemplateId(), QStringLiteral("1001_1"));
}

TEST(FindMathEmbedAtSelection, TakesTheLeafAtTheSelectionStart) {
    const Json math = Json::parse(R"({"custom":"{\"math\":\"{\\\"latex\\\":\\\"x\\\",\\\"templateId\\\":\\\"t\\\"}\"}"})");
    // Positions: "ab" takes 0 and 1, the formula 2, "c" 3 and the final break 4. An embed is one
    // position long.
    const Delta doc = Delta().insert(QStringLiteral("ab")).insertEmbed(math).insert(QStringLiteral("c\n"));
    struct Case {
        Selection selection;
        std::optional<qint64> found;
    };
    const std::vector<Case> cases = {
        {Selection::collapsed(2), 2},
        {{4, 2}, 2},                        // start is the smaller end
        {Selection::collapsed(3), std::nullopt},  // just after the formula
        {Selection::collapsed(99), std::nullopt}, // clamped to the final break
        {{-1, 2}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto selected = findMathEmbedAtSelection(doc, c.selection);
        // This has to be an ASSERT: if the two disagreed, the lines below could read an empty
        // optional.
        ASSERT_EQ(selected.has_value(), c.found.has_value()) << c.selection.base << "," << c.selection.extent;
        if (selected) {
            EXPECT_EQ(selected->offset, *c.found);
            EXPECT_EQ(selected->data.templateId, QStringLiteral("t"));
        }
    }
    EXPECT_FALSE(findMathEmbedAtSelection(emptyDocument(), Selection::collapsed(0)));
    // With no final break the formula is the last position, so offset 5 is clamped to 0 and lands
    // on it.
    EXPECT_TRUE(findMathEmbedAtSelection(Delta().insertEmbed(math), Selection::collapsed(5)));
}

TEST(MathPlaceholders, TurnMarkersInTextBackIntoFormulas) {
    testing_content::FixedTemplateIds ids;
    const Json bold = {{"bold", true}};
    const Delta pasted = Delta().insert(QStringLiteral("a [[math:x%5E2]] b"), bold).insertEmbed(Json{{"image", "i"}});
    const Delta converted = convertMathPlaceholders(pasted);
    // The marker splits its text run in two, which with the formula and the untouched image makes
    // four.
    ASSERT_EQ(converted.ops().size(), 4U);
    EXPECT_EQ(converted.ops()[0].text(), QStringLiteral("a "));
    EXPECT_EQ(converted.ops()[0].attributes(), bold);
    // The marker's content is percent-decoded, so x%5E2 becomes x^2.
    EXPECT_EQ(mathEmbedDataOfEmbedValue(converted.ops()[1].embed())->latex, QStringLiteral("x^2"));
    // The bold of the surrounding text is not passed on to the formula.
    EXPECT_FALSE(converted.ops()[1].hasAttributes());
    EXPECT_EQ(converted.ops()[2].text(), QStringLiteral(" b"));
    EXPECT_TRUE(converted.ops()[3].isEmbed());
    // A marker with no LaTeX stays as the text it was, so nothing the user typed is lost.
    EXPECT_EQ(convertMathPlaceholders(Delta().insert(QStringLiteral("[[math:]]"))),
              Delta().insert(QStringLiteral("[[math:]]")));
}

TEST(DocumentFromStoredText, PlainTextWithMarkersGetsItsFormulas) {
    const Delta doc = documentFromStoredText(testing_content::fixtureText(QStringLiteral("plain_with_markers.txt")));
    std::vector<QString> latex;
    for (const auto& op : doc.ops())
        if (op.isEmbed()) latex.push_back(mathEmbedDataOfEmbedValue(op.embed())->latex);
    // Only the embeds are collected, in document order, so this checks the number of formulas as
    // well as their LaTeX.
    EXPECT_EQ(latex, (std::vector<QString>{QStringLiteral("\\frac{1}{2}ab"), QStringLiteral("2(a+b)")}));
    EXPECT_EQ(doc.ops().back().text(), QStringLiteral("\n"));
    // The final break is added only when it is missing: the text below already ends in one and
    // gets no second.
    EXPECT_EQ(documentFromStoredText(QStringLiteral("题目")), Delta().insert(QStringLiteral("题目\n")));
    EXPECT_EQ(documentFromStoredText(QStringLiteral("x\n")), Delta().insert(QStringLiteral("x\n")));
}

}  // namespace
