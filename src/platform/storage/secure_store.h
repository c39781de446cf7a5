#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform::storage {

// Where secrets (tokens, a remembered password) are kept. A store that
// cannot reach its keyring fails with SecureStoreError and never keeps the
// value anywhere else. The store must outlive the tasks it hands out.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The value stored under `key`; none when there is no such entry.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Stores `value` under `key`, replacing any earlier value.
    [[nodiscard]] virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removes the entry; removing an entry that does not exist succeeds.
    [[nodiscard]] virtual QCoro::Task<> remove(QString key) = 0;
};

}  // namespace platform::storage
