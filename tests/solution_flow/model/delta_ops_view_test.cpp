/*
 * Holds a direct scan of stored delta texts, and of the clue ids inside embed payloads, to the
 * answers of the full JSON decoder. The scan may decline a text by returning nothing;
 * deltaOpsViewOfText must then still give the decoder's view. The same comparison runs over
 * hand-written edge cases, over the texts of a seeded flow and over random small edits of those
 * texts. The helpers decodedView and decodedPayloadId supply the reference side, so they must stay
 * independent of the scan.
 */
#include "flow_fixtures.h"

#include "content/format/proposition_embeds.h"
#include "content/format/stored_json.h"
#include "solution_flow/model/delta_ops_view.h"
#include "solution_flow/model/evidence_items.h"
#include "support/solution_flow/seeded_flow_builder.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// What the stored-format decoder makes of a text: the reference the scan
// must match wherever it answers.
DeltaOpsView decodedView(const QString& text) {
    // A text that does not decode gives an empty view, so broken input has a defined expected
    // result too.
    const auto decoded = content::format::tryDecodeStoredJson(text);
    return decoded ? deltaOpsViewOfJson(*decoded) : DeltaOpsView{};
}

// Gathers the delta texts of a flow in one list: four fields of each segment, the premises of its
// claim items and the clue contents. Fields that are not set are skipped, so the list holds no
// entry for them.
std::vector<QString> textsOf(const FlowPtr& flow) {
    std::vector<QString> texts;
    const auto add = [&](const std::optional<QString>& text) {
        if (text) texts.push_back(*text);
    };
    for (const auto& segment : flow->segments()) {
        add(segment->derivationDelta());
        add(segment->outputDelta());
        add(segment->narrativeDelta());
        add(segment->currentConditionsDelta());
        (void)mapClaimsItems(segment->matchClaims(), [&](const EvidencePtr& item) {
            // The mapper serves only as a walk over the items: each one goes back unchanged and
            // the mapped claims are dropped.
            add(item->premiseDelta());
            return item;
        });
    }
    for (const auto& clue : flow->propositionLedger().value_or(Ledger{})) add(clue->contentDelta());
    return texts;
}

// A depth of 3 gives [[[]]], which is valid JSON, so only the nesting can make the scan decline
// it.
QString deepList(int depth) { return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']')); }

// Two keys give the attributes {"k0":0,"k1":1}. The keys are distinct on purpose: a repeated key
// would be another edge case than a large number of keys.
QString manyKeys(int keys) {
    QStringList members;
    for (int i = 0; i < keys; ++i) members.append(QStringLiteral("\"k%1\":%1").arg(i));
    return QStringLiteral("[{\"insert\":\"a\",\"attributes\":{") + members.join(QLatin1Char(',')) + QStringLiteral("}}]");
}

TEST(SolutionFlowDeltaOpsView, TheEditorsFormsAreScannedAsTheDecoderReadsThem) {
    const QString clue = content::format::encodeJsonText(Json::array({Json{{"insert", directEmbed(3)}}}));
    // The flag says whether the scan itself must answer. A false entry is still a full case,
    // because the combined reader must match the decoder on it as well.
    const struct {
        QString text;
        bool scanned;
    } cases[] = {
        {QStringLiteral("[]"), true},
        {QStringLiteral(" [ {\"insert\" : \"甲\\n\"} ]\n"), true},
        {QStringLiteral("{\"ops\":[{\"insert\":\"a\"}],\"v\":[1,-0.5,0,true,false,null,{\"x\":\"y\"}]}"), true},
        {QStringLiteral("{\"v\":1,\"ops\":{\"insert\":\"a\"}}"), true},
        {QStringLiteral("{}"), true},
        {QStringLiteral("[{\"insert\":\"\\u4e2d\\ud83d\\ude00\\\"\\\\\\/\\b\\f\\n\\r\\t\"}]"), true},
        {QStringLiteral("[{\"insert\":\"😀\"}]"), true},
        {QStringLiteral("[{\"insert\":\"\\u0000a\"}]"), true},
        {QStringLiteral("[{\"insert\":null},{\"retain\":3},{\"insert\":\"x\",\"delete\":1},{\"attributes\":{}}]"), true},
        {QStringLiteral("[{\"\\u0069nsert\":\"escaped key\"}]"), true},
        {clue, true},
        {opsText(Json::array({Json{{"insert", customEmbed(3, std::pair{std::string("math"), Json("x")})}}})), true},
        {opsText(Json::array({Json{{"insert", Json{{"image", "a.png"}}}, {"attributes", Json{{"width", 3}}}}})), true},
        {QStringLiteral("[{\"insert\":{\"proposition\":\"a\",\"proposition\":\"b\"}}]"), true},
        {QStringLiteral("[{\"insert\":{\"proposition\":null}}]"), true},
        {QStringLiteral("[{\"insert\":{ \"\\u0070roposition\" : \"{\\\"id\\\":\\\"x\\\"}\" }}]"), true},
        {QStringLiteral("[{\"insert\":\"\\u3000\\u00a0\\n\"},{\"insert\":\"　\"}]"), true},
        {QStringLiteral("[{\"insert\":{\"proposition\":{\"id\":\"x\"}}}]"), true},
        // Left to the decoder: rare shapes and anything near its limits.
        {QStringLiteral("[{\"insert\":\"a\",\"insert\":\"b\"}]"), false},
        {QStringLiteral("{\"ops\":[],\"ops\":[{\"insert\":\"b\"}]}"), false},
        {QStringLiteral("[{\"insert\":1}]"), false},
        {QStringLiteral("[{\"insert\":[1]}]"), false},
        {QStringLiteral("[\"text\",{\"insert\":\"a\"}]"), false},
        {QStringLiteral("[{\"retain\":1e400}]"), false},
        {QStringLiteral("[{\"retain\":123456789012345678901234567890}]"), false},
        {QStringLiteral("\xEF\xBB\xBF[]"), false},
        {QStringLiteral("\"just a string\""), false},
        {QStringLiteral("legacy plain text"), false},
        {QStringLiteral("null"), false},
        {QStringLiteral("[{\"insert\":\"a\"}] trailing"), false},
        {QStringLiteral("[{\"insert\":\"a\"},]"), false},
        {QStringLiteral("[{\"insert\":\"a\"}"), false},
        {QStringLiteral("[{\"insert\":\"\\ud800\"}]"), false},
        {QStringLiteral("[{\"insert\":\"\\ude00\\ud800\"}]"), false},
        {QStringLiteral("[{\"insert\":\"\\x\"}]"), false},
        {QStringLiteral("[{\"insert\":\"tab\there\"}]"), false},
        {QStringLiteral("[{\"retain\":01}]"), false},
        {QStringLiteral("[{\"retain\":-}]"), false},
        {QStringLiteral("[{\"retain\":1.}]"), false},
        {QStringLiteral("[{\"insert\":tru}]"), false},
        {QStringLiteral("[{\"insert\":\"a\",\"attributes\":") + deepList(100) + QStringLiteral("}]"), false},
        {QStringLiteral("[{\"insert\":\"a\",\"attributes\":") + deepList(600) + QStringLiteral("}]"), false},
        {manyKeys(10), true},
        {manyKeys(1001), false},
    };
    for (const auto& c : cases) {
        // The trace is cut to 120 characters because the deep and the many-key texts would flood
        // the output.
        SCOPED_TRACE(c.text.left(120).toStdString());
        // This is checked in both directions, so a scan that starts to accept a declined shape
        // fails here as well, even if its view is right.
        EXPECT_EQ(scanDeltaOpsView(c.text).has_value(), c.scanned);
        EXPECT_EQ(deltaOpsViewOfText(c.text), decodedView(c.text));
    }
    // A lone surrogate in the text itself (not escaped) is left to the decoder too.
    const QString lone = QStringLiteral("[{\"insert\":\"") + QChar(0xD800) + QStringLiteral("\"}]");
    EXPECT_FALSE(scanDeltaOpsView(lone));
    EXPECT_EQ(deltaOpsViewOfText(lone), decodedView(lone));

    const auto view = deltaOpsViewOfText(clue);
    // A plain clue embed must come out as one op that carries its payload; payloadsOf below
    // collects payloads through that same field.
    ASSERT_EQ(view.ops.size(), 1u);
    EXPECT_EQ(view.ops[0].insert, DeltaOpView::Insert::embed);
    EXPECT_TRUE(view.ops[0].directPayload);
}

TEST(SolutionFlowDeltaOpsView, EveryTextOfTheSeededFlowIsScanned) {
    const auto texts = textsOf(testing_support::buildSeededFlow({.segments = 60}));
    // Without this floor the loop could pass on a nearly empty list and prove nothing.
    ASSERT_GT(texts.size(), 100u);
    for (const auto& text : texts) {
        const auto scanned = scanDeltaOpsView(text);
        // No falling back here: ordinary flow texts must take the scan, otherwise equal results
        // would hide that the slow route is doing the work.
        ASSERT_TRUE(scanned) << text.toStdString();
        EXPECT_EQ(*scanned, decodedView(text)) << text.toStdString();
    }
}

// Payloads are found through the decoder and not through the scan, so a scan error cannot shrink
// the set of cases. Ops without a direct payload are left out.
std::vector<QString> payloadsOf(const std::vector<QString>& texts) {
    std::vector<QString> payloads;
    for (const auto& text : texts)
        for (const auto& op : decodedView(text).ops)
            if (op.directPayload) payloads.push_back(*op.directPayload);
    return payloads;
}

// The payload is wrapped as a JSON string, the form it has as an embed's value, and is not parsed
// first. Unwrapping it is then the decoder's own work.
std::optional<QString> decodedPayloadId(const QString& payload) {
    return content::format::propositionIdOfEmbedValue(Json(payload.toStdString()));
}

TEST(SolutionFlowDeltaOpsView, PayloadIdsAsTheDecoderReadsThem) {
    const QString uuid = idText(7);
    const QString cases[] = {
        QStringLiteral("{\"id\":\"%1\",\"plainText\":\"甲\",\"contentDelta\":null}").arg(uuid),
        QStringLiteral(" {\"x\":[1,{\"id\":2}],\"id\":\" %1 \"} ").arg(uuid.toUpper()),
        QStringLiteral("{\"id\":null}"),
        QStringLiteral("{\"id\":5}"),
        QStringLiteral("{\"id\":\"not an id\"}"),
        QStringLiteral("{}"),
        QStringLiteral("{\"id\":\"a\",\"id\":\"%1\"}").arg(uuid),
        QStringLiteral("\"{\\\"id\\\":\\\"%1\\\"}\"").arg(uuid),
        QStringLiteral("[1]"),
        QStringLiteral("not json"),
        QStringLiteral("{\"id\":\"%1\"} x").arg(uuid),
        QString(),
    };
    for (const auto& payload : cases) {
        SCOPED_TRACE(payload.toStdString());
        EXPECT_EQ(payloadPropositionId(payload), decodedPayloadId(payload));
    }
    // The upper-cased id with spaces around it reads as the plain id, and the "id" nested in the
    // array before it is not taken.
    EXPECT_EQ(payloadPropositionId(cases[1]), uuid);
    // The later of two "id" members counts: "a" comes first and is replaced by the real id.
    EXPECT_EQ(payloadPropositionId(cases[6]), uuid);
    // A payload that is itself a JSON string holding an object is unwrapped once more.
    EXPECT_EQ(payloadPropositionId(cases[7]), uuid);

    const auto payloads = payloadsOf(textsOf(testing_support::buildSeededFlow({.segments = 60})));
    ASSERT_GT(payloads.size(), 50u);
    for (const auto& payload : payloads) {
        // Two empty answers would also compare equal, so an id is required before the comparison.
        ASSERT_TRUE(payloadPropositionId(payload)) << payload.toStdString();
        EXPECT_EQ(payloadPropositionId(payload), decodedPayloadId(payload));
    }
}

// Texts one edit away from the editor's own: wherever the scan answers, it
// answers as the decoder does.
RC_GTEST_PROP(SolutionFlowDeltaOpsView, MutatedTextsReadAsTheDecoderReadsThem, ()) {
    // Static, because the property body runs many times and the seeded flow needs to be built only
    // once.
    static const auto texts = textsOf(testing_support::buildSeededFlow({.segments = 20}));
    // The characters are those of JSON syntax, escapes, numbers and literals, so an edit often
    // lands near a grammar rule. The last one is half of a surrogate pair, which makes ill-formed
    // text when inserted alone.
    static const QString alphabet = QStringLiteral("\"{}[],:\\u0123456789abcdefnulltrueE-. \n\t甲") + QChar(0xD83D);
    QString text = texts[*rc::gen::inRange<std::size_t>(0, texts.size())];
    const int edits = *rc::gen::inRange(1, 4);
    for (int i = 0; i < edits; ++i) {
        // The upper bound of inRange is exclusive, so a text of 2 characters gives positions 0 to
        // 2. Position 2 can only insert, which is why the removal below also tests the position;
        // it also keeps an emptied text usable.
        const int at = *rc::gen::inRange(0, static_cast<int>(text.size()) + 1);
        if (*rc::gen::arbitrary<bool>() && at < text.size())
            text.remove(at, 1);
        else
            text.insert(at, alphabet[*rc::gen::inRange(0, static_cast<int>(alphabet.size()))]);
    }
    // The combined reader is compared, not the scan alone, so the property also covers the texts
    // the scan declines.
    RC_ASSERT(deltaOpsViewOfText(text) == decodedView(text));
}

RC_GTEST_PROP(SolutionFlowDeltaOpsView, MutatedPayloadsGiveTheDecodersId, ()) {
    static const auto payloads = payloadsOf(textsOf(testing_support::buildSeededFlow({.segments = 20})));
    static const QString alphabet = QStringLiteral("\"{}[],:\\u0123456789abcdefidnull -") + QChar(0xD83D);
    QString payload = payloads[*rc::gen::inRange<std::size_t>(0, payloads.size())];
    const int edits = *rc::gen::inRange(1, 4);
    for (int i = 0; i < edits; ++i) {
        // Edits near the front reach the id more often than not.
        const int at = *rc::gen::inRange(0, std::min(60, static_cast<int>(payload.size()) + 1));
        // Positions stop at 59 for long payloads; shorter ones can still be extended at their very
        // end.
        if (*rc::gen::arbitrary<bool>() && at < payload.size())
            payload.remove(at, 1);
        else
            payload.insert(at, alphabet[*rc::gen::inRange(0, static_cast<int>(alphabet.size()))]);
    }
    RC_ASSERT(payloadPropositionId(payload) == decodedPayloadId(payload));
}

}  // namespace
}  // namespace solution_flow::model
