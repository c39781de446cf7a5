/*
 * Checks the ways from delta JSON to plain text and back, the text that stands for an embed, and
 * the normaliser for snapshot fields and titles. Formulas are the common thread: they arrive as a
 * bare string, a map or JSON text nested in a "custom" embed, and leave as a marker with encoded
 * LaTeX or as a map with a fixed set of fields. Text that is not delta JSON is passed through and
 * not treated as an error.
 */
#include "content/format/math_embed_data.h"
#include "content/format/plain_text.h"
#include "content/format/snapshot_delta_normalizer.h"

#include "silent_report_recorder.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;

TEST(DeltaJsonToPlainText, JoinsTextsAndWritesEmbedsAsMarkers) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Breaks at the end are dropped, however many, while a space before them stays: "b\n\n" gives
    // "b", but " \n" leaves " ". Text that does not parse comes back exactly, leading spaces
    // included.
    const std::vector<Case> cases = {
        {"[]", ""},
        {"A plain title", "A plain title"},
        {"  [not json", "  [not json"},
        {R"([{"insert":"a"},{"insert":{"image":"x"}},{"insert":"b\n\n"}])", "a[embed]b"},
        {R"([{"insert":{"custom":"{\"math\":\"x^2\"}"}},{"insert":" \n"}])", "[[math:x%5E2]] "},
        {R"([{"insert":"x\n","attributes":{"bold":true}},{"insert":"y\n"}])", "x\ny"},
        // An {"ops"} title shows its text, not its own JSON.
        {R"({"ops":[{"insert":"标题\n"}]})", "标题"},
        // The view stays plain text: markup is not interpreted or escaped.
        {R"([{"insert":"<b>x</b>\n"}])", "<b>x</b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deltaJsonToPlainText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(PlainTextToDeltaJson, WritesOneInsertWithAFinalBreakThatReadsBackAsTheText) {
    // A final break is added to the text, and empty text becomes that break alone. Reading drops
    // it again, which is what makes the round trip below exact.
    EXPECT_EQ(plainTextToDeltaJson(QStringLiteral("已知\n求证")), QStringLiteral(R"([{"insert":"已知\n求证\n"}])"));
    EXPECT_EQ(plainTextToDeltaJson(QString()), QStringLiteral(R"([{"insert":"\n"}])"));
    // Quotes, backslashes and markup are escaped as JSON, never interpreted.
    for (const auto& text : {QStringLiteral("a\"b\\c"), QStringLiteral("<i>x</i>\n\ty"), QStringLiteral("[[math:x]]")})
        EXPECT_EQ(deltaJsonToPlainText(plainTextToDeltaJson(text)), text) << text.toStdString();
}

TEST(MathPlainTextMarker, EncodesTheLatexAsAUriComponentWithoutClosingBrackets) {
    // The closing brackets in the LaTeX must be encoded as "%5D", or a "]]" inside a formula would
    // end the marker early. The marks -_.!~*'() stay as they are, and the Chinese character
    // becomes its three UTF-8 bytes.
    const QString marker = mathPlainTextMarker(QStringLiteral("\\frac{a}{b} [c]_ -.!~*'() 中"));
    EXPECT_EQ(marker, QStringLiteral("[[math:%5Cfrac%7Ba%7D%7Bb%7D%20%5Bc%5D_%20-.!~*'()%20%E4%B8%AD]]"));
    EXPECT_EQ(decodeMathPlaceholder(QStringLiteral("%5Cfrac%7Ba%7D")), QStringLiteral("\\frac{a}"));
    // Broken escapes and bytes that are not UTF-8 stay as written.
    EXPECT_EQ(decodeMathPlaceholder(QStringLiteral("100%")), QStringLiteral("100%"));
    // These are the first two bytes of a three-byte character, so they decode to no valid text.
    EXPECT_EQ(decodeMathPlaceholder(QStringLiteral("%E4%B8")), QStringLiteral("%E4%B8"));
    // A plus sign is not read as a space, as it would be in form data; the encoder writes a space
    // as "%20".
    EXPECT_EQ(decodeMathPlaceholder(QStringLiteral("a+b")), QStringLiteral("a+b"));
}

TEST(EmbedPlainText, EachEmbedKindHasItsText) {
    const QString table = QStringLiteral(R"({"id":"t","rows":[{"cells":[{"runs":[]}]}],"caption":"表 1"})");
    struct Case {
        Json embed;
        QString expected;
    };
    // A formula may be plain LaTeX or JSON text with a "latex" field, directly or under "custom".
    // A table that does not parse loses its caption but keeps its label. A "custom" key that is a
    // UUID marks a waiting upload. What has no text of its own, such as a numeric formula,
    // "author_todo" or a bare 7, becomes the single character U+FFFC.
    const std::vector<Case> cases = {
        {Json{{"math", "x"}}, QStringLiteral("[[math:x]]")},
        {Json{{"custom", R"({"math":"{\"latex\":\"y\",\"fontSize\":12}"})"}}, QStringLiteral("[[math:y]]")},
        {Json{{"math", 5}}, QString(QChar(0xFFFC))},
        {Json{{"table", table.toStdString()}}, QStringLiteral("[表格: 表 1]")},
        {Json{{"table", "{broken"}}, QStringLiteral("[表格]")},
        {Json{{"image", "cos://a/b"}}, QStringLiteral("[图片]")},
        {Json{{"video", "https://v"}}, QStringLiteral("[视频]")},
        {Json{{"custom", R"({"0b7e8f8a-1111-4c2b-9a31-5f1e7c2d9b01":"{\"type\":\"video\"}"})"}},
         QStringLiteral("[pending_media:video]")},
        {Json{{"solution_flow", R"({"scopeKind":"problem","scopeRefId":"x"})"}}, scopeReferenceNotice()},
        {Json{{"custom", R"({"author_todo":"{}"})"}}, QString(QChar(0xFFFC))},
        {Json(7), QString(QChar(0xFFFC))},
    };
    for (const auto& c : cases) EXPECT_EQ(embedPlainText(c.embed), c.expected) << c.embed.dump();
}

TEST(SnapshotDeltaNormalizer, NormalisesFormulasWhateverTheirShape) {
    // The bare 5 is dropped, but the op without an insert stays. The formula leaves its nested
    // strings and becomes a map: 18 is written as 18.0, the absent "templateId" as null, and the
    // keys inside "visual" are sorted at both levels, so "b", "a" turns into "a", "b". Its
    // attributes are kept.
    const auto normalised = SnapshotDeltaNormalizer::normalizeDeltaJsonField(QStringLiteral(
        R"([5,{"insert":"a"},{"insert":{"custom":"{\"math\":\"{\\\"latex\\\":\\\"x\\\",\\\"fontSize\\\":18,\\\"visual\\\":{\\\"b\\\":1,\\\"a\\\":{\\\"d\\\":2,\\\"c\\\":3}}}\"}"},"attributes":{"bold":true}},{"insert":{"image":"i"}},{"attributes":{}}])"));
    EXPECT_EQ(normalised,
              QStringLiteral(
                  R"([{"insert":"a"},{"insert":{"math":{"fontSize":18.0,"latex":"x","templateId":null,"visual":{"a":{"c":3,"d":2},"b":1}}},"attributes":{"bold":true}},{"insert":{"image":"i"}},{"attributes":{}}])"));
}

TEST(SnapshotDeltaNormalizer, LeavesOtherTextsAndReportsPlainTextSilently) {
    // The recorder has to exist before the calls whose reports it should collect.
    testing_content::SilentReportRecorder reports;
    EXPECT_EQ(SnapshotDeltaNormalizer::normalizeDeltaJsonField(std::nullopt), std::nullopt);
    EXPECT_EQ(SnapshotDeltaNormalizer::normalizeDeltaJsonField(QString()), QString());
    // An object with "ops" is handed back as it is, not unwrapped into its list.
    EXPECT_EQ(SnapshotDeltaNormalizer::normalizeDeltaJsonField(QStringLiteral(R"({"ops":[]})")),
              QStringLiteral(R"({"ops":[]})"));
    // Checked before the next call, so that the one label expected at the end can belong to
    // nothing but the plain text.
    EXPECT_TRUE(reports.labels.isEmpty());
    EXPECT_EQ(SnapshotDeltaNormalizer::normalizeDeltaJsonField(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(reports.labels, QStringList{QStringLiteral("SnapshotDeltaNormalizer.normalizeDeltaJsonField")});
}

TEST(SnapshotDeltaNormalizer, TitlesBecomeOnePlainLine) {
    // "\r\n" counts as one break and becomes one space, and the blank end is trimmed. The formula
    // is written with its full map, absent fields as null, and not as the "[[math:...]]" marker
    // used for plain text.
    EXPECT_EQ(SnapshotDeltaNormalizer::normalizeTitle(QStringLiteral(
                  R"([{"insert":"A\r\nB"},{"insert":{"math":"x"}},{"insert":{"image":"i"}},{"insert":" \n"}])")),
              QStringLiteral(R"(A B[math:{"fontSize":null,"latex":"x","templateId":null,"visual":null}][embed])"));
    EXPECT_EQ(SnapshotDeltaNormalizer::normalizeTitle(QStringLiteral("  题目  ")), QStringLiteral("题目"));
}

}  // namespace
