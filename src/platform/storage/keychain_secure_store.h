#pragma once

#include "platform/storage/secure_store.h"

namespace platform::storage {

// The secure store over the system keyring (QtKeychain: the Secret Service
// on Linux, the Keychain on macOS). Entries live under `service`, one per
// key. Fails closed: when no keyring answers, each operation throws
// SecureStoreError; QtKeychain's plain-file fallback is never used.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString service);

    [[nodiscard]] const QString& service() const { return service_; }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString service_;
};

}  // namespace platform::storage
