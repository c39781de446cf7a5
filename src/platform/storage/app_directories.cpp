#include "platform/storage/app_directories.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_error.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace platform::storage {

namespace {

QMutex& rootMutex() {
    static QMutex mutex;
    return mutex;
}

QString& testRoot() {
    static QString root;
    return root;
}

// The program's own folders hold tokens' neighbours (preferences, caches,
// crash reports): only their user may enter them. The user's documents
// folder is not ours to narrow.
enum class Privacy { userOnly, shared };

QString ensureDirectory(const QString& path, Privacy privacy) {
    if (path.isEmpty())
        throw StorageError(QStringLiteral("No location is known for the program's directories"));
    const QString absolute = QDir(path).absolutePath();
    if (privacy == Privacy::userOnly) {
        ensureUserOnlyDirectory(absolute);
    } else if (!QDir().mkpath(absolute)) {
        throw StorageError(QStringLiteral("Cannot create the directory %1").arg(absolute));
    }
    return absolute;
}

QString directory(QStandardPaths::StandardLocation location, const QString& testName,
                  Privacy privacy = Privacy::userOnly) {
    QString root;
    {
        const QMutexLocker lock(&rootMutex());
        root = testRoot();
    }
    if (!root.isEmpty()) return ensureDirectory(QDir(root).filePath(testName), privacy);
    return ensureDirectory(QStandardPaths::writableLocation(location), privacy);
}

}  // namespace

QString AppDirectories::applicationSupport() {
    return directory(QStandardPaths::AppDataLocation, QStringLiteral("support"));
}

QString AppDirectories::data() {
    return directory(QStandardPaths::AppLocalDataLocation, QStringLiteral("data"));
}

// The per-user cache location rather than the shared /tmp: files with fixed
// names (a downloaded package) must not be placeable there by another user.
QString AppDirectories::temporary() {
    return directory(QStandardPaths::CacheLocation, QStringLiteral("temporary"));
}

QString AppDirectories::documents() {
    return directory(QStandardPaths::DocumentsLocation, QStringLiteral("documents"), Privacy::shared);
}

void AppDirectories::setRootForTesting(const QString& root) {
    const QMutexLocker lock(&rootMutex());
    testRoot() = root;
}

}  // namespace platform::storage
