#pragma once

#include "platform/storage/secure_store.h"

#include <QHash>

#include <set>

namespace platform::storage {

// A secure store in memory, for tests. It answers at once, and can be told
// to fail some or all operations as a keyring that does not answer would.
class MemorySecureStore : public SecureStore {
public:
    enum class Operation { Read, Write, Remove };

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Makes `operation` fail with SecureStoreError until set back.
    void setFailing(Operation operation, bool failing = true);
    // Makes every operation fail (or none).
    void setUnavailable(bool unavailable);

    // What the store holds, looked at without awaiting.
    [[nodiscard]] const QHash<QString, QString>& values() const { return values_; }

private:
    void throwIfFailing(Operation operation, const QString& key) const;

    QHash<QString, QString> values_;
    std::set<Operation> failing_;
};

}  // namespace platform::storage
