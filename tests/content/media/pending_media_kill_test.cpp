#include "content/media/pending_media_cache_store.h"
#include "media_fixture.h"
#include "pending_media_child_bytes.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using content::media::PendingMediaStatus;

// A child changes its pending uploads in a loop and is killed at random
// moments. Before, the cache file and every byte file were rewritten in
// place on each change, so a kill could leave a torn file or torn bytes.
class PendingMediaKillTest : public testing_support::TempDirTest {};

TEST_F(PendingMediaKillTest, AKilledWriterLeavesAWholeStateWithWholeByteFiles) {
    platform::storage::AppDirectories::setRootForTesting(path());
    for (int round = 0; round < 5; ++round) {
        QProcess child;
        child.start(QStringLiteral(PENDING_MEDIA_KILL_CHILD), {path()});
        ASSERT_TRUE(child.waitForStarted(5000)) << child.errorString().toStdString();
        ASSERT_TRUE(child.waitForReadyRead(60000)) << "the writer did not start";
        QTest::qWait(int(QRandomGenerator::global()->bounded(20, 600)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(5000));

        content::media::PendingMediaCacheStore store(media_testing::cacheFolder());
        const auto cached = testing_support::awaitTask(store.load(1001));
        ASSERT_TRUE(cached) << "round " << round;
        ASSERT_FALSE(cached->uploads.empty());
        EXPECT_LE(cached->uploads.size(), 5u);
        for (const auto& upload : cached->uploads) {
            // Written just after its addition, or cut off while uploading
            // (then ready again): whole either way, with its bytes.
            EXPECT_TRUE(upload.status == PendingMediaStatus::readyToUpload ||
                        upload.status == PendingMediaStatus::awaitingSync)
                << "round " << round;
            EXPECT_TRUE(upload.bytes == media_testing::childBytesFor(upload.embedUuid))
                << "round " << round << ": torn bytes of " << upload.embedUuid.toStdString();
        }
    }
    platform::storage::AppDirectories::setRootForTesting({});
}

}  // namespace
