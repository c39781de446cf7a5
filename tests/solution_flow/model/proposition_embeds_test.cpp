/*
 * Checks how clue embeds in stored rich-text JSON are normalised, matched, stripped and put back.
 * Small helpers build texts in the wrapped and the stored form, and in the normalising and
 * stripping tables an empty expected value stands for input that comes back unchanged. The
 * placement tests record an embed from one text with placementIn, then hand that record to
 * placeRecordedEmbed with a current text that may have changed, so the old offset has to be mapped
 * onto the new text.
 */
#include "flow_fixtures.h"

#include "content/format/stored_json.h"
#include "platform/json/json_text.h"
#include "solution_flow/model/proposition_block_embed.h"
#include "solution_flow/model/proposition_embed_normalization.h"
#include "solution_flow/model/stored_delta.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;
namespace format = content::format;

// The decoded result is dereferenced without a check, so pass only text that parses.
Json ops(const QString& stored) { return *format::tryDecodeStoredJson(stored); }

// The document in normal form, so that texts split into more ops compare
// equal to the same text in fewer.
platform::richtext::Delta document(const QString& stored) {
    // Composing onto an empty Delta joins neighbouring inserts with equal attributes: "abc"
    // followed by "def" equals one "abcdef".
    return platform::richtext::Delta().compose(platform::richtext::Delta::fromJson(ops(stored)));
}

// Gives the custom map as encoded text. The tests feed both shapes: customEmbed for the map, this
// for the text.
QString customText(int clueId, const std::optional<std::pair<std::string, Json>>& extra = std::nullopt) {
    return format::encodeJsonText(customEmbed(clueId, extra)["custom"]);
}

// A wrapped clue moves directly under "proposition". An op that also carries another entry becomes
// two ops, the clue first, and both get the attributes of the original op.
TEST(SolutionFlowEmbedNormalisation, CustomWrappingsBecomeTheStoredForm) {
    const Json p = directEmbed(50)["proposition"];
    const Json attributes = Json{{"bold", true}};
    struct Case {
        const char* name;
        Json input;
        std::optional<Json> output;  // none: unchanged
    };
    // In the second row one op turns into two, so everything after it would shift by one. The
    // leftover entry is written as text although it came in as a map.
    const Case cases[] = {
        {"custom text of the clue alone", Json::array({Json{{"insert", Json{{"custom", customText(50)}}}}}),
         Json::array({Json{{"insert", Json{{"proposition", p}}}}})},
        {"custom map with another entry, attributes on both",
         Json::array({Json{{"insert", customEmbed(50, std::pair{std::string("math"), Json("x")})},
                           {"attributes", attributes}}}),
         Json::array({Json{{"insert", Json{{"proposition", p}}}, {"attributes", attributes}},
                      Json{{"insert", Json{{"custom", "{\"math\":\"x\"}"}}}, {"attributes", attributes}}})},
        {"already stored", Json::array({Json{{"insert", directEmbed(50)}}, Json{{"insert", "text"}},
                                        Json{{"insert", Json{{"image", "a.png"}}}}}),
         std::nullopt},
        // A null clue entry beside other entries carries no clue: splitting it
        // would repeat the other entries on every save.
        {"null clue beside another entry",
         Json::array({Json{{"insert", Json{{"custom", Json{{"proposition", nullptr}, {"math", "x"}}}}}}}), std::nullopt},
        {"null clue alone", Json::array({Json{{"insert", Json{{"custom", Json{{"proposition", nullptr}}}}}}}),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto split = splitPropositionEmbedOps(c.input);
        ASSERT_EQ(split.has_value(), c.output.has_value());
        if (split) EXPECT_EQ(*split, *c.output);
        // Normalising twice equals normalising once.
        const QString once = normalizePropositionEmbedsInDeltaJson(format::encodeJsonText(c.input));
        EXPECT_EQ(normalizePropositionEmbedsInDeltaJson(once), once);
    }
}

TEST(SolutionFlowEmbedNormalisation, TextsKeepTheirForm) {
    // customText is already encoded JSON; encoding it again makes a quoted, escaped string
    // literal, so the custom value here is a string and not an object.
    const QString wrapped = QStringLiteral("{\"ops\":[{\"insert\":{\"custom\":") +
                            format::encodeJsonText(Json(customText(50))) + QStringLiteral("}}],\"v\":2}");
    const QString result = normalizePropositionEmbedsInDeltaJson(wrapped);
    EXPECT_TRUE(result.startsWith(QStringLiteral("{\"ops\":[{\"insert\":{\"proposition\":")));
    EXPECT_TRUE(result.endsWith(QStringLiteral(",\"v\":2}")));
    // Blank and non-JSON texts, and a document without a clue, come back as they were rather than
    // being converted.
    for (const QString& untouched : {QStringLiteral(""), QStringLiteral("  "), QStringLiteral("not json"), text(QStringLiteral("a"))})
        EXPECT_EQ(normalizePropositionEmbedsInDeltaJson(untouched), untouched);
}

// The comparisons test pointer identity. Rewriting one evidence has to rebuild the stage, claim,
// segment and flow above it, while untouched siblings keep their pointers and a second run returns
// the same flow.
TEST(SolutionFlowEmbedNormalisation, OnlyThePathOfAChangedTextIsNew) {
    const QString wrappedClue = opsText(Json::array({Json{{"insert", customEmbed(50)}}}));
    const auto changedItem = evidence(std::nullopt, {}, wrappedClue);
    const auto keptItem = evidence(std::nullopt, {}, delta({50}));
    const auto keptStage = stage({keptItem});
    // The item to change is the second evidence of the second stage in segment 1. The other embeds
    // are already in stored form.
    const auto f = flow({.segments = {segment({.id = 1, .claims = {claim({keptStage, stage({keptItem, changedItem})})}}),
                                      segment({.id = 2, .derivation = delta({50})})},
                         .ledger = Ledger{clue({.id = 50, .content = delta({51})})}});
    const auto n = normalizeFlowPropositionEmbeds(f);
    ASSERT_NE(n, f);
    EXPECT_EQ(n->segments()[1], f->segments()[1]);
    EXPECT_EQ(n->propositionLedger()->front(), f->propositionLedger()->front());
    const auto& stages = n->segments()[0]->matchClaims()[0]->stages();
    EXPECT_EQ(stages[0], keptStage);
    EXPECT_EQ(stages[1]->evidences()[0], keptItem);
    EXPECT_NE(stages[1]->evidences()[1], changedItem);
    EXPECT_EQ(normalizeFlowPropositionEmbeds(n), n);
}

TEST(SolutionFlowClueEmbed, EmbedDataAndMatching) {
    // The name and the content differ, which shows below that both plainText and text are taken
    // from the content.
    const auto c = clue({.id = 50, .text = QStringLiteral(" 名 "), .content = text(QStringLiteral("内容"))});
    const auto embed = PropositionBlockEmbed::fromProposition(*c);
    // This is a string comparison, so key order counts. contentDelta holds the delta encoded again
    // as a JSON string, not as nested JSON.
    EXPECT_EQ(embed.dataText, QStringLiteral("{\"id\":\"") + idText(50) +
                                  QStringLiteral("\",\"plainText\":\"内容\",\"text\":\"内容\",\"contentDelta\":") +
                                  format::encodeJsonText(Json(text(QStringLiteral("内容")))) + QLatin1Char('}'));
    EXPECT_EQ(PropositionBlockEmbed::fromProposition(*clue({.id = 50, .text = QStringLiteral(" 名 ")})).data()["contentDelta"],
              nullptr);
    EXPECT_EQ(embed.propositionIdOf(), idText(50));
    EXPECT_EQ(PropositionBlockEmbed{QStringLiteral("not json")}.data(), Json::object());
    EXPECT_EQ(PropositionBlockEmbed{QStringLiteral("{}")}.propositionIdOf(), QString());
    EXPECT_TRUE(embedMatchesProposition(embed, idText(50).toUpper()));

    // dataText is encoded once more and stored as a string, so a matcher has to decode twice
    // before it reaches the id.
    const Json doubled = Json{{"proposition", format::encodeJsonText(Json(embed.dataText))}};
    for (const Json& value : {embed.embedValue(), customEmbed(50), Json{{"custom", customText(50)}}, doubled})
        EXPECT_TRUE(embedMatchesProposition(value, idText(50))) << value.dump();
    EXPECT_FALSE(embedMatchesProposition(embed.embedValue(), idText(51)));
    EXPECT_FALSE(embedMatchesProposition(Json("text"), idText(50)));
}

TEST(SolutionFlowClueEmbed, Stripping) {
    const QSet<QString> gone{idText(50)};
    const Json other = Json{{"image", "a.png"}};
    struct Case {
        const char* name;
        QString input;
        std::optional<QString> output;  // none: the input itself
    };
    // In the row with two clues in one op, the direct clue 51 decides; it is not listed, so the op
    // stays whole even though custom holds 50. In the wrapped row only the closing line break is
    // left in ops, between the kept keys.
    const Case cases[] = {
        {"direct embed dropped", delta({QStringLiteral("a"), 50, 51}), delta({QStringLiteral("a"), 51})},
        {"custom map keeps the other entry",
         opsText(Json::array({Json{{"insert", customEmbed(50, std::pair{std::string("image"), other})}}})),
         opsText(Json::array({Json{{"insert", Json{{"custom", Json{{"image", other}}}}}}}))},
        {"custom text stays text",
         opsText(Json::array({Json{{"insert", Json{{"custom", customText(50, std::pair{std::string("image"), other})}}}}})),
         opsText(Json::array({Json{{"insert", Json{{"custom", "{\"image\":{\"image\":\"a.png\"}}"}}}}}))},
        {"direct unlisted clue beside a listed custom one",
         opsText(Json::array({Json{{"insert", Json{{"proposition", directEmbed(51)["proposition"]}, {"custom", customText(50)}}}}})),
         std::nullopt},
        {"wrapped keeps its keys", QStringLiteral("{\"v\":1,\"ops\":") + delta({50}) + QStringLiteral(",\"w\":2}"),
         QStringLiteral("{\"v\":1,\"ops\":[{\"insert\":\"\\n\"}],\"w\":2}")},
        {"not json", QStringLiteral("plain"), std::nullopt},
        {"nothing cited", delta({QStringLiteral("a")}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stripPropositionEmbeds(c.input, gone), c.output.value_or(c.input));
    }
    // An empty set of ids changes nothing, and an absent text stays absent instead of becoming
    // empty.
    EXPECT_EQ(stripPropositionEmbeds(delta({50}), {}), delta({50}));
    EXPECT_EQ(stripPropositionEmbeds(std::nullopt, gone), std::nullopt);
}

// Records the embed at opIndex. The offset counts a string insert by its length and any other
// insert as 1, while anchorText collects only the strings. For "abc", clue 50, "def" and opIndex 1
// that gives offset 3 and anchor "abc".
PropositionEmbedPlacement placementIn(const QString& source, qint64 opIndex) {
    const Json list = ops(source);
    PropositionEmbedPlacement placement{.ownerId = idText(1), .fieldKind = PropositionRefFieldKind::derivation};
    placement.opIndex = opIndex;
    placement.embedOp = list[static_cast<std::size_t>(opIndex)];
    placement.sourceText = source;
    for (qint64 i = 0; i < opIndex; ++i) {
        // The entry is read without a check, so every op before opIndex must be an insert, not a
        // retain or a delete.
        const Json& insert = list[static_cast<std::size_t>(i)]["insert"];
        placement.offset += insert.is_string() ? format::textOf(insert)->size() : 1;
        if (insert.is_string()) placement.anchorText += *format::textOf(insert);
    }
    return placement;
}

TEST(SolutionFlowClueEmbed, PlacingARecordedEmbed) {
    const QString recorded = delta({QStringLiteral("abc"), 50, QStringLiteral("def")});
    const auto placement = placementIn(recorded, 1);
    ASSERT_EQ(placement.offset, 3);
    struct Case {
        const char* name;
        std::optional<QString> current;
        QString text;
        qint64 offset;
    };
    // Two characters typed in front move the embed from 3 to 5, whereas text typed exactly at 3
    // lands behind it. Without the anchor "abc" it goes after "xyz", before the closing line
    // break. Plain text becomes a delta, and its four characters put the embed at 4.
    const Case cases[] = {
        {"unchanged text: back at its op", delta({QStringLiteral("abc"), QStringLiteral("def")}), recorded, 3},
        {"typed before it: moves right", delta({QStringLiteral("XYabc"), QStringLiteral("def")}),
         delta({QStringLiteral("XYabc"), 50, QStringLiteral("def")}), 5},
        {"typed exactly at it: the text stays after the embed", delta({QStringLiteral("abc"), QStringLiteral("Zdef")}),
         delta({QStringLiteral("abc"), 50, QStringLiteral("Zdef")}), 3},
        {"anchor gone: before the last line break", delta({QStringLiteral("xyz")}),
         delta({QStringLiteral("xyz"), 50}), 3},
        {"empty field", std::nullopt, opsText(Json::array({directEmbed(50), Json{{"insert", "\n"}}})).replace(
                                          QStringLiteral("[{\"proposition\""), QStringLiteral("[{\"insert\":{\"proposition\"")),
         0},
        {"legacy plain text stays", QStringLiteral("旧的文字"), delta({QStringLiteral("旧的文字"), 50}), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = placeRecordedEmbed(c.current, placement);
        ASSERT_TRUE(placed);
        // Inserts may be split differently, hence the normal form. The empty field row is checked
        // by offset alone; the ops for an empty text are compared after the loop.
        if (std::string(c.name) != "empty field") EXPECT_EQ(document(placed->text), document(c.text));
        EXPECT_EQ(placed->offset, c.offset);
    }
    const auto empty = placeRecordedEmbed(QStringLiteral(""), placement);
    EXPECT_EQ(ops(empty->text), Json::array({Json{{"insert", directEmbed(50)}}, Json{{"insert", "\n"}}}));
}

TEST(SolutionFlowClueEmbed, PlacingBeforeTheLastBareLineBreak) {
    // The record has offset 6 and anchor "abcdef", and neither fits the five characters of the
    // current text below.
    const auto placement = placementIn(delta({QStringLiteral("abcdef"), 50, QStringLiteral("gh")}), 1);
    // Not the same text, the anchor gone: before the last op that is exactly
    // "\n", not one that only ends with it.
    const QString current = opsText(Json::array({Json{{"insert", "x\n"}}, Json{{"insert", "\n"}}, Json{{"insert", "y\n"}}}));
    const auto placed = placeRecordedEmbed(current, placement);
    EXPECT_EQ(ops(placed->text)[1], (Json{{"insert", directEmbed(50)}}));
    EXPECT_EQ(placed->offset, 2);
    // Wrapped texts keep their keys.
    const auto wrapped = placeRecordedEmbed(QStringLiteral("{\"ops\":[{\"insert\":\"q\\n\"}],\"v\":1}"), placement);
    EXPECT_TRUE(wrapped->text.endsWith(QStringLiteral(",\"v\":1}")));
}

TEST(SolutionFlowClueEmbed, APlacementIntoATextThatStillHoldsTheCardLeavesOneCard) {
    const QString recorded = delta({QStringLiteral("abc"), 50, QStringLiteral("def")});
    const auto placement = placementIn(recorded, 1);
    // The text as recorded: its card never left.
    const auto same = placeRecordedEmbed(recorded, placement);
    // A second insert would show the clue twice, so the text comes back unchanged and the offset
    // names the card already there.
    EXPECT_EQ(same->text, recorded);
    EXPECT_EQ(same->offset, 3);
    // Edited elsewhere, the card still there.
    const QString edited = delta({QStringLiteral("abc"), 50, QStringLiteral("def!!")});
    const auto elsewhere = placeRecordedEmbed(edited, placement);
    EXPECT_EQ(elsewhere->text, edited);
    EXPECT_EQ(elsewhere->offset, 3);
    // Without the card it goes back.
    EXPECT_EQ(document(placeRecordedEmbed(delta({QStringLiteral("abc"), QStringLiteral("def!!")}), placement)->text),
              document(edited));
}

// Retain lengths come from JSON and can be any number, so they are clamped between 0 and the
// qint64 maximum. Their sum has to saturate too, because signed overflow is undefined behaviour in
// C++.
TEST(SolutionFlowClueEmbed, HugeRetainsSaturate) {
    const QString huge = QStringLiteral("[{\"retain\":1e300},{\"retain\":9223372036854775807},{\"insert\":\"x\"}]");
    EXPECT_EQ(deltaOpLength(ops(huge)[0]), std::numeric_limits<qint64>::max());
    EXPECT_EQ(saturatingAdd(deltaOpLength(ops(huge)[0]), deltaOpLength(ops(huge)[1])), std::numeric_limits<qint64>::max());
    EXPECT_EQ(deltaOpLength(Json{{"retain", -3}}), 0);
    EXPECT_EQ(deltaOpLength(Json{{"retain", 2.9}}), 2);
    EXPECT_EQ(deltaOpLength(Json{{"retain", std::nan("")}}), 0);
    EXPECT_EQ(deltaOpLength(Json{{"delete", 4}}), 0);
    // Text is measured in UTF-16 units, as in QString: these two characters take six UTF-8 bytes
    // but count 2.
    EXPECT_EQ(deltaOpLength(Json{{"insert", "日本"}}), 2);
    EXPECT_EQ(deltaOpLength(Json("x")), 0);
    // A placement with no insert gives none; into a text with odd ops it never throws.
    PropositionEmbedPlacement noInsert{.embedOp = Json::object()};
    EXPECT_FALSE(placeRecordedEmbed(QStringLiteral("[]"), noInsert));
    auto placement = placementIn(delta({QStringLiteral("a"), 50}), 1);
    // The record asks for offset 1 in a text whose first retain already has the largest possible
    // length; a result must still come back.
    EXPECT_TRUE(placeRecordedEmbed(huge, placement));
}

}  // namespace
}  // namespace solution_flow::model
