/*
 * Checks where the program keeps its folders and which names it agrees to join to a folder. The
 * directory tests point AppDirectories at a root inside the fixture's temporary directory and then
 * ask for folders, which must exist by the time their paths come back. That root is process-wide
 * state, so it has to be set before the first path is requested and cleared after the test. The
 * path tests need no fixture: they compare joined strings and expect UnsafePathError for a refused
 * name.
 */
#include "platform/storage/app_directories.h"
#include "platform/storage/safe_path.h"
#include "platform/storage/storage_error.h"

#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace platform::storage {
namespace {

class StorageDirectories : public testing_support::TempDirTest {
protected:
    // Runs even when an ASSERT has ended the test early, so a later test in the same process
    // cannot inherit a root whose temporary directory is gone.
    void TearDown() override { AppDirectories::setRootForTesting({}); }
};

TEST_F(StorageDirectories, TestRootHoldsEveryDirectoryCreatedOnDemand) {
    const QString root = filePath(QStringLiteral("root"));
    AppDirectories::setRootForTesting(root);
    // Filling the table already calls each getter, and nothing here makes a folder, so the isDir
    // check below proves that the getters do.
    const std::pair<QString, QString> cases[] = {
        {AppDirectories::applicationSupport(), QStringLiteral("support")},
        {AppDirectories::data(), QStringLiteral("data")},
        {AppDirectories::temporary(), QStringLiteral("temporary")},
        {AppDirectories::documents(), QStringLiteral("documents")},
    };
    for (const auto& [directory, name] : cases) {
        EXPECT_EQ(directory, QDir(root).filePath(name));
        EXPECT_TRUE(QFileInfo(directory).isDir()) << directory.toStdString();
    }

    // The next data() call must already resolve outside the old root, so a path remembered from
    // the calls above would fail here.
    AppDirectories::setRootForTesting({});
    EXPECT_FALSE(AppDirectories::data().startsWith(root));
    EXPECT_TRUE(QFileInfo(AppDirectories::data()).isDir());
}

TEST_F(StorageDirectories, TheProgramsOwnFoldersAreOpenToTheirUserOnly) {
    const QString root = filePath(QStringLiteral("root"));
    AppDirectories::setRootForTesting(root);
    // One left by an earlier version with the default mode is narrowed too.
    ASSERT_TRUE(QDir().mkpath(QDir(root).filePath(QStringLiteral("data"))));
    // documents() is left out on purpose: only these three are held to the private mode.
    for (const QString& directory : {AppDirectories::applicationSupport(), AppDirectories::data(), AppDirectories::temporary()}) {
        // Qt's permission flags give one hex digit to each class of user, so 0x0077 covers group
        // and others. A folder with mode 0755 would leave 0x0055 here and fail.
        EXPECT_EQ(QFileInfo(directory).permissions() & 0x0077, 0) << directory.toStdString();
        // Without this a folder with no permissions at all would pass the check above; the owner
        // needs the execute bit to enter it.
        EXPECT_TRUE(QFileInfo(directory).permissions() & QFileDevice::ExeOwner) << directory.toStdString();
    }
}

TEST_F(StorageDirectories, DirectoryThatCannotBeMadeThrows) {
    // A plain file stands where the root should be. No directory can be made beneath a file, even
    // by a superuser, whom a permission-based obstacle would not stop.
    const QString blocker = filePath(QStringLiteral("plain-file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AppDirectories::setRootForTesting(blocker);
    EXPECT_THROW((void)AppDirectories::data(), StorageError);
}

// One name with the verdict of each rule: plainName for a single component, relativePath for a
// path that may have several. In the table a plain name is also a valid relative path, but
// "covers/2024/a.png" is only the latter.
struct NameCase {
    QString name;
    bool plainName;
    bool relativePath;
};

TEST(StoragePaths, NamesThatWouldLeaveTheirFolderAreRefused) {
    const QString folder = QStringLiteral("/var/lorvan/cache");
    // Dots matter only when they make up a whole component: "..." and "..hidden" pass, "." and
    // ".." do not. The NUL case is there because C path calls stop at the first NUL and would open
    // "a" instead.
    const NameCase cases[] = {
        {QStringLiteral("cover.png"), true, true},
        {QStringLiteral("讲义 第1章.pdf"), true, true},
        {QStringLiteral("..."), true, true},
        {QStringLiteral("..hidden"), true, true},
        {QStringLiteral("covers/2024/a.png"), false, true},
        {QString(), false, false},
        {QStringLiteral("."), false, false},
        {QStringLiteral(".."), false, false},
        {QStringLiteral("../secrets"), false, false},
        {QStringLiteral("covers/../../etc/passwd"), false, false},
        {QStringLiteral("covers/./a.png"), false, false},
        {QStringLiteral("covers//a.png"), false, false},
        {QStringLiteral("covers/"), false, false},
        {QStringLiteral("/etc/passwd"), false, false},
        {QStringLiteral("..\\secrets"), false, false},
        {QStringLiteral("a\\b"), false, false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(isPlainFileName(c.name), c.plainName);
        if (c.plainName)
            EXPECT_EQ(fileInFolder(folder, c.name), folder + QLatin1Char('/') + c.name);
        else
            EXPECT_THROW((void)fileInFolder(folder, c.name), UnsafePathError);
        if (c.relativePath)
            EXPECT_EQ(pathInFolder(folder, c.name), folder + QLatin1Char('/') + c.name);
        else
            EXPECT_THROW((void)pathInFolder(folder, c.name), UnsafePathError);
    }
}

TEST(StoragePaths, FolderFormsAndAMissingFolder) {
    // A folder's own trailing slash is not doubled, the bare root keeps its single one, and a
    // relative folder stays relative.
    EXPECT_EQ(fileInFolder(QStringLiteral("/data/"), QStringLiteral("a.json")), QStringLiteral("/data/a.json"));
    EXPECT_EQ(fileInFolder(QStringLiteral("/"), QStringLiteral("a.json")), QStringLiteral("/a.json"));
    EXPECT_EQ(pathInFolder(QStringLiteral("relative/dir"), QStringLiteral("x/y")), QStringLiteral("relative/dir/x/y"));
    // An empty folder would mean the working directory, silently.
    EXPECT_THROW((void)fileInFolder(QString(), QStringLiteral("a.json")), UnsafePathError);
    EXPECT_THROW((void)pathInFolder(QString(), QStringLiteral("a/b")), UnsafePathError);
}

}  // namespace
}  // namespace platform::storage
