/*
 * Checks how clue embeds are found, split and counted in a document's ops, how a saved problem's
 * UUID leads back to its temporary id, and how a node reference is stored. Payloads may be maps,
 * JSON text or JSON text encoded twice, so the readers unwrap them before looking for an id. Ids
 * are trimmed and lower-cased, and one that is not a UUID counts as none.
 */
#include "content/format/node_reference_embed.h"
#include "content/format/proposition_embeds.h"
#include "content/format/saved_problem_ids.h"

#include "fixture_files.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;

const QString kClue = QStringLiteral("7a8b9c0d-5555-4e6f-8a7b-1c2d3e4f5a6b");

TEST(PropositionEmbeds, ClueIdsAreFoundInEveryEncoding) {
    const Json map = {{"id", kClue.toUpper().toStdString()}};
    // "once" is the map as JSON text; "twice" encodes that text again as a JSON string, so reading
    // the id takes two parses.
    const std::string once = map.dump();
    const std::string twice = Json(once).dump();
    const Json ops = Json::array({Json{{"insert", Json{{"proposition", map}}}},
                                  Json{{"insert", Json{{"custom", Json{{"proposition", once}}.dump()}}}},
                                  Json{{"insert", Json{{"custom", Json{{"proposition", twice}}}}}},
                                  Json{{"insert", Json{{"proposition", Json{{"id", "not-a-uuid"}}}}}},
                                  Json{{"insert", "text"}}});
    // The same clue is listed once per embed, in three encodings, and repeats are not merged. The
    // upper-case ids come back in lower case.
    EXPECT_EQ(propositionIdsInDeltaJson(QString::fromStdString(ops.dump())), (QStringList{kClue, kClue, kClue}));
    EXPECT_EQ(propositionIdsInDeltaJson(QString::fromStdString(Json{{"ops", ops}}.dump())).size(), 3);
    EXPECT_TRUE(propositionIdsInDeltaJson(QStringLiteral("plain")).isEmpty());
    EXPECT_EQ(propositionIdsInDeltaJson(testing_content::fixtureText(QStringLiteral("embeds.json"))),
              QStringList{kClue});
}

TEST(PropositionEmbeds, MixedPayloadsAreToldApartAndSplit) {
    const Json only = {{"custom", Json{{"proposition", "{}"}}.dump()}};
    const Json mixed = {{"custom", Json{{"proposition", "{}"}, {"image", "x"}}.dump()}, {"extra", 1}};
    EXPECT_TRUE(customPayloadHasProposition(only));
    EXPECT_FALSE(customPayloadMixesProposition(only));
    EXPECT_TRUE(customPayloadMixesProposition(mixed));
    // The embed is rebuilt around what is left of its payload, so "extra", which sits beside
    // "custom", does not survive. An embed without "custom" is returned as it came.
    EXPECT_EQ(removePropositionFromCustomEmbed(mixed), (Json{{"custom", R"({"image":"x"})"}}));
    EXPECT_EQ(removePropositionFromCustomEmbed(Json{{"image", "x"}}), (Json{{"image", "x"}}));
    EXPECT_EQ(uuidOrNone(Json(" " + kClue.toUpper().toStdString() + " ")), kClue);
    EXPECT_FALSE(uuidOrNone(Json("  ")));
    EXPECT_FALSE(uuidOrNone(Json()));
}

TEST(PropositionEmbeds, AnEmbedsPlaceCountsOnlyTheClueEmbedsBeforeIt) {
    const Json clue = {{"proposition", Json{{"id", kClue.toStdString()}}}};
    const Json unnamed = {{"proposition", Json{{"id", "not-a-uuid"}}}};
    // The literal is split in two because "a" and "b" are hex digits and would otherwise be read
    // as part of the \xBF escape.
    const Json ops = Json::array({Json{{"insert", "\xEF\xBB\xBF" "ab"}},  // a leading U+FEFF is one unit of the text
                                  Json{{"insert", clue}}, Json{{"insert", unnamed}}, Json{{"insert", "c"}},
                                  Json{{"insert", Json{{"formula", "x"}}}}, Json{{"insert", clue}},
                                  Json{{"insert", "\n"}}});
    struct Case {
        qint64 offset;
        int index;
    };
    // The first text takes offsets 0 to 2 and an embed takes one. The clues are thus at 3 and 7,
    // the unnamed one at 4, "c" at 5, the formula at 6 and the break at 8. Offset 7 gives 1, not
    // 2, because the clue without a valid id is not counted. Text, other embeds and offsets
    // outside the document give -1.
    for (const auto& [offset, index] : std::vector<Case>{
             {3, 0}, {4, -1}, {5, -1}, {6, -1}, {7, 1}, {0, -1}, {8, -1}, {9, -1}, {-1, -1}}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(embedIndexInDocument(ops, offset), index);
    }
    EXPECT_EQ(embedIndexInDocument(Json::object(), 0), -1);
}

TEST(SavedProblemIds, FindTheFirstTemporaryIdOfASavedOne) {
    const QString saved = QStringLiteral("0b7e8f8a-1111-4c2b-9a31-5f1e7c2d9b01");
    // The first entry maps to the right problem but has a blank temporary id, so it is passed
    // over. The next matches despite its upper-case UUID, and its id is returned trimmed.
    const ProblemIdMapping mapping = {{QStringLiteral("  "), saved}, {QStringLiteral(" tmp-1 "), saved.toUpper()},
                                      {QStringLiteral("tmp-2"), saved}};
    EXPECT_EQ(tempIdOfSavedProblemId(mapping, saved), QStringLiteral("tmp-1"));
    EXPECT_FALSE(tempIdOfSavedProblemId(mapping, QStringLiteral("not a uuid")));
    EXPECT_FALSE(tempIdOfSavedProblemId({}, saved));
}

TEST(NodeReferenceEmbed, StoresAsACustomEmbedAndReadsBack) {
    const NodeReferenceEmbed reference{QStringLiteral("n-1"), QStringLiteral("子题")};
    // The node map is stored as JSON text inside the JSON text of "custom", so reading it back
    // takes two parses. If the inner text is not JSON, as with "oops", the reader returns no value
    // and does not throw.
    const Json embed = reference.toEmbedValue();
    EXPECT_EQ(embed, (Json{{"custom", R"({"nodes":"{\"id\":\"n-1\",\"title\":\"子题\"}"})"}}));
    EXPECT_EQ(nodeReferencePayloadMap(embed), (Json{{"id", "n-1"}, {"title", "子题"}}));
    EXPECT_FALSE(nodeReferencePayloadMap(Json{{"custom", R"({"nodes":"oops"})"}}));
}

}  // namespace
