/*
 * Each operation asks the set of failing operations first and throws before it touches the map, so
 * a refused write or remove leaves the stored values as they were.
 */
#include "platform/storage/memory_secure_store.h"

#include "platform/storage/storage_error.h"

namespace platform::storage {

void MemorySecureStore::throwIfFailing(Operation operation, const QString& key) const {
    if (failing_.contains(operation))
        throw SecureStoreError(QStringLiteral("The secure store is not available (entry \"%1\")").arg(key));
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    throwIfFailing(Operation::Read, key);
    const auto it = values_.constFind(key);
    co_return it == values_.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value) {
    throwIfFailing(Operation::Write, key);
    values_.insert(key, value);
    // Without a co_return this would not be a coroutine; as one, it hands a thrown
    // SecureStoreError to whoever awaits the task.
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key) {
    throwIfFailing(Operation::Remove, key);
    values_.remove(key);
    co_return;
}

void MemorySecureStore::setFailing(Operation operation, bool failing) {
    if (failing)
        failing_.insert(operation);
    else
        failing_.erase(operation);
}

// Passing false also clears failures that were switched on one at a time through setFailing.
void MemorySecureStore::setUnavailable(bool unavailable) {
    for (const Operation operation : {Operation::Read, Operation::Write, Operation::Remove})
        setFailing(operation, unavailable);
}

}  // namespace platform::storage
