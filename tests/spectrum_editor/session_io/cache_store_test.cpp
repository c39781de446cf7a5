/*
 * Exercises the on-disk cache of one spectrum's draft with real files in a temporary folder: what
 * a write puts on disk, what a read accepts or sets aside, and how overlapping operations are
 * ordered. The fixture points the storage root at that folder and builds a small draft; tests then
 * go through the store, or past it by planting raw bytes where the store will look. Most damaged
 * inputs begin as a valid encoded file with one key changed, so a refused read can be put down to
 * that key. Store calls return tasks, and their order is set when they are started, not when they
 * are awaited.
 */
#include "platform/storage/app_directories.h"
#include "protocol/models/records_fwd.h"
#include "spectrum_editor/session/cache/cache_file_format.h"
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/await_task.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using editor::MindmapLocalCacheStore;
using protocol::Uuid;
using testing_support::awaitTask;

// The file name carries this id, so the literal names expected below (spectrum_1001.json) must
// change with it.
constexpr std::int64_t kId = 1001;

class CacheStoreTest : public testing_support::TempDirTest {
protected:
    // The base set-up runs before path() is used, and the root is set before a test touches the
    // store, so its files land in this test's folder.
    void SetUp() override {
        TempDirTest::SetUp();
        platform::storage::AppDirectories::setRootForTesting(path());
        protocol::models::installRecords();
        // A small spectrum: these tests read and write many files.
        draft = testing_support::buildEditSpectrum({.nodes = 30});
    }
    // The root is set through a static call and outlives the fixture; without this reset a later
    // test in the same process would inherit this folder.
    void TearDown() override { platform::storage::AppDirectories::setRootForTesting({}); }

    // Goes past the store, so a test can plant bytes its writer would not produce. WriteOnly
    // truncates, so nothing of an earlier file remains.
    static void writeRaw(const QByteArray& bytes) {
        QFile file(MindmapLocalCacheStore::fileFor(kId));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing or unreadable file gives empty bytes, not a failure; the caller's own comparison
    // has to notice it.
    static QByteArray readRaw() {
        QFile file(MindmapLocalCacheStore::fileFor(kId));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sorted by name, so a test may index the list: spectrum_1001.json comes before a longer name
    // that begins with it.
    static QStringList filesBeside() {
        return QDir(MindmapLocalCacheStore::directory()).entryList(QDir::Files, QDir::Name);
    }
    // A valid file's text with one key's value replaced by `value` (raw JSON), or removed.
    QByteArray fileWith(const char* key, const std::optional<QByteArray>& value) const {
        // Draft and baseline are the same record and no ids are pending, so the unaltered file
        // carries no unsynced change.
        auto json = platform::json::parse(editor::encodeCacheFile({.draft = draft,
                                                                   .remoteBaseline = draft,
                                                                   .spectrumId = kId,
                                                                   .spectrumVersion = 3,
                                                                   .savedAt = QDateTime::currentDateTime()}));
        // Removing a key differs from setting it to null: the bytes "null" parse to a JSON null
        // and the key stays.
        if (value)
            json[key] = platform::json::parse(*value);
        else
            json.erase(key);
        return QByteArray::fromStdString(platform::json::encode(json));
    }

    MindmapLocalCacheStore store;
    editor::EditSpectrumPtr draft;
};

TEST_F(CacheStoreTest, WritesKeysInOrderWithSortedPendingIdsAndReadsANullVersionAsNone) {
    const Uuid a = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-00000000000a"));
    const Uuid b = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-00000000000b"));
    // The ids go in as b, a, so the sorted order expected below cannot come from the input order.
    awaitTask(store.write(draft, draft, kId, std::nullopt, {b, a}));

    const QByteArray bytes = readRaw();
    // Compared as raw text, since key order and the literal null are the point; the prefix stops
    // where the time begins, as that differs on each run.
    EXPECT_TRUE(bytes.startsWith(R"({"schemaVersion":2,"spectrumId":1001,"spectrumVersion":null,"savedAt":")"));
    const auto json = platform::json::parse(bytes);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    // The expected order is not alphabetical, so this holds only while the JSON type keeps keys in
    // file order.
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "spectrumId", "spectrumVersion", "savedAt",
                                              "pendingNodeIds", "editSpectrum", "remoteBaseline"}));
    EXPECT_EQ(json["pendingNodeIds"], platform::json::parse(R"(["00000000-0000-4000-8000-00000000000a",
                                                                 "00000000-0000-4000-8000-00000000000b"])"));
    EXPECT_EQ(json["editSpectrum"], json["remoteBaseline"]);
    EXPECT_EQ(json["editSpectrum"], draft->toJson());
    EXPECT_TRUE(editor::parseSavedAt(QString::fromStdString(json["savedAt"].get<std::string>())));

    // Before, the reader refused its own writer's null and the work was fetched over.
    const auto entry = awaitTask(store.read(kId));
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->spectrumVersion);
    EXPECT_EQ(entry->pendingNodeIds, (std::vector<Uuid>{a, b}));
    ASSERT_TRUE(entry->remoteBaseline);
    EXPECT_TRUE(editor::sameContent(*entry->editSpectrum, *draft));
    // Draft and baseline are the same record, so comparing them cannot give this result. A file
    // with version 3 and no pending ids gives false in a test below.
    EXPECT_TRUE(editor::cacheHasUnsyncedChanges(*entry));
}

TEST_F(CacheStoreTest, ReadsUpperCasePendingIdsInLowerCaseAndAnyFractionOfSavedAt) {
    writeRaw(fileWith("pendingNodeIds", QByteArray(R"(["00000000-0000-4000-8000-0000000000AB"])")));
    auto entry = awaitTask(store.read(kId));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->pendingNodeIds.front().toString(), QStringLiteral("00000000-0000-4000-8000-0000000000ab"));
    // No fraction, one digit, nine digits and three digits with a Z. Nine digits are finer than
    // the milliseconds a QDateTime holds, yet the file must still be read.
    for (const char* savedAt : {"\"2025-03-04T05:06:07\"", "\"2025-03-04T05:06:07.1\"",
                                "\"2025-03-04T05:06:07.123456789\"", "\"2025-03-04T05:06:07.123Z\""}) {
        writeRaw(fileWith("savedAt", QByteArray(savedAt)));
        EXPECT_TRUE(awaitTask(store.read(kId))) << savedAt;
    }
}

TEST_F(CacheStoreTest, AnInvalidFileIsNoEntryAndIsSetAsideNeverOverwritten) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The brackets balance, so this is well-formed JSON and its depth is the one thing to refuse.
    // A parser that recurses per level would need a million nested calls.
    QByteArray deep(1000000, '[');
    deep.append(QByteArray(1000000, ']'));
    // Sets the version the writer already uses, so this is a plain valid file; its first half
    // serves as the truncated case.
    const QByteArray valid = fileWith("schemaVersion", QByteArray("2"));
    const std::vector<Case> cases = {
        {"schemaVersion 1", fileWith("schemaVersion", QByteArray("1"))},
        {"schemaVersion as text", fileWith("schemaVersion", QByteArray("\"2\""))},
        {"no schemaVersion", fileWith("schemaVersion", std::nullopt)},
        {"another spectrum", fileWith("spectrumId", QByteArray("1002"))},
        {"version as text", fileWith("spectrumVersion", QByteArray("\"3\""))},
        {"savedAt not a time", fileWith("savedAt", QByteArray("\"yesterday\""))},
        {"pending ids of numbers", fileWith("pendingNodeIds", QByteArray("[1]"))},
        {"pending ids not a list", fileWith("pendingNodeIds", QByteArray("{}"))},
        {"draft not an object", fileWith("editSpectrum", QByteArray("[]"))},
        {"draft that does not decode", fileWith("editSpectrum", QByteArray(R"({"displayOrder":"x"})"))},
        {"truncated", valid.left(valid.size() / 2)},
        {"1,000,000 deep", deep},
        {"not an object", QByteArray("[1,2,3]")},
    };
    for (const auto& c : cases) {
        // Clears the file set aside by the case before, which would otherwise make the count below
        // two.
        for (const auto& name : filesBeside()) QFile::remove(QDir(MindmapLocalCacheStore::directory()).filePath(name));
        writeRaw(c.bytes);
        EXPECT_FALSE(awaitTask(store.read(kId))) << c.what;
        const auto files = filesBeside();
        // A single file under the new name shows that the original was moved, not copied; the byte
        // comparison then shows that its content survived unchanged.
        ASSERT_EQ(files.size(), 1) << c.what;
        EXPECT_TRUE(files.front().startsWith(QStringLiteral("spectrum_1001.json.corrupt-"))) << c.what;
        QFile aside(QDir(MindmapLocalCacheStore::directory()).filePath(files.front()));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.bytes) << c.what;
    }
}

TEST_F(CacheStoreTest, APendingIdsKeyMissingOrABaselineThatDoesNotDecodeKeepsTheEntry) {
    // A missing list reads as empty, whereas a list of the wrong type, as in the test above, costs
    // the whole file.
    writeRaw(fileWith("pendingNodeIds", std::nullopt));
    auto entry = awaitTask(store.read(kId));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->pendingNodeIds.empty());
    EXPECT_FALSE(editor::cacheHasUnsyncedChanges(*entry));

    // The same undecodable record refuses the file when it is the draft, but as the baseline it
    // just reads as no baseline, which alone does not count as unsynced work.
    writeRaw(fileWith("remoteBaseline", QByteArray(R"({"displayOrder":"x"})")));
    entry = awaitTask(store.read(kId));
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->remoteBaseline);
    EXPECT_FALSE(editor::cacheHasUnsyncedChanges(*entry));
}

TEST_F(CacheStoreTest, WritesStartedTogetherLeaveOneWholeFileWithTheLastDraft) {
    std::vector<editor::EditSpectrumPtr> drafts;
    for (int i = 0; i < 3; ++i)
        drafts.push_back(draft->copyWith({.displayOrder = i}));
    std::vector<QCoro::Task<>> writes;
    // Started without waiting in between. The drafts carry display orders 0, 1 and 2, so reading 2
    // shows that the last one started won.
    for (const auto& d : drafts) writes.push_back(store.write(d, d, kId, 3, {}));
    // A read queued behind them sees the last.
    const auto entry = awaitTask(store.read(kId));
    // The writes are finished before the folder is listed, so a temporary file left behind would
    // show up there.
    for (auto& write : writes) awaitTask(std::move(write));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->editSpectrum->displayOrder(), 2);
    EXPECT_EQ(filesBeside(), QStringList{QStringLiteral("spectrum_1001.json")});
}

// The file work of a 5,000-node entry runs on a worker thread: the UI
// thread keeps ticking while the queue still keeps one spectrum's reads and
// writes in the order they were started.
TEST_F(CacheStoreTest, ALargeEntryIsWrittenAndReadOffTheUiThreadInTheOrderStarted) {
    const auto large = testing_support::buildEditSpectrum({.nodes = 5000});
    const auto last = draft->copyWith({.displayOrder = 7});

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // restart() returns the time since the previous tick and begins anew, so this keeps the
        // longest stretch in which the event loop did not serve the timer.
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    ticker.start();

    // Four operations are started before the first wait. The read in between must see the 5,000
    // nodes at version 3, the final read display order 7 at version 4; one running out of turn
    // would see the other's data.
    auto bigWrite = store.write(large, large, kId, 3, {});
    auto readBetween = store.read(kId);
    auto lastWrite = store.write(last, last, kId, 4, {});
    const auto entryAfter = awaitTask(store.read(kId), 180000);
    const auto entryBetween = awaitTask(std::move(readBetween));
    awaitTask(std::move(bigWrite));
    awaitTask(std::move(lastWrite));
    ticker.stop();

    ASSERT_TRUE(entryBetween);
    EXPECT_EQ(entryBetween->editSpectrum->spectrum()->nodes().size(), 5000u);
    EXPECT_EQ(entryBetween->spectrumVersion, 3);
    ASSERT_TRUE(entryAfter);
    EXPECT_EQ(entryAfter->editSpectrum->displayOrder(), 7);
    EXPECT_EQ(entryAfter->spectrumVersion, 4);
    // Encoding, writing, reading and decoding 5,000 nodes twice takes far
    // longer than any pause the UI thread saw meanwhile (on a loaded machine
    // the thread may still lose the processor for a while, hence a ratio).
    const qint64 elapsed = total.elapsed();
    // Guards the ratio below: without ticks the longest gap would stay 0 and pass without proving
    // anything.
    EXPECT_GT(ticks, 10);
    // With 4,000 ms in all, for example, the longest pause must be under 500 ms.
    EXPECT_LT(longestGap * 8, elapsed) << "longest pause " << longestGap << " ms of " << elapsed << " ms in all";
}

TEST_F(CacheStoreTest, AReplacedFileIsKeptBesideUnderItsOwnName) {
    awaitTask(store.write(draft, draft, kId, 3, {Uuid::v4()}));
    const QByteArray before = readRaw();
    awaitTask(store.keepReplacedCopy(kId));
    const auto files = filesBeside();
    ASSERT_EQ(files.size(), 2);
    // In name order the longer name comes second, so index 1 is the kept copy.
    EXPECT_TRUE(files[1].startsWith(QStringLiteral("spectrum_1001.json.replaced-")));
    QFile kept(QDir(MindmapLocalCacheStore::directory()).filePath(files[1]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
}

}  // namespace
