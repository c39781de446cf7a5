#include "protocol/models/records_fwd.h"
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"
#include "platform/storage/app_directories.h"
#include "support/server/await_task.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A child saves a large entry in a loop and is killed at random
// moments; after each kill the file reads as a whole entry holding one of
// the two drafts. Before, the writer deleted the file and then renamed the
// temporary one, and a kill in between left no entry: the next load fetched
// over the author's work.
class CacheKillTest : public testing_support::TempDirTest {};

// The seeded 5,000-node spectrum makes a 155 MB entry; a build with the
// sanitizers takes minutes to decode it, so it writes a tenth of it.
#ifdef NDEBUG
constexpr int kNodes = 5000;
#else
constexpr int kNodes = 500;
#endif

TEST_F(CacheKillTest, AKilledWriterLeavesAWholeEntryOfOneOfTheTwoDrafts) {
    platform::storage::AppDirectories::setRootForTesting(path());
    protocol::models::installRecords();
    for (int round = 0; round < 3; ++round) {
        QProcess child;
        child.start(QStringLiteral(CACHE_WRITE_CHILD), {path(), QString::number(kNodes)});
        ASSERT_TRUE(child.waitForStarted(5000)) << child.errorString().toStdString();
        ASSERT_TRUE(child.waitForReadyRead(120000)) << "the writer did not start";
        QTest::qWait(static_cast<int>(QRandomGenerator::global()->bounded(50, 1500)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(5000));
        const auto entry = testing_support::awaitTask(editor::MindmapLocalCacheStore().read(1001), 120000);
        ASSERT_TRUE(entry) << "round " << round;
        EXPECT_TRUE(entry->editSpectrum->displayOrder() == 1 || entry->editSpectrum->displayOrder() == 2);
        EXPECT_EQ(entry->editSpectrum->spectrum()->nodes().size(), static_cast<std::size_t>(kNodes));
    }
    platform::storage::AppDirectories::setRootForTesting({});
}

}  // namespace
