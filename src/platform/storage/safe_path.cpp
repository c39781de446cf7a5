#include "platform/storage/safe_path.h"

#include <QDir>

namespace platform::storage {

namespace {

[[noreturn]] void refuse(const QString& folder, const QString& name) {
    throw UnsafePathError(QStringLiteral("The name \"%1\" does not stay inside %2").arg(name, folder));
}

void requireFolder(const QString& folder, const QString& name) {
    // An empty folder would silently mean the current directory.
    if (folder.isEmpty()) refuse(QStringLiteral("an unnamed folder"), name);
}

// Every check above is on the text; this one confirms the joined result,
// so that a rule missed there cannot lead out of the folder.
QString joinedInside(const QString& folder, const QString& relative) {
    const QString base = QDir::cleanPath(folder);
    const QString joined = QDir::cleanPath(base + QLatin1Char('/') + relative);
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!joined.startsWith(prefix) || joined.size() == prefix.size()) refuse(folder, relative);
    return joined;
}

}  // namespace

bool isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull()) return false;
    }
    return true;
}

QString fileInFolder(const QString& folder, const QString& fileName) {
    requireFolder(folder, fileName);
    if (!isPlainFileName(fileName)) refuse(folder, fileName);
    return joinedInside(folder, fileName);
}

QString pathInFolder(const QString& folder, const QString& relativePath) {
    requireFolder(folder, relativePath);
    if (relativePath.isEmpty()) refuse(folder, relativePath);
    for (const QString& segment : relativePath.split(QLatin1Char('/'))) {
        if (!isPlainFileName(segment)) refuse(folder, relativePath);
    }
    return joinedInside(folder, relativePath);
}

}  // namespace platform::storage
