/*
 * Keeps a newest-first list of phone accounts in the preference store, with a remember flag and an
 * auth user id for each, and their passwords in the secure store. Only the account text inside the
 * keys ties these entries together, so methods that take a phone normalize it first, and an
 * account's other entries go only when removed key by key. The most-recent methods take the head
 * of the list and delegate to the per-account ones. Reading and saving absorb a secure store
 * error, while forgetting a password passes it on.
 */
#include "account/saved_phone_accounts.h"

#include "account/preference_reads.h"
#include "app/preferences/app_preferences.h"
#include "platform/storage/secure_store.h"
#include "platform/storage/storage_error.h"

#include <QDebug>

namespace account {

namespace {

// Account "138" with ":remember" gives "phone_acct:138:remember". Stored entries are found again
// by this exact text, so a changed prefix or suffix would orphan them.
QString accountKey(const QString& account, const char* suffix) {
    return QStringLiteral("phone_acct:") + account + QString::fromLatin1(suffix);
}

// A missing list and a stored value of another kind both read as empty, so the next save or touch
// starts a new list.
QStringList storedList(const app::preferences::AppPreferences& preferences) {
    return stringListOrNone(preferences, QString::fromLatin1(kSavedAccountsKey)).value_or(QStringList());
}

}  // namespace

SavedPhoneAccounts::SavedPhoneAccounts(platform::storage::SecureStore& secureStore) : secureStore_(secureStore) {}

QString SavedPhoneAccounts::normalizeAccount(const QString& phone) { return phone.trimmed().toLower(); }
QString SavedPhoneAccounts::rememberKey(const QString& account) { return accountKey(account, ":remember"); }
QString SavedPhoneAccounts::passwordKey(const QString& account) { return accountKey(account, ":password"); }
QString SavedPhoneAccounts::authUserIdKey(const QString& account) { return accountKey(account, ":auth_user_id"); }

QCoro::Task<QStringList> SavedPhoneAccounts::listAccounts() {
    auto* preferences = co_await app::preferences::appPreferences();
    co_return storedList(*preferences);
}

QCoro::Task<std::optional<SavedPhoneCredentials>> SavedPhoneAccounts::readCredentials(QString phone) {
    const QString account = normalizeAccount(phone);
    auto* preferences = co_await app::preferences::appPreferences();
    // The list decides whether an account is known: a flag or password left behind for an unlisted
    // account is not given out.
    if (!storedList(*preferences).contains(account)) co_return std::nullopt;
    SavedPhoneCredentials credentials;
    credentials.remember = boolOrNone(*preferences, rememberKey(account)).value_or(false);
    try {
        // Read whatever the flag says, so a caller has to look at remember as well as at the
        // password.
        credentials.password = co_await secureStore_.read(passwordKey(account));
    } catch (const platform::storage::SecureStoreError&) {
        // An unreadable password counts as none: the user types it again.
    }
    co_return credentials;
}

// The parameters are taken by value because the coroutine frame must own them across each
// co_await; a reference to a caller's temporary could dangle by then.
QCoro::Task<> SavedPhoneAccounts::save(QString phone, QString password, bool remember) {
    const QString account = normalizeAccount(phone);
    auto* preferences = co_await app::preferences::appPreferences();
    QStringList list = storedList(*preferences);
    // Removing before prepending moves a known account to the front instead of listing it twice,
    // so the list grows by one at most.
    list.removeAll(account);
    list.prepend(account);
    if (list.size() > kMaxSavedAccounts) {
        // Entries from index 10 on are evicted. A list of 11 loses one; a list that touch had let
        // grow to 12 becomes 13 with a new account and loses three.
        for (const auto& evicted : list.mid(kMaxSavedAccounts)) {
            try {
                co_await secureStore_.remove(passwordKey(evicted));
            } catch (const platform::storage::SecureStoreError& error) {
                qDebug().noquote() << QStringLiteral("[SavedPhoneAccounts] remembered password not removed: ") +
                                          error.message();
            }
            co_await preferences->remove(rememberKey(evicted));
            co_await preferences->remove(authUserIdKey(evicted));
        }
        list = list.mid(0, kMaxSavedAccounts);
    }
    // Written after the evicted entries are gone: if the loop stops early with an exception, the
    // account is still listed and can be evicted again, rather than leaving entries that no list
    // names.
    co_await preferences->setStringList(QString::fromLatin1(kSavedAccountsKey), list);
    co_await preferences->setBool(rememberKey(account), remember);
    if (remember) {
        // The failure leaves the handler as a flag because C++ does not allow co_await inside a
        // catch block, and resetting the preference needs one.
        bool stored = true;
        try {
            co_await secureStore_.write(passwordKey(account), std::move(password));
        } catch (const platform::storage::SecureStoreError& error) {
            qDebug().noquote() << QStringLiteral("[SavedPhoneAccounts] remembered password not stored: ") +
                                      error.message();
            stored = false;
        }
        // Without a keyring the password is kept nowhere, and the flag must
        // not promise one.
        if (!stored) co_await preferences->setBool(rememberKey(account), false);
    } else {
        // An earlier save may have stored a password for this account, so turning remember off has
        // to remove it.
        try {
            co_await secureStore_.remove(passwordKey(account));
        } catch (const platform::storage::SecureStoreError& error) {
            qDebug().noquote() << QStringLiteral("[SavedPhoneAccounts] remembered password not removed: ") +
                                      error.message();
        }
    }
    // Runs on both branches, so a saved account stays unbound until writeAuthUserId is called for
    // it again.
    co_await preferences->remove(authUserIdKey(account));
}

// Changes only the order: flag, password and binding stay as they are. Accounts beyond the limit
// remain until the next save evicts them.
QCoro::Task<> SavedPhoneAccounts::touch(QString phone) {
    const QString account = normalizeAccount(phone);
    auto* preferences = co_await app::preferences::appPreferences();
    QStringList list = storedList(*preferences);
    list.removeAll(account);
    list.prepend(account);
    co_await preferences->setStringList(QString::fromLatin1(kSavedAccountsKey), list);
}

QCoro::Task<> SavedPhoneAccounts::forgetPassword(QString phone) {
    const QString account = normalizeAccount(phone);
    // Holds the store's error until the preference writes below are done, since they cannot be
    // awaited inside the handler.
    std::exception_ptr refused;
    try {
        co_await secureStore_.remove(passwordKey(account));
    } catch (const platform::storage::SecureStoreError&) {
        refused = std::current_exception();
    }
    // The flag and the binding go even when the keyring refused, so the
    // password is no longer offered; the refusal still reaches the caller.
    auto* preferences = co_await app::preferences::appPreferences();
    co_await preferences->remove(authUserIdKey(account));
    co_await preferences->setBool(rememberKey(account), false);
    // Rethrown last; thrown earlier, it would leave the remember flag and the binding in place.
    if (refused) std::rethrow_exception(refused);
}

QCoro::Task<std::optional<QString>> SavedPhoneAccounts::mostRecentAccount() {
    const QStringList list = co_await listAccounts();
    if (list.isEmpty()) co_return std::nullopt;
    co_return list.front();
}

QCoro::Task<> SavedPhoneAccounts::writeAuthUserId(QString phone, QString authUserId) {
    const QString account = normalizeAccount(phone);
    const QString id = authUserId.trimmed();
    auto* preferences = co_await app::preferences::appPreferences();
    // A blank id removes the key, so a stored binding is never an empty string.
    if (id.isEmpty()) {
        co_await preferences->remove(authUserIdKey(account));
    } else {
        co_await preferences->setString(authUserIdKey(account), id);
    }
}

QCoro::Task<bool> SavedPhoneAccounts::bindMostRecentToAuthUser(QString authUserId) {
    const auto account = co_await mostRecentAccount();
    if (!account) co_return false;
    const auto credentials = co_await readCredentials(*account);
    // The flag alone is not enough: readCredentials can give remember true with no password when
    // the secure store cannot be read. Without a usable password nothing is bound and the answer
    // is false.
    if (!credentials || !credentials->remember || !credentials->password || credentials->password->isEmpty())
        co_return false;
    co_await writeAuthUserId(*account, std::move(authUserId));
    co_return true;
}

// Does nothing when the list is empty. A secure store error rethrown by forgetPassword passes
// through to the caller.
QCoro::Task<> SavedPhoneAccounts::forgetMostRecentPassword() {
    const auto account = co_await mostRecentAccount();
    if (account) co_await forgetPassword(*account);
}

}  // namespace account
