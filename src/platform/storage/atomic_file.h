#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::storage {

// Replaces the file at `path` with `bytes` so that every reader, even after
// a crash or a kill at any moment, finds either the old content or the new
// one, whole. The new content is written beside the old, synced to disk and
// renamed over it. The folder must exist. Throws StorageError; the old file
// is then untouched.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// The whole content of the file at `path`; none when no file is there.
// Throws StorageError when a file is there but cannot be read, so that a
// caller never takes an unreadable file for a missing one.
[[nodiscard]] std::optional<QByteArray> readFileBytes(const QString& path);

}  // namespace platform::storage
