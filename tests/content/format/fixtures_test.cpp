/*
 * Runs the readers and writers over the stored fixtures instead of small made-up cases. JSON
 * fixtures must survive reading and writing without a changed byte, and tables must come back
 * equal from their own encoding. Every fixture, plain text included, must also give a usable
 * document and a plain text in which no insert key shows.
 */
#include "content/format/canonical_delta.h"
#include "content/format/delta_readers.h"
#include "content/format/plain_text.h"
#include "content/format/scope_references.h"
#include "content/format/snapshot_delta_normalizer.h"
#include "content/format/stored_documents.h"
#include "content/format/table_embed_data.h"
#include "content/format/table_embeds.h"
#include "platform/json/json_text.h"

#include "fixture_files.h"
#include "silent_report_recorder.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;
using platform::richtext::Delta;

TEST(StoredFixtures, ReadAndWriteBackByteForByte) {
    const auto names = testing_content::jsonFixtureNames();
    // A lower bound keeps the test from passing with nothing checked when the folder is empty or
    // not found.
    ASSERT_GE(names.size(), 7);
    for (const auto& name : names) {
        const QString text = testing_content::fixtureText(name);
        const auto ops = storedDeltaOpList(text);
        ASSERT_TRUE(ops) << name.toStdString();
        const Delta doc = Delta::fromJson(*ops);
        const Json value = decodeStoredJson(text);
        // For the wrapped form only the ops are replaced in a copy of the decoded object, so its
        // other keys and their order are compared as well.
        if (const Json* wrapped = member(value, "ops")) {
            Json rebuilt = value;
            rebuilt["ops"] = doc.toJson();
            EXPECT_EQ(encodeJsonText(rebuilt), text) << name.toStdString();
        } else {
            EXPECT_EQ(encodeJsonText(doc.toJson()), text) << name.toStdString();
        }
    }
}

TEST(StoredFixtures, TablesWrittenBackReadTheSame) {
    // The loop below walks the decoded value itself, so this fixture has to be a bare list of
    // inserts, not an {"ops"} object.
    const Json ops = decodeStoredJson(testing_content::fixtureText(QStringLiteral("tables.json")));
    int tables = 0;
    for (const auto& op : ops) {
        const auto json = tableJsonOfEmbedValue(op["insert"]);
        // Text and other embeds are skipped; the count after the loop shows that the tables were
        // not skipped with them.
        if (!json) continue;
        const auto table = TableEmbedData::parse(*json);
        ASSERT_TRUE(table) << json->toStdString();
        EXPECT_EQ(TableEmbedData::parse(table->encode()), table);
        // These fixtures are in the writer's own form already.
        EXPECT_EQ(table->encode(), *json);
        ++tables;
    }
    EXPECT_EQ(tables, 3);
}

TEST(StoredFixtures, EveryReaderGivesAnAnswerForEveryFixture) {
    testing_content::SilentReportRecorder reports;
    for (const auto& name : testing_content::fixtureNames()) {
        const QString text = testing_content::fixtureText(name);
        const Delta doc = documentFromStoredText(text);
        EXPECT_FALSE(doc.isEmpty()) << name.toStdString();
        EXPECT_TRUE(doc.isDocument()) << name.toStdString();
        EXPECT_FALSE(canonicalDeltaJson(text).isEmpty());
        // Finding the key in the plain text would mean that raw JSON had been passed through as if
        // it were the content.
        EXPECT_FALSE(deltaJsonToPlainText(text).contains(QLatin1String("\"insert\""))) << name.toStdString();
        (void)SnapshotDeltaNormalizer::normalizeTitle(text);
        (void)normalizeDeltaJsonText(text);
    }
    // A formula appears as a marker with percent-encoded LaTeX: %2B is a plus sign, so the formula
    // reads a+b.
    EXPECT_EQ(deltaJsonToPlainText(testing_content::fixtureText(QStringLiteral("ops_object.json"))),
              QStringLiteral("标题 [[math:a%2Bb]]"));
}

TEST(StoredFixtures, SpecialCharactersStayOneOrdinaryPositionEach) {
    const Delta doc = documentFromStoredText(testing_content::fixtureText(QStringLiteral("special_characters.json")));
    const QString text = doc.ops()[0].text();
    // The size is in UTF-16 units, the same unit as document positions, so a break-like or
    // reserved character must neither vanish nor split the text.
    EXPECT_EQ(text.size(), 14);
    for (const QChar special : {QChar(u'\r'), QChar(0x2029), QChar(0xFFFC), QChar(0xFDD0), QChar(0xFDD1)})
        EXPECT_TRUE(text.contains(special)) << int(special.unicode());
    EXPECT_EQ(doc.length(), 14 + 1 + 3);
}

}  // namespace
