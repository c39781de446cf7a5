/*
 * Checks that a replaced file stays whole when its writer dies without warning. Each round starts
 * the child on the same file, waits for its ready line, kills it after a random delay and verifies
 * what is left. The file carries the state between rounds, because a new child goes on from the
 * number it finds there.
 */
#include "atomic_write_content.h"

#include "platform/storage/atomic_file.h"

#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <random>

#include <gtest/gtest.h>

namespace platform::storage {
namespace {

using StorageAtomicWriteUnderKill = testing_support::TempDirTest;

// A child rewrites the file in a loop with alternating large contents and is
// killed at random moments; after every kill the file must hold exactly one
// content, whole.
TEST_F(StorageAtomicWriteUnderKill, FileHoldsOneWholeContentAfterEveryKill) {
    constexpr int kKills = 30;
    constexpr qint64 kTimeBudgetMs = 8000;
    const QString target = filePath(QStringLiteral("target.bin"));
    writeFileAtomically(target, storage_test::numberedContent(0));

    const unsigned seed = std::random_device{}();
    // Printed with a failure, so that the same delays can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 60);

    QElapsedTimer elapsed;
    elapsed.start();
    qint64 last = 0;
    int kills = 0;
    while (kills < kKills && elapsed.elapsed() < kTimeBudgetMs) {
        QProcess child;
        child.start(QStringLiteral(ATOMIC_WRITE_CHILD), {target});
        ASSERT_TRUE(child.waitForStarted(5000)) << child.errorString().toStdString();
        // The child prints its line just before its write loop, so the delay counts from there and
        // not from process start.
        ASSERT_TRUE(child.waitForReadyRead(5000)) << "the writer did not start";
        QThread::msleep(static_cast<unsigned long>(delayMs(random)));
        // On Unix this sends SIGKILL, which the child cannot catch, so it gets no chance to tidy
        // up.
        child.kill();
        ASSERT_TRUE(child.waitForFinished(5000));
        ++kills;

        const std::optional<QByteArray> bytes = readFileBytes(target);
        ASSERT_TRUE(bytes.has_value()) << "the file vanished after kill " << kills;
        const std::optional<qint64> number = storage_test::contentNumber(*bytes);
        ASSERT_TRUE(number.has_value()) << "torn start after kill " << kills;
        // The header's number determines every byte, so the expected content is rebuilt from it.
        // EXPECT_EQ style output would print megabytes on failure.
        ASSERT_TRUE(*bytes == storage_test::numberedContent(*number))
            << "torn content " << *number << " (" << bytes->size() << " bytes) after kill " << kills;
        // Equal is allowed: a kill before the first replacement leaves the number as it was.
        ASSERT_GE(*number, last) << "an older content came back after kill " << kills;
        last = *number;
    }
    EXPECT_GE(kills, 10) << "too few kills within the time budget";
    EXPECT_GT(last, 0) << "the writer never completed a write";
}

}  // namespace
}  // namespace platform::storage
