#pragma once

#include "platform/core/failure.h"

namespace platform::storage {

// A file or directory of the program's own could not be read, written or
// created. The message names the path and the system's reason.
class StorageError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("StorageError"); }
};

// The secure store could not do what was asked: no keyring answered, access
// was refused, or the keyring reported another error. Never carries a secret.
class SecureStoreError : public StorageError {
public:
    using StorageError::StorageError;
    [[nodiscard]] QString kind() const override { return QStringLiteral("SecureStoreError"); }
};

}  // namespace platform::storage
