#include "platform/storage/app_directories.h"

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

QString ensureDirectory(const QString& path) {
    if (path.isEmpty())
        throw StorageError(QStringLiteral("No location is known for the program's directories"));
    const QString absolute = QDir(path).absolutePath();
    if (!QDir().mkpath(absolute))
        throw StorageError(QStringLiteral("Cannot create the directory %1").arg(absolute));
    return absolute;
}

QString directory(QStandardPaths::StandardLocation location, const QString& testName) {
    QString root;
    {
        const QMutexLocker lock(&rootMutex());
        root = testRoot();
    }
    if (!root.isEmpty()) return ensureDirectory(QDir(root).filePath(testName));
    return ensureDirectory(QStandardPaths::writableLocation(location));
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
    return directory(QStandardPaths::DocumentsLocation, QStringLiteral("documents"));
}

void AppDirectories::setRootForTesting(const QString& root) {
    const QMutexLocker lock(&rootMutex());
    testRoot() = root;
}

}  // namespace platform::storage
