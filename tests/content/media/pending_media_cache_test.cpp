/*
 * Exercises the on-disk cache of pending uploads: a JSON file per spectrum with one "<uuid>.bin"
 * beside it for each upload held in memory. Tests either save through the store and inspect the
 * files, or write a JSON file by hand and look at what load makes of it. The hand-written files
 * start from a valid record and change one thing, so a result can be traced to that change. Store
 * calls are asynchronous and are awaited before the files are examined.
 */
#include "app/errors/app_error.h"
#include "content/media/pending_media_cache_file.h"
#include "content/media/pending_media_cache_store.h"
#include "media_fixture.h"
#include "platform/json/json.h"
#include "support/preferences_test.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using content::media::CachedPendingMedia;
using content::media::PendingMediaCacheStore;
using content::media::PendingMediaStatus;
using content::media::PendingMediaUpload;
using media_testing::cacheFolder;
using media_testing::fileBytes;
using media_testing::kSpectrum;
using media_testing::readyImage;
using platform::json::Json;
using testing_support::awaitTask;

// Holds a store over the test's own folder and builders for cache files. The builders write JSON
// without going through save, which lets a test present content that save would not produce.
class PendingMediaCacheTest : public testing_support::PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        stores.emplace(cacheFolder());
    }
    // Made in SetUp, once the test's folders are in place.
    std::optional<PendingMediaCacheStore> stores;
    PendingMediaCacheStore& store() { return *stores; }

    // The QFile closes at the end of this method, so the text is on disk before load runs. A
    // failed assertion leaves only this helper, not the test that called it.
    void writeCacheFile(const Json& file, std::int64_t spectrumId = kSpectrum) {
        QDir().mkpath(cacheFolder());
        QFile out(store().pendingMediaCachePath(spectrumId));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(platform::json::encodeBytes(file));
    }
    // Describes a valid awaitingSync upload by default. It names a byte file but does not create
    // one; a test that needs the bytes must write them itself.
    static Json record(const QString& embedUuid, const char* status = "awaitingSync") {
        return Json{{"embedUuid", embedUuid.toStdString()},
                    {"nodeId", media_testing::kNode.toUtf8()},
                    {"spectrumId", kSpectrum},
                    {"problemContentTempId", "temp-1"},
                    {"problemContentId", nullptr},
                    {"deltaType", "problemContent"},
                    {"kind", "image"},
                    {"contentType", "image/png"},
                    {"fileName", "a.png"},
                    {"localPath", nullptr},
                    {"bytesFileName", (embedUuid + ".bin").toStdString()},
                    {"status", status},
                    {"error", nullptr}};
    }
    // The defaults make a file that load accepts once uploads has a usable entry. Both arguments
    // are taken by value, so callers can change their own copy first.
    static Json fileOf(Json uploads, Json mapping = Json::object()) {
        return Json{{"schemaVersion", 1}, {"spectrumId", kSpectrum}, {"savedAt", "2026-12-27T10:00:00.000Z"},
                    {"uploads", std::move(uploads)}, {"problemIdMapping", std::move(mapping)}};
    }
    std::optional<CachedPendingMedia> load() { return awaitTask(store().load(kSpectrum)); }
};

TEST_F(PendingMediaCacheTest, SavedFileHasTheFixedKeyOrderAndEachByteFileHoldsExactlyItsBytes) {
    auto withBytes = readyImage(media_testing::patternBytes(4096));
    // Has a path but no bytes in memory, the counterpart to withBytes: its bytesFileName must be
    // null and its localPath must survive.
    auto byPath = readyImage({});
    byPath.localPath = QStringLiteral("/tmp/picked.mp4");
    byPath.status = PendingMediaStatus::failed;
    byPath.error = QStringLiteral("x");
    const app::state::ProblemIdMapping mapping{{QStringLiteral("temp-1"), media_testing::kProblem}};
    awaitTask(store().save(kSpectrum, mapping, {withBytes, byPath}));

    const auto file = platform::json::parse(fileBytes(store().pendingMediaCachePath(kSpectrum)));
    // Keys are gathered in file order and compared as a list, so a reordered key fails as well as
    // a missing one.
    std::vector<std::string> keys;
    for (const auto& [key, value] : file.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "spectrumId", "savedAt", "uploads", "problemIdMapping"}));
    EXPECT_TRUE(QString::fromStdString(file["savedAt"].get<std::string>())
                    .contains(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))));
    std::vector<std::string> recordKeys;
    for (const auto& [key, value] : file["uploads"][0].items()) recordKeys.push_back(key);
    EXPECT_EQ(recordKeys, (std::vector<std::string>{"embedUuid", "nodeId", "spectrumId", "problemContentTempId",
                                                    "problemContentId", "deltaType", "kind", "contentType", "fileName",
                                                    "localPath", "bytesFileName", "status", "error"}));
    EXPECT_EQ(file["uploads"][0]["bytesFileName"], (withBytes.embedUuid + ".bin").toStdString());
    EXPECT_TRUE(file["uploads"][1]["bytesFileName"].is_null());
    EXPECT_EQ(file["uploads"][1]["localPath"], "/tmp/picked.mp4");
    EXPECT_EQ(file["problemIdMapping"]["temp-1"], media_testing::kProblem.toUtf8());
    EXPECT_EQ(fileBytes(cacheFolder() + u'/' + withBytes.embedUuid + ".bin"), withBytes.bytes);

    const auto restored = load();
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->uploads.size(), 2u);
    EXPECT_EQ(restored->uploads[0].bytes, withBytes.bytes);
    EXPECT_EQ(restored->uploads[1].status, PendingMediaStatus::failed);
    // The failed status and the mapping come back unchanged; a restart rule applies to uploads
    // that were cut off, not to these.
    EXPECT_EQ(restored->mapping, mapping);
}

TEST_F(PendingMediaCacheTest, ByteFilesAreWrittenOnceAndThoseALaterFileNoLongerListsAreDeleted) {
    auto first = readyImage(media_testing::patternBytes(2048));
    auto second = readyImage(media_testing::patternBytes(1024, 'k'));
    awaitTask(store().save(kSpectrum, {}, {first, second}));
    // Moves the clock on, so that a rewrite by the second save would show as a later modification
    // time.
    QTest::qWait(20);
    const QString firstFile = cacheFolder() + u'/' + first.embedUuid + ".bin";
    const auto writtenAt = QFileInfo(firstFile).lastModified();

    first.status = PendingMediaStatus::uploading;
    // This save differs in two ways: first has a new status and second is absent. The first byte
    // file must therefore stay untouched while the second one is deleted.
    awaitTask(store().save(kSpectrum, {}, {first}));
    EXPECT_TRUE(QFileInfo::exists(firstFile));
    EXPECT_EQ(QFileInfo(firstFile).lastModified(), writtenAt) << "a status change rewrote the bytes";
    EXPECT_FALSE(QFileInfo::exists(cacheFolder() + u'/' + second.embedUuid + ".bin"));

    awaitTask(store().clear(kSpectrum));
    EXPECT_TRUE(media_testing::cacheFiles().isEmpty());
}

// Names in the file come from outside: only "<uuid>.bin" beside the cache
// file is ever read or deleted.
TEST_F(PendingMediaCacheTest, NamesReadFromTheFileNeverReachOtherFiles) {
    const QString outside = path() + QStringLiteral("/keep.txt");
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString id = protocol::Uuid::v4().toString();
    // Two variants of a bad name: here the id is valid and only bytesFileName points elsewhere,
    // while the next record has a path in its id as well.
    auto hostile = record(id);
    hostile["bytesFileName"] = "../../keep.txt";
    auto notUuid = record(QStringLiteral("../../keep"));
    notUuid["bytesFileName"] = "../../keep.txt";
    writeCacheFile(fileOf(Json::array({hostile, notUuid}),
                          Json{{"temp-1", "not-a-uuid"}, {"temp-2", media_testing::kProblem.toUtf8()}}));

    const auto restored = load();
    ASSERT_TRUE(restored);
    // A bad byte file name costs the upload its bytes, not its entry, so both records are
    // restored. In the mapping the entry with an invalid id is dropped: of temp-1 and temp-2 only
    // the latter remains.
    ASSERT_EQ(restored->uploads.size(), 2u);
    EXPECT_TRUE(restored->uploads[0].bytes.isEmpty());
    EXPECT_TRUE(restored->uploads[1].bytes.isEmpty());
    ASSERT_EQ(restored->mapping.size(), 1u);
    EXPECT_EQ(restored->mapping[0].first, QStringLiteral("temp-2"));

    // Clearing also goes by names from the file, so the outside file is checked again after the
    // deletion and must still hold its text.
    awaitTask(store().clear(kSpectrum));
    EXPECT_EQ(fileBytes(outside), "precious");
    EXPECT_FALSE(QFileInfo::exists(store().pendingMediaCachePath(kSpectrum)));
}

TEST_F(PendingMediaCacheTest, FilesThatAreNotThisSpectrumsCacheRestoreNothing) {
    const QString id = protocol::Uuid::v4().toString();
    auto wrongKind = record(id);
    // A status of the wrong type rejects the whole file, unlike an unknown status string, which
    // costs just that entry.
    wrongKind["status"] = 3;
    // One million open brackets: a reader that used a stack frame per level could overflow the
    // stack instead of reporting a failure.
    std::string deep(1'000'000, '[');
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"schema 2", platform::json::encodeBytes([&] { auto f = fileOf(Json::array({record(id)})); f["schemaVersion"] = 2; return f; }())},
        {"other spectrum", platform::json::encodeBytes([&] { auto f = fileOf(Json::array({record(id)})); f["spectrumId"] = 7; return f; }())},
        {"status a number", platform::json::encodeBytes(fileOf(Json::array({wrongKind})))},
        {"not JSON", QByteArray("{\"schemaVersion\":1,")},
        {"deep", QByteArray::fromStdString(deep)},
        {"no uploads, no mapping", platform::json::encodeBytes(fileOf(Json::array()))},
    };
    // All cases share one path, so the previous text is truncated, and closing flushes the new
    // text before load reads it. The last case is well formed but has nothing to restore, which
    // also counts as no cache.
    for (const auto& [name, text] : cases) {
        QDir().mkpath(cacheFolder());
        QFile out(store().pendingMediaCachePath(kSpectrum));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        out.close();
        EXPECT_FALSE(load()) << name;
    }
}

TEST_F(PendingMediaCacheTest, EntriesAreReadWithDefaultsSkipsAndTheRestartRule) {
    const QString cut = protocol::Uuid::v4().toString();
    const QString lost = protocol::Uuid::v4().toString();
    const QString unknown = protocol::Uuid::v4().toString();
    const QString bare = protocol::Uuid::v4().toString();
    auto bareRecord = record(bare);
    bareRecord.erase("contentType");
    bareRecord.erase("fileName");
    // Was uploading, with neither a byte file nor a local path, so there is nothing left to send
    // again.
    auto lostRecord = record(lost, "uploading");
    lostRecord["bytesFileName"] = nullptr;
    // Five entries go in and three come back: the unknown status "sent" and the bare number 5 are
    // skipped without rejecting the rest.
    writeCacheFile(fileOf(Json::array({record(cut, "uploading"), lostRecord, record(unknown, "sent"), bareRecord, 5})));
    // Written after the JSON file, because writeCacheFile creates the folder.
    QFile bytes(cacheFolder() + u'/' + cut + ".bin");
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write("bytes");
    bytes.close();

    const auto restored = load();
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->uploads.size(), 3u);
    // An interrupted upload whose bytes are still on disk becomes ready again without an error;
    // the one that lost them becomes failed with a message for the user.
    EXPECT_EQ(restored->uploads[0].status, PendingMediaStatus::readyToUpload);
    EXPECT_FALSE(restored->uploads[0].error);
    EXPECT_EQ(restored->uploads[1].status, PendingMediaStatus::failed);
    EXPECT_EQ(restored->uploads[1].error, QStringLiteral("上传中断，本地文件已丢失"));
    EXPECT_EQ(restored->uploads[2].contentType, QStringLiteral("application/octet-stream"));
    EXPECT_EQ(restored->uploads[2].fileName, QStringLiteral("media"));
}

TEST_F(PendingMediaCacheTest, UploadBytesComeFromMemoryOrARegularLocalFile) {
    auto upload = readyImage({});
    const QString picked = path() + QStringLiteral("/picked.png");
    {
        QFile file(picked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("local bytes");
    }
    upload.localPath = picked;
    EXPECT_EQ(awaitTask(store().readUploadBytes(upload)), "local bytes");
    // Bytes in memory win even though localPath still names a readable file.
    upload.bytes = "memory";
    EXPECT_EQ(awaitTask(store().readUploadBytes(upload)), "memory");
    // The second place is an existing directory: it must be refused like a missing file. The bytes
    // are cleared in each pass, since otherwise memory would answer and the path would not be
    // tried.
    for (const QString& where : {path() + QStringLiteral("/gone.png"), path()}) {
        upload.bytes.clear();
        upload.localPath = where;
        try {
            (void)awaitTask(store().readUploadBytes(upload));
            ADD_FAILURE() << "read " << where.toStdString();
        } catch (const app::errors::AppError& error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("本地文件不存在或已被清理"));
        }
    }
}

}  // namespace
