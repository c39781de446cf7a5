// The library index reads its fields from the store's own columns, kept by
// every write; a data folder from before those columns gets them filled
// from its documents when it is opened.
#include "platform/json/json.h"
#include "support/server/spectrum_store.h"

#include <QTemporaryDir>

#include <stdexcept>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using platform::json::Json;

// The edit id is id + 4000, so 1001 gives 5001, the editId that the writes below pass beside this
// document; the two must stay in step. The index fields sit at two levels: displayOrder and
// demoSeedFixtureKey on the outer object, name, description and themeImage inside "spectrum".
Json draftDoc(std::int64_t id) {
    return Json{{"__className__", "EditSpectrum"},
                {"id", id + 4000},
                {"spectrumId", id},
                {"displayOrder", 7},
                {"demoSeedFixtureKey", "linear-relation-demo"},
                {"spectrum",
                 {{"__className__", "Spectrum"},
                  {"id", id},
                  {"spectrumName", "草稿"},
                  {"description", "[{\"insert\":\"描述\\n\"}]"},
                  {"themeImage", "cover.png"},
                  {"nodes", Json::array()}}}};
}

// The literals repeat draftDoc's values, so a change there needs one here. The size check guards
// fields[0], but a failed ASSERT in a helper returns only from the helper, and the calling test
// goes on.
void expectIndexFields(const testing_support::SpectrumStore& store, const char* owner) {
    const auto fields = store.indexFields(QString::fromLatin1(owner));
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].header.name, QStringLiteral("草稿"));
    EXPECT_EQ(fields[0].description, QStringLiteral("[{\"insert\":\"描述\\n\"}]"));
    EXPECT_EQ(fields[0].themeImage, QStringLiteral("cover.png"));
    EXPECT_EQ(fields[0].displayOrder, 7);
    EXPECT_EQ(fields[0].demoSeedFixtureKey, QStringLiteral("linear-relation-demo"));
}

TEST(SpectrumStoreIndex, AWriteKeepsTheIndexFieldsAndAnOlderFileGetsThemOnOpening) {
    // Declared before the stores, so it is destroyed after them and the folder is removed only
    // once they have gone.
    QTemporaryDir folder;
    {
        testing_support::SpectrumStore store(folder.filePath(QStringLiteral("new.sqlite")));
        store.putSpectrum({.id = 1001, .editId = 5001, .owner = QStringLiteral("author"), .version = 1, .doc = draftDoc(1001)});
        expectIndexFields(store, "author");
        // A draft without those fields lists none.
        Json bare = draftDoc(1001);
        // The keys are removed, not set to null, and at both levels. Version 1 has already filled
        // the two columns, so this write must empty them again rather than leave 7 and "cover.png"
        // behind.
        bare.erase("displayOrder");
        bare["spectrum"].erase("themeImage");
        store.putSpectrum({.id = 1001, .editId = 5001, .owner = QStringLiteral("author"), .version = 2, .doc = bare});
        const auto fields = store.indexFields(QStringLiteral("author"));
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_FALSE(fields[0].themeImage);
        EXPECT_FALSE(fields[0].displayOrder);
    }

    // A file written before the index columns: the table as it was then.
    const QByteArray older = folder.filePath(QStringLiteral("older.sqlite")).toUtf8();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(older.constData(), &db), SQLITE_OK);
    // The document is spliced between single quotes without escaping, which works because draftDoc
    // holds no single quote; adding one would end the SQL string early. The values follow the
    // column order of the CREATE TABLE below, ending in name, node_count and answer.
    const std::string insert = "INSERT INTO spectra VALUES(1001, 5001, 'author', 1, '" + platform::json::encode(draftDoc(1001)) +
                               "', '草稿', 0, NULL);";
    // Only the name has a column here. Description, cover, display order and fixture key exist
    // nowhere but in doc, so finding them later shows they were read from the document.
    const std::string sql =
        "CREATE TABLE spectra(id INTEGER PRIMARY KEY, edit_id INTEGER NOT NULL, owner TEXT NOT NULL, version INTEGER NOT NULL,"
        " doc TEXT NOT NULL, name TEXT, node_count INTEGER NOT NULL DEFAULT 0, answer TEXT);" + insert;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // This connection ends before the store opens the same file on its own.
    sqlite3_close(db);
    testing_support::SpectrumStore store{QString::fromUtf8(older)};
    expectIndexFields(store, "author");
}

// Answers and product listings are kept once read; a write, a deletion or
// a rolled-back write must never leave an old or unsaved one served.
TEST(SpectrumStoreIndex, KeptAnswersAndListingsFollowEveryWriteAndNeverARolledBackOne) {
    testing_support::SpectrumStore store{QString()};
    const auto owner = QStringLiteral("author");
    const auto put = [&](std::int64_t version, const char* name) {
        Json doc = draftDoc(1001);
        doc["spectrum"]["spectrumName"] = name;
        store.putSpectrum({.id = 1001, .editId = 5001, .owner = owner, .version = version, .doc = doc});
    };
    // Reads through store.answer and parses the served text, so a stale answer shows as a stale
    // name. No answer becomes "(none)", which lets the deletion be compared in the same way.
    const auto answeredName = [&] {
        const auto answer = store.answer(1001);
        return answer ? platform::json::parse(answer->text)["spectrum"]["spectrumName"].get<std::string>()
                      : std::string("(none)");
    };
    put(1, "一");
    // This read is part of the setup as well as a check: it gives the store an answer to keep,
    // which the next write must then replace.
    EXPECT_EQ(answeredName(), "一");
    put(2, "二");
    EXPECT_EQ(answeredName(), "二");
    // The answer is read inside the transaction, when "三" is visible but not saved. That read
    // could leave the unsaved answer among the kept ones, so the name is read again after the
    // throw and must be "二".
    EXPECT_THROW(store.transaction([&] {
        put(3, "三");
        EXPECT_EQ(answeredName(), "三");
        throw std::runtime_error("rolled back");
    }),
                 std::runtime_error);
    EXPECT_EQ(answeredName(), "二");
    EXPECT_EQ(store.header(1001)->name, QStringLiteral("二"));
    store.deleteSpectrum(1001);
    EXPECT_EQ(answeredName(), "(none)");

    // The empty "nodes" array is there to be left out: the listing must carry the cover and
    // version of the spectrum but not its nodes.
    const auto product = [](const char* name, int order) {
        return Json{{"id", 7001},           {"spectrumId", 1001}, {"publishedMother", true},
                    {"name", name},         {"publishedDisplayOrder", order},
                    {"spectrum", {{"themeImage", "cover.png"}, {"spectrumVersion", 4}, {"nodes", Json::array()}}}};
    };
    store.putProduct(7001, owner, product("甲", 1));
    // The first listing is read before the product is rewritten, so the second read would show "甲"
    // again if the kept one were not dropped.
    auto listings = store.productListingsOf(owner);
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings[0]["name"], "甲");
    EXPECT_EQ(listings[0]["spectrum"]["themeImage"], "cover.png");
    EXPECT_EQ(listings[0]["spectrum"]["spectrumVersion"], 4);
    EXPECT_FALSE(listings[0]["spectrum"].contains("nodes"));
    store.putProduct(7001, owner, product("乙", 2));
    listings = store.productListingsOf(owner);
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings[0]["name"], "乙");
    EXPECT_EQ(listings[0]["publishedDisplayOrder"], 2);
    store.deleteProduct(7001);
    EXPECT_TRUE(store.productListingsOf(owner).empty());
}

}  // namespace

// The stand-in keeps what users change across its restarts: a lecture
// bookmark too, until its spectrum goes (a later spectrum may take its id).
TEST(SpectrumStoreBookmarks, ABookmarkOutlivesAReopeningAndGoesWithItsSpectrum) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bookmarks.sqlite"));
    {
        testing_support::SpectrumStore store(path);
        store.putSpectrum({.id = 1001, .editId = 5001, .owner = QStringLiteral("author"), .version = 1, .doc = draftDoc(1001)});
        store.putBookmark(1001, {.id = QStringLiteral("b1"), .nodeId = QStringLiteral("n1"), .updatedMs = 10});
        // The same bookmark id is written twice for one spectrum. The later write wins, so n2 and
        // 20 are expected after the reopening, not n1 and 10.
        store.putBookmark(1001, {.id = QStringLiteral("b1"), .nodeId = QStringLiteral("n2"), .updatedMs = 20});
    }
    // The first store ended with the block above, so what this one returns can only have come from
    // the file.
    testing_support::SpectrumStore store(path);
    const auto kept = store.bookmark(1001);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->id, QStringLiteral("b1"));
    EXPECT_EQ(kept->nodeId, QStringLiteral("n2"));
    EXPECT_EQ(kept->updatedMs, 20);
    EXPECT_FALSE(store.bookmark(1002));
    store.deleteSpectrum(1001);
    EXPECT_FALSE(store.bookmark(1001));
}
