#include "platform/storage/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::storage {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void fail(const QString& what, const QString& path, int error) {
    throw StorageError(QStringLiteral("%1 %2: %3").arg(what, path, systemReason(error)));
}

// Opening the folder and syncing it makes a rename inside it durable.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail(QStringLiteral("Cannot open the folder of"), path, errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) fail(QStringLiteral("Cannot sync the folder of"), path, error);
}

// Writes `bytes` to a new file at `temporary` and syncs it; the file is gone
// again when this throws. False when the name is taken.
bool writeSyncedNewFile(const QString& temporary, const QByteArray& bytes, FileAccess access) {
    const QByteArray name = QFile::encodeName(temporary);
    // The mode is given at creation, so the content is never readable by
    // others, not even for a moment; the umask still narrows it.
    const mode_t mode = access == FileAccess::userOnly ? 0600 : 0666;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        fail(QStringLiteral("Cannot write"), temporary, errno);
    }
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        data += written;
        left -= written;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(name.constData());
        fail(QStringLiteral("Cannot write"), temporary, error);
    }
    return true;
}

QString randomSuffix() {
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

}  // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access) {
    if (QFileInfo(path).isDir()) throw StorageError(QStringLiteral("Cannot write %1: it is a folder").arg(path));
    QString temporary;
    do {
        temporary = path + u'.' + randomSuffix() + QStringLiteral(".partial");
    } while (!writeSyncedNewFile(temporary, bytes, access));
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(temporary).constData());
        fail(QStringLiteral("Cannot save"), path, error);
    }
    syncFolderOf(path);
}

bool writeNewFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access) {
    const QString temporary = path + QStringLiteral(".partial");
    if (QFileInfo::exists(path) || !writeSyncedNewFile(temporary, bytes, access)) return false;
    // A link never replaces a file that appeared meanwhile, unlike a rename.
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    int linked = ::link(from.constData(), to.constData());
    int error = errno;
    if (linked != 0 && error != EEXIST && !QFileInfo::exists(path)) {
        // A file system without hard links: a rename after the check above.
        linked = ::rename(from.constData(), to.constData());
        error = errno;
    }
    ::unlink(from.constData());
    if (linked != 0) {
        if (error == EEXIST) return false;
        fail(QStringLiteral("Cannot save"), path, error);
    }
    syncFolderOf(path);
    return true;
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

std::optional<QByteArray> readFileBytes(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path)) return std::nullopt;
        throw StorageError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    // The size a file claims is not trusted (a pipe, a file still growing):
    // what is read is bounded instead, in pieces, so a small file never
    // costs a buffer of the cap's size.
    QByteArray bytes;
    bytes.reserve(std::min(file.size(), maxBytes) + 1);
    char piece[64 * 1024];
    for (;;) {
        const qint64 read = file.read(piece, std::min<qint64>(sizeof piece, maxBytes + 1 - bytes.size()));
        if (read < 0) throw StorageError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        if (read == 0) break;
        bytes.append(piece, read);
        if (bytes.size() > maxBytes)
            throw FileTooLargeError(QStringLiteral("%1 holds more than %2 bytes").arg(path).arg(maxBytes));
    }
    return bytes;
}

void ensureUserOnlyDirectory(const QString& path) {
    const QString absolute = QDir(path).absolutePath();
    const QString parent = QFileInfo(absolute).absolutePath();
    if (!QDir().mkpath(parent)) throw StorageError(QStringLiteral("Cannot create the directory %1").arg(parent));
    const QByteArray name = QFile::encodeName(absolute);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) fail(QStringLiteral("Cannot create the directory"), absolute, errno);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw StorageError(QStringLiteral("Cannot create the directory %1: not a folder").arg(absolute));
    // A folder made by an earlier version with the default mode is narrowed.
    if ((status.st_mode & 0077) != 0 && ::chmod(name.constData(), 0700) != 0)
        fail(QStringLiteral("Cannot restrict the directory"), absolute, errno);
}

}  // namespace platform::storage
