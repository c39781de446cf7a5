#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_error.h"

#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

namespace platform::storage {
namespace {

using StorageAtomicFile = testing_support::TempDirTest;

TEST_F(StorageAtomicFile, ReplacesTheContentAndLeavesNothingBeside) {
    const QString target = filePath(QStringLiteral("notes.json"));
    writeFileAtomically(target, "first, longer content");
    writeFileAtomically(target, "second");
    EXPECT_EQ(readFileBytes(target), QByteArray("second"));
    writeFileAtomically(target, QByteArray());
    EXPECT_EQ(readFileBytes(target), QByteArray(""));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.json")});
}

TEST_F(StorageAtomicFile, ReadTellsAMissingFileFromAnUnreadableOne) {
    EXPECT_EQ(readFileBytes(filePath(QStringLiteral("missing"))), std::nullopt);
    ASSERT_TRUE(QDir(path()).mkdir(QStringLiteral("folder")));
    EXPECT_THROW((void)readFileBytes(filePath(QStringLiteral("folder"))), StorageError);
}

TEST_F(StorageAtomicFile, WritesThatCannotHappenThrow) {
    ASSERT_TRUE(QDir(path()).mkdir(QStringLiteral("folder")));
    EXPECT_THROW(writeFileAtomically(filePath(QStringLiteral("folder")), "x"), StorageError);
    EXPECT_THROW(writeFileAtomically(filePath(QStringLiteral("no-such-folder/a")), "x"), StorageError);
    EXPECT_TRUE(QDir(filePath(QStringLiteral("folder"))).exists());
}

// The disk filling up half-way through is the everyday form of an
// interrupted write; a file-size limit makes it happen on cue.
TEST_F(StorageAtomicFile, WriteCutShortLeavesTheOldFileWhole) {
    const QString target = filePath(QStringLiteral("prefs.json"));
    const QByteArray old = R"({"theme":"dark"})";
    writeFileAtomically(target, old);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        writeFileAtomically(target, QByteArray(1 << 20, 'x'));
    } catch (const StorageError& error) {
        threw = true;
        EXPECT_TRUE(error.message().contains(target)) << error.message().toStdString();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readFileBytes(target), old);
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("prefs.json")});
}

}  // namespace
}  // namespace platform::storage
