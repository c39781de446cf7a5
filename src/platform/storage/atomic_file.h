#pragma once

#include "platform/storage/storage_error.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::storage {

// Who may read a file the program writes: ordinary files follow the user's
// umask; the program's own state (preferences, crash reports) is the
// user's alone.
enum class FileAccess { ordinary, userOnly };

// Replaces the file at `path` with `bytes` so that every reader, even after
// a crash or a kill at any moment, finds either the old content or the new
// one, whole. The new content is written beside the old, synced to disk,
// renamed over it, and the folder is synced so that the rename itself
// survives a power cut. The folder must exist. Throws StorageError; the old
// file is then untouched.
void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::ordinary);

// As writeFileAtomically for a file that must not exist yet: false (and
// nothing written) when a file is already at `path`. The content is first
// written to "<path>.partial".
[[nodiscard]] bool writeNewFileAtomically(const QString& path, const QByteArray& bytes,
                                          FileAccess access = FileAccess::ordinary);

// A file or folder was longer than its reader accepts.
class FileTooLargeError : public StorageError {
public:
    using StorageError::StorageError;
    [[nodiscard]] QString kind() const override { return QStringLiteral("FileTooLargeError"); }
};

// The whole content of the file at `path`; none when no file is there.
// Throws StorageError when a file is there but cannot be read, so that a
// caller never takes an unreadable file for a missing one.
[[nodiscard]] std::optional<QByteArray> readFileBytes(const QString& path);

// As readFileBytes, reading no more than `maxBytes` (plus one, to notice):
// a longer file throws FileTooLargeError, so a runaway file never fills the
// memory of its reader.
[[nodiscard]] std::optional<QByteArray> readFileBytes(const QString& path, qint64 maxBytes);

// Makes the folder at `path` (and its missing parents) and leaves the folder
// itself open to its user only (0700). Throws StorageError.
void ensureUserOnlyDirectory(const QString& path);

}  // namespace platform::storage
