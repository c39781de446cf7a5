/*
 * Checks how stored fields become documents. Unusable input gives decodeDocument the empty
 * document, while documentFromStoredText keeps it as plain text, and the scope reference functions
 * drop embeds that point to a complete scope. Both stored JSON forms are covered, a bare list of
 * ops and an object with an ops key. Where silent reports matter, a recorder lives around the
 * calls.
 */
#include "content/format/scope_references.h"
#include "content/format/stored_documents.h"

#include "fixed_template_ids.h"
#include "silent_report_recorder.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;
using platform::richtext::Delta;

const QString kContent = QStringLiteral("0b7e8f8a-1111-4c2b-9a31-5f1e7c2d9b01");
const QString kUpload = QStringLiteral("8d9e0f1a-6666-4b7c-9d8e-2f3a4b5c6d7e");

// One placeholder op as stored. The custom value is JSON text whose key is the upload id and whose
// value is JSON text again, hence the two levels of escapes.
QString placeholderField() {
    return QStringLiteral(R"([{"insert":{"custom":"{\"%1\":\"{\\\"type\\\":\\\"image\\\"}\"}"}},{"insert":"\n"}])")
        .arg(kUpload);
}

TEST(DecodeDocument, RewritesPlaceholdersOnlyForAContentWithAnId) {
    testing_content::SilentReportRecorder reports;
    const Delta withId = decodeDocument(placeholderField(), {}, kContent);
    EXPECT_EQ(withId.ops()[0].embed(), (Json{{"image", ("cos://" + kContent + "/" + kUpload).toStdString()}}));
    const Delta withoutId = decodeDocument(placeholderField(), {}, std::nullopt);
    // The address needs the content id, so without one the custom embed stays as it was stored.
    EXPECT_TRUE(withoutId.ops()[0].embed().contains("custom"));
    const Delta opsForm =
        decodeDocument(QStringLiteral(R"({"ops":[{"insert":"a\n"}]})"), {}, std::nullopt);
    EXPECT_EQ(opsForm, Delta().insert(QStringLiteral("a\n")));
    EXPECT_TRUE(reports.labels.isEmpty());
}

TEST(DecodeDocument, AnythingElseIsTheEmptyDocumentAndErrorsAreReportedSilently) {
    testing_content::SilentReportRecorder reports;
    EXPECT_EQ(decodeDocument(QString(), {}, kContent), emptyDocument());
    EXPECT_EQ(decodeDocument(QStringLiteral(R"({"x":1})"), {}, kContent), emptyDocument());
    // Empty text and an object without ops count as no document, not as errors, so nothing is
    // reported yet. The two calls below, text that is not JSON and an op that is not an insert,
    // report once each.
    EXPECT_TRUE(reports.labels.isEmpty());
    EXPECT_EQ(decodeDocument(QStringLiteral("plain"), {}, kContent), emptyDocument());
    EXPECT_EQ(decodeDocument(QStringLiteral(R"([{"retain":1}])"), {}, kContent), emptyDocument());
    EXPECT_EQ(reports.labels, QStringList(2, QStringLiteral("ProblemQuillNotifierMixin.decodeDocument")));
}

TEST(DocumentFromStoredDelta, BuildsTheCanonicalAnswer) {
    testing_content::FixedTemplateIds ids;
    const Delta doc = documentFromStoredDelta(
        QStringLiteral(R"([{"insert":"a","attributes":{"color":"red"}},{"insert":{"image":"x"}}])"));
    // The color and the image embed are gone from the result, and the closing line break that the
    // input lacked has been added.
    EXPECT_EQ(doc, Delta().insert(QStringLiteral("a\n")));
    EXPECT_EQ(documentFromStoredDelta(std::nullopt), emptyDocument());
}

TEST(DocumentFromStoredText, TakesBothStoredFormsAsDocuments) {
    const Delta expected = Delta().insert(QStringLiteral("标题\n"));
    EXPECT_EQ(documentFromStoredText(QStringLiteral(R"([{"insert":"标题\n"}])")), expected);
    // Read as plain text, an {"ops"} field would put its own JSON into the
    // editor, and the next save would keep it.
    EXPECT_EQ(documentFromStoredText(QStringLiteral(R"({"ops":[{"insert":"标题\n"}]})")), expected);
    EXPECT_EQ(documentFromStoredText(QString()), emptyDocument());
    // One retain makes the whole list unusable as a document. The text is then kept character for
    // character with a line break added, so nothing stored is lost.
    EXPECT_EQ(documentFromStoredText(QStringLiteral(R"([{"insert":"a"},{"retain":1}])")),
              Delta().insert(QStringLiteral(R"([{"insert":"a"},{"retain":1}])") + QLatin1Char('\n')));
}

TEST(ScopeReferences, CompleteReferencesAreStripped) {
    struct Case {
        const char* name;
        Json op;
        std::optional<Json> result;  // nullopt: the op is dropped
    };
    // A reference is complete when its ref id is not blank; the number 3 counts as well. In the
    // custom payload just the problem_path key goes: nodes stays, custom turns from an object into
    // JSON text, and the op keeps its attributes.
    const std::vector<Case> cases = {
        {"a direct reference as JSON text",
         Json{{"insert", Json{{"solution_flow", R"({"scopeKind":"problem","scopeRefId":"p"})"}}}}, std::nullopt},
        {"a blank ref id stays",
         Json{{"insert", Json{{"solution_flow", R"({"scopeKind":"problem","scopeRefId":"  "})"}}}},
         Json{{"insert", Json{{"solution_flow", R"({"scopeKind":"problem","scopeRefId":"  "})"}}}}},
        {"inside a custom payload, other keys re-encoded as text",
         Json{{"insert", Json{{"custom", Json{{"problem_path", Json{{"scopeKind", "s"}, {"scopeRefId", 3}}},
                                               {"nodes", "{\"id\":\"n\"}"}}}}},
              {"attributes", Json{{"a", 1}}}},
         Json{{"insert", Json{{"custom", R"({"nodes":"{\"id\":\"n\"}"})"}}}, {"attributes", Json{{"a", 1}}}}},
    };
    for (const auto& c : cases) {
        const Json ops = Json::array({c.op, Json{{"insert", "\n"}}});
        const auto stripped = stripScopeReferenceEmbeds(ops);
        // With nothing to strip the function gives no value instead of an equal copy, so callers
        // can tell that the ops did not change.
        if (c.result && *c.result == c.op) {
            EXPECT_FALSE(stripped) << c.name;
            continue;
        }
        ASSERT_TRUE(stripped) << c.name;
        if (c.result) EXPECT_EQ((*stripped)[0], *c.result) << c.name;
        else EXPECT_EQ(stripped->size(), 1U) << c.name;
    }
}

TEST(NormalizeDeltaJsonText, KeepsTheStoredForm) {
    const QString reference = QStringLiteral(R"({"insert":{"problem_path":{"scopeKind":"a","scopeRefId":"b"}}})");
    EXPECT_EQ(normalizeDeltaJsonText(QStringLiteral("[") + reference + QStringLiteral(R"(,{"insert":"x\n"}])")),
              QStringLiteral(R"([{"insert":"x\n"}])"));
    // The object form keeps its wrapper and its other keys, here k, even when no op is left.
    EXPECT_EQ(normalizeDeltaJsonText(QStringLiteral(R"({"ops":[)") + reference + QStringLiteral(R"(],"k":1})")),
              QStringLiteral(R"({"ops":[],"k":1})"));
    const QString unchanged = QString::fromUtf8(R"([{"insert":"x\n"}])");
    // Comparing the buffers is stricter than comparing the text: a decoded and re-encoded copy
    // could be equal and still fail here.
    EXPECT_TRUE(normalizeDeltaJsonText(unchanged).isSharedWith(unchanged));
    EXPECT_EQ(normalizeDeltaJsonText(std::nullopt), QString());
    EXPECT_EQ(normalizeDeltaJsonText(QStringLiteral("plain")), QStringLiteral("plain"));
}

}  // namespace
