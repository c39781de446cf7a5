/*
 * Checks the two normal forms of a stored rich text field. The canonical form turns null, plain
 * text, insert lists and {"ops"} objects into one insert list that ends in a line break, and gives
 * formulas without an id a new one. The comparison form goes further by sorting a formula's fields
 * and leaving a missing id null, so equal content gives equal text. Tables of cases fix the rules,
 * and the fixtures then show that both hold on stored data.
 */
#include "content/format/canonical_delta.h"
#include "content/format/math_embed_data.h"
#include "content/format/snapshot_delta_normalizer.h"

#include "fixed_template_ids.h"
#include "fixture_files.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;

// The formula embed text the canonical form writes for `latex` with the
// given id and no size or visual.
QString mathInsert(const QString& latex, const QString& id) {
    // The id is passed in rather than drawn, so building an expected value does not move the id
    // counter that the tested call uses.
    return QString::fromStdString(
        Json{{"insert", buildMathCustomEmbedValue(latex, std::nullopt, std::nullopt, id)}}.dump());
}

TEST(CanonicalDeltaJson, FollowsTheCanonicalAnswerRules) {
    // Must be in place before the conversion runs: the formula case expects the id 1000_0, the
    // first one this source gives.
    testing_content::FixedTemplateIds ids;
    struct Case {
        const char* name;
        std::optional<QString> text;
        QString expected;
    };
    // The closing break joins a last text that has no attributes, so "a" and "b" end as "ab\n".
    // After a bold run or a formula it is an insert of its own, as joining would make the break
    // bold or is impossible.
    const std::vector<Case> cases = {
        {"null", std::nullopt, emptyDeltaJson()},
        {"empty", QString(), QStringLiteral(R"([{"insert":"\n"}])")},
        {"plain text", QStringLiteral("abc"), QStringLiteral(R"([{"insert":"abc\n"}])")},
        {"blanks are text", QStringLiteral("  "), QStringLiteral(R"([{"insert":"  \n"}])")},
        {"texts without attributes join", QStringLiteral(R"([{"insert":"a"},{"insert":"b"}])"),
         QStringLiteral(R"([{"insert":"ab\n"}])")},
        {"an image and a header go, a bold run stays, the break stands alone",
         QStringLiteral(
             R"([{"insert":{"image":"x"}},{"insert":"T","attributes":{"header":1}},{"insert":"B","attributes":{"italic":false,"bold":true,"color":"red"}}])"),
         QStringLiteral(R"([{"insert":"T"},{"insert":"B","attributes":{"bold":true}},{"insert":"\n"}])")},
        {"an element without insert makes it plain text", QStringLiteral(R"([{"insert":"a"},{"x":1}])"),
         QStringLiteral(R"([{"insert":"[{\"insert\":\"a\"},{\"x\":1}]\n"}])")},
        {"a bare formula gets the JSON form with a new id", QStringLiteral(R"([{"insert":{"math":"x^2"}}])"),
         QStringLiteral("[") + mathInsert(QStringLiteral("x^2"), QStringLiteral("1000_0")) +
             QStringLiteral(R"(,{"insert":"\n"}])")},
        {"an {\"ops\"} field is a document, not plain text",
         QStringLiteral(R"({"ops":[{"insert":"a","attributes":{"bold":true}}]})"),
         QStringLiteral(R"([{"insert":"a","attributes":{"bold":true}},{"insert":"\n"}])")},
    };
    for (const auto& c : cases) EXPECT_EQ(canonicalDeltaJson(c.text), c.expected) << c.name;
}

TEST(CanonicalDeltaJson, CanonicalTextWithIdsIsAFixedPoint) {
    const QString answer = testing_content::fixtureText(QStringLiteral("answer_canonical.json"));
    // fixtureText gives an empty string for a file it cannot open, so the test stops here at the
    // cause rather than at a confusing comparison.
    ASSERT_FALSE(answer.isEmpty());
    EXPECT_EQ(canonicalDeltaJson(answer), answer);
    // A raw fixture may change on the first pass. The second must change nothing, which also means
    // that ids given by the first pass are kept.
    for (const auto& name : testing_content::fixtureNames()) {
        const QString once = canonicalDeltaJson(testing_content::fixtureText(name));
        EXPECT_EQ(canonicalDeltaJson(once), once) << name.toStdString();
    }
}

TEST(CanonicalDeltaJson, StoredAnswersDrawFreshIdsButTheComparisonFormDoesNot) {
    const QString stored = QStringLiteral(R"([{"insert":"a"},{"insert":{"math":"x"}}])");
    // No fixed id source is set here, so the formula without an id gets a different one on each
    // call.
    EXPECT_NE(canonicalDeltaJson(stored), canonicalDeltaJson(stored));
    // Change detection compares through this form: an unchanged answer must
    // not look edited.
    EXPECT_EQ(canonicalizeDeltaField(stored), canonicalizeDeltaField(stored));
    // The formula's keys come out sorted, and its templateId stays null.
    EXPECT_EQ(canonicalizeDeltaField(stored),
              QStringLiteral(
                  R"([{"insert":"a"},{"insert":{"math":{"fontSize":null,"latex":"x","templateId":null,"visual":null}}},{"insert":"\n"}])"));
}

// The comparison form normalises the canonical list as it is built; it must
// equal the canonical text normalised after reading it back.
TEST(CanonicalDeltaJson, TheComparisonFormIsTheCanonicalTextNormalised) {
    std::vector<std::optional<QString>> texts = {
        std::nullopt,
        QString(),
        QStringLiteral("plain text"),
        QStringLiteral(R"({"ops":[{"insert":"a","attributes":{"bold":true,"link":"x"}}]})"),
        QStringLiteral(R"([{"insert":{"math":"x"}},{"insert":"b"},{"insert":"c\n"}])"),
        QStringLiteral(R"([{"insert":"a"},{"retain":2}])"),
        QStringLiteral(R"([{"insert":"\uD800 cut"}])"),
        QStringLiteral("[{\"insert\": broken"),
    };
    for (const QString& name : testing_content::fixtureNames()) texts.push_back(testing_content::fixtureText(name));
    // keepNull is what makes the two sides comparable: with fresh ids the canonical text would
    // carry an id that the comparison form does not have.
    for (const auto& text : texts)
        EXPECT_EQ(canonicalizeDeltaField(text),
                  SnapshotDeltaNormalizer::normalizeDeltaJsonField(canonicalDeltaJson(text, MissingTemplateId::keepNull)))
            << text.value_or(QStringLiteral("(null)")).left(200).toStdString();
}

TEST(CanonicalDeltaJson, KeepsOnlyTrueBasicAttributesInInputOrder) {
    // The text "true" is not the boolean, so italic is dropped, and link is not a basic attribute
    // even with a true value.
    EXPECT_EQ(keepBasicInlineAttributes(Json::parse(R"({"strike":true,"bold":true,"italic":"true","link":"x"})")),
              Json::parse(R"({"strike":true,"bold":true})"));
    // Attributes that are not an object count as none.
    EXPECT_EQ(keepBasicInlineAttributes(Json("bold")), Json::object());
}

}  // namespace
