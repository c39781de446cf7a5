/*
 * Exercises whole-file writes and reads on a real file system: replacing, creating only when
 * absent, limiting the size read, and failing part-way. Several tests finish by listing the
 * directory, hidden entries included, because a leftover temporary file would show up only there.
 * They therefore rely on the fixture's directory starting empty.
 */
#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_error.h"

#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <gtest/gtest.h>

namespace platform::storage {
namespace {

using StorageAtomicFile = testing_support::TempDirTest;

TEST_F(StorageAtomicFile, ReplacesTheContentAndLeavesNothingBeside) {
    const QString target = filePath(QStringLiteral("notes.json"));
    writeFileAtomically(target, "first, longer content");
    // Shorter than the first content, so a write in place without truncation would be caught: it
    // would leave "second longer content".
    writeFileAtomically(target, "second");
    EXPECT_EQ(readFileBytes(target), QByteArray("second"));
    writeFileAtomically(target, QByteArray());
    // An empty file gives an optional that holds empty bytes, not the nullopt of a missing one.
    EXPECT_EQ(readFileBytes(target), QByteArray(""));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.json")});
}

TEST_F(StorageAtomicFile, ReadTellsAMissingFileFromAnUnreadableOne) {
    EXPECT_EQ(readFileBytes(filePath(QStringLiteral("missing"))), std::nullopt);
    ASSERT_TRUE(QDir(path()).mkdir(QStringLiteral("folder")));
    // The folder exists but has no bytes to read, so the answer must be an exception and not
    // nullopt.
    EXPECT_THROW((void)readFileBytes(filePath(QStringLiteral("folder"))), StorageError);
}

TEST_F(StorageAtomicFile, UserOnlyFilesAreCreatedWithoutGroupOrOtherBits) {
    const QString shared = filePath(QStringLiteral("export.json"));
    const QString own = filePath(QStringLiteral("state.json"));
    writeFileAtomically(shared, "a");
    writeFileAtomically(own, "a", FileAccess::userOnly);
    // The second write replaces an existing file, and the narrow mode must survive that too.
    writeFileAtomically(own, "b", FileAccess::userOnly);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &status), 0);
    // The mask can be read only by setting it, so it is put back at once. With a mask of 022 the
    // shared file is expected to be 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666u & ~mask);
}

TEST_F(StorageAtomicFile, ANewFileNeverReplacesOneAlreadyThere) {
    const QString target = filePath(QStringLiteral("crash_1.json"));
    EXPECT_TRUE(writeNewFileAtomically(target, "first"));
    EXPECT_FALSE(writeNewFileAtomically(target, "second"));
    EXPECT_EQ(readFileBytes(target), QByteArray("first"));
    // The refused attempt must also clean up after itself.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("crash_1.json")});
}

TEST_F(StorageAtomicFile, BoundedReadRefusesALongerFile) {
    const QString target = filePath(QStringLiteral("big"));
    writeFileAtomically(target, QByteArray(1001, 'x'));
    // The limit is inclusive: 1001 bytes pass a limit of 1001 and fail one of 1000.
    EXPECT_EQ(readFileBytes(target, 1001), QByteArray(1001, 'x'));
    EXPECT_THROW((void)readFileBytes(target, 1000), FileTooLargeError);
    EXPECT_EQ(readFileBytes(filePath(QStringLiteral("missing")), 10), std::nullopt);
}

TEST_F(StorageAtomicFile, WritesThatCannotHappenThrow) {
    ASSERT_TRUE(QDir(path()).mkdir(QStringLiteral("folder")));
    // A file cannot take the place of a directory, and the next case has no parent directory to
    // write in.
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
    // Going past the limit raises SIGXFSZ, which kills the process by default. Once it is ignored,
    // the write call fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise a hard limit
    // again. At 64 KiB the 1 MiB write below is cut short.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // A flag and not an ASSERT: leaving early would skip restoring the limit and the handler,
    // which apply to the whole process.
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
