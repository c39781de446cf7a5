#pragma once

#include "app/server/saved_accounts_binding.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform::storage {
class SecureStore;
}

namespace account {

inline constexpr char kSavedAccountsKey[] = "phone_saved_accounts";
inline constexpr int kMaxSavedAccounts = 10;

struct SavedPhoneCredentials {
    // None also when the stored password cannot be read.
    std::optional<QString> password;
    bool remember = false;

    friend bool operator==(const SavedPhoneCredentials&, const SavedPhoneCredentials&) = default;
};

// The phone accounts used for password sign-in on this machine, newest
// first, each with its remember flag and, when remembered, its password. The
// list and the flags live in the shared preference store; the password only
// ever goes to the secure store. Every operation that takes a phone works on
// its account key (normalizeAccount).
class SavedPhoneAccounts final : public app::server::SavedAccountsBinding {
public:
    // The store stays the caller's and must outlive this.
    explicit SavedPhoneAccounts(platform::storage::SecureStore& secureStore);

    // The typed phone trimmed and lower-cased.
    [[nodiscard]] static QString normalizeAccount(const QString& phone);
    [[nodiscard]] static QString rememberKey(const QString& account);
    [[nodiscard]] static QString passwordKey(const QString& account);
    [[nodiscard]] static QString authUserIdKey(const QString& account);

    [[nodiscard]] QCoro::Task<QStringList> listAccounts();
    // None when the account is not in the list.
    [[nodiscard]] QCoro::Task<std::optional<SavedPhoneCredentials>> readCredentials(QString phone);
    // Puts the account first (at most ten are kept; an evicted one loses all
    // its entries), stores the flag, stores or removes the password, and
    // unbinds the account's auth user. A keyring that refuses the password
    // keeps it nowhere: the flag is stored as false and the save goes on, so
    // the sign-in it belongs to is not stopped.
    QCoro::Task<> save(QString phone, QString password, bool remember);
    // Puts the account first, adding it when absent; the list is not cut.
    QCoro::Task<> touch(QString phone);
    // Removes the password and the bound auth user, stores remember false;
    // the account stays in the list.
    QCoro::Task<> forgetPassword(QString phone);
    [[nodiscard]] QCoro::Task<std::optional<QString>> mostRecentAccount();
    // The trimmed id; an empty one removes the binding.
    QCoro::Task<> writeAuthUserId(QString phone, QString authUserId);

    [[nodiscard]] QCoro::Task<bool> bindMostRecentToAuthUser(QString authUserId) override;
    [[nodiscard]] QCoro::Task<> forgetMostRecentPassword() override;

private:
    platform::storage::SecureStore& secureStore_;
};

}  // namespace account
