#pragma once

#include "platform/core/failure.h"

#include <QString>

namespace platform::storage {

// A stored or received name would lead outside the folder it belongs to.
class UnsafePathError : public platform::ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

// Whether `name` can be used as one file name inside a folder: not empty,
// not "." or "..", and free of separators ("/" and "\") and NUL.
[[nodiscard]] bool isPlainFileName(const QString& name);

// `folder` joined with one plain file name. Throws UnsafePathError for any
// name that isPlainFileName refuses.
[[nodiscard]] QString fileInFolder(const QString& folder, const QString& fileName);

// `folder` joined with a relative path of "/"-separated plain names
// ("covers/2024/a.png"). Throws UnsafePathError for an absolute path, an
// empty, "." or ".." segment, a backslash or NUL.
[[nodiscard]] QString pathInFolder(const QString& folder, const QString& relativePath);

}  // namespace platform::storage
