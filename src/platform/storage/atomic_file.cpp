#include "platform/storage/atomic_file.h"

#include "platform/storage/storage_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::storage {

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Writing straight into the target would give up the whole point.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw StorageError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    // commit() flushes, syncs to disk and renames over the old file.
    if (!file.commit())
        throw StorageError(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
}

std::optional<QByteArray> readFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path)) return std::nullopt;
        throw StorageError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StorageError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

}  // namespace platform::storage
