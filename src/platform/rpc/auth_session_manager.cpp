/*
 * Keeps one session grant in memory and in the secure store: a change waits for the store, then
 * sets the grant and tells the listeners, and a store failure is thrown only after that. The
 * start-up check strings restore, a forced refresh and a server status call together under one
 * time limit. attach() has to come before the calls that reach the server's module; it also makes
 * the client ask here for headers and refreshes, which go on to the provider chosen by the grant.
 */
#include "platform/rpc/auth_session_manager.h"

#include "platform/async/with_timeout.h"
#include "platform/json/json_text.h"
#include "platform/native/platform_exception.h"
#include "platform/rpc/auth_endpoint_kinds.h"
#include "platform/rpc/rpc_client.h"
#include "platform/rpc/rpc_exception.h"
#include "platform/storage/secure_store.h"
#include "platform/storage/storage_error.h"
#include "protocol/error_record_failure.h"

#include <QtDebug>

#include <exception>

namespace platform::rpc {

using protocol::auth_core::AuthGrant;

namespace {

// Secure-store failures leave here as platform exceptions named after the
// keychain, so that the user is told the local secure storage failed rather
// than shown a library's text.
std::exception_ptr keychainFailure(const platform::storage::SecureStoreError& error) {
    // Built but not thrown here, so that a caller can finish its clean-up and notify before it
    // rethrows.
    return std::make_exception_ptr(
        platform::native::PlatformException(QString::fromLatin1(AuthSessionManager::kKeychainErrorCode), error.message()));
}

}  // namespace

AuthSessionManager::AuthSessionManager(std::map<QString, AuthKeyProvider*> strategies,
                                       platform::storage::SecureStore& store, QString storageKey)
    : strategies_(std::move(strategies)), store_(store), storageKey_(std::move(storageKey)) {}

AuthSessionManager::~AuthSessionManager() = default;

std::optional<protocol::Uuid> AuthSessionManager::authUserId() const {
    if (!grant_) return std::nullopt;
    return grant_->authUserId;
}

// Tells nobody: the callers notify once the new grant is in place, so a listener that asks for the
// current grant sees the new one.
void AuthSessionManager::setCurrent(Grant grant) { grant_ = std::move(grant); }

void AuthSessionManager::notifyListeners() {
    // A listener may add or remove listeners; this round goes to those
    // registered when it began.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener();
}

int AuthSessionManager::addListener(Listener listener) {
    // Ids count up and are not handed out again, so removing an id twice cannot hit a later
    // listener.
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void AuthSessionManager::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

QCoro::Task<> AuthSessionManager::updateSignedInUser(Grant grant) {
    // Carried out of the catch blocks because a handler may not contain co_await, and the clean-up
    // has to await the store.
    std::exception_ptr failure;
    if (grant) {
        try {
            co_await store_.write(storageKey_, grant->toString());
        } catch (const platform::storage::SecureStoreError& error) {
            failure = keychainFailure(error);
        }
        if (!failure) {
            // Reached only after the write succeeded, so memory does not take on a grant that the
            // store refused.
            setCurrent(std::move(grant));
            notifyListeners();
            co_return;
        }
        // Fail closed: no older record may come back on the next restore,
        // and the session in memory goes with it.
        try {
            co_await store_.remove(storageKey_);
        } catch (const platform::storage::SecureStoreError&) {
        }
        // Read before the grant is cleared, since it looks at that grant. A failed first sign-in
        // goes from none to none and notifies nobody.
        const bool wasSignedIn = isSignedIn();
        setCurrent(nullptr);
        if (wasSignedIn) notifyListeners();
        std::rethrow_exception(failure);
    }
    try {
        co_await store_.remove(storageKey_);
    } catch (const platform::storage::SecureStoreError& error) {
        failure = keychainFailure(error);
    }
    // Also runs when the removal failed: the client is signed out in memory either way, and the
    // failure follows once the listeners know.
    setCurrent(nullptr);
    notifyListeners();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> AuthSessionManager::restore() {
    std::optional<QString> stored;
    std::exception_ptr failure;
    try {
        stored = co_await store_.read(storageKey_);
    } catch (const platform::storage::SecureStoreError& error) {
        failure = keychainFailure(error);
    }
    // Stays null for a failed read, an absent record and an unreadable one, so all three end
    // signed out; only the failed read also throws.
    Grant restored;
    bool unreadable = false;
    if (stored) {
        try {
            restored = AuthGrant::fromJson(platform::json::parse(stored->toUtf8()));
        } catch (const platform::Failure&) {
            unreadable = true;
        }
    }
    if (unreadable) {
        qDebug().noquote() << QStringLiteral("[AuthSessionManager] the stored session did not read as a grant and was removed");
        try {
            co_await store_.remove(storageKey_);
        } catch (const platform::storage::SecureStoreError&) {
        }
    }
    setCurrent(std::move(restored));
    notifyListeners();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> AuthSessionManager::signOutDevice() {
    std::exception_ptr failure;
    try {
        co_await caller().signOutDevice();
    } catch (...) {
        failure = std::current_exception();
    }
    // If the store fails here too, its exception leaves at once and the server's held failure is
    // not reported.
    co_await updateSignedInUser(nullptr);
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<bool> AuthSessionManager::initialize() {
    co_return co_await platform::async::withTimeout(
        [this](platform::async::CancelToken cancel) { return check(std::move(cancel)); }, kInitializeTimeout);
}

QCoro::Task<bool> AuthSessionManager::check(platform::async::CancelToken cancel) {
    const QString what = QStringLiteral("the start-up session check");
    co_await restore();
    // True here means nothing to object to, not signed in. A store failure in restore() is outside
    // the try below and reaches the caller.
    if (!grant_) co_return true;
    cancel.throwIfCancelled(what);
    try {
        // The refresh is let run past the limit: its answer is the session's
        // new grant, and the server may already have retired the old one.
        const KeyRefreshOutcome outcome = co_await refreshKey(true);
        cancel.throwIfCancelled(what);
        bool signedIn = false;
        // Only a refused refresh skips the question and falls through to the sign-out. After
        // failedOther or skipped the server still decides: a yes gives true with the old grant
        // kept.
        if (outcome != KeyRefreshOutcome::failedUnauthorized) signedIn = co_await caller().isSignedIn(cancel);
        if (signedIn) co_return true;
    } catch (const RpcException&) {
        // The grant is left in place, so false from this path does not mean signed out.
        co_return false;
    } catch (const protocol::ErrorRecordFailure&) {
        co_return false;
    }
    // Refused, or no longer signed in on the server: this device signs out,
    // whatever the server says to that.
    try {
        // Goes to the caller directly because the manager's own signOutDevice() would rethrow the
        // server's failure after signing out.
        co_await caller().signOutDevice();
    } catch (const RpcException&) {
    } catch (const protocol::ErrorRecordFailure&) {
    }
    co_await updateSignedInUser(nullptr);
    co_return false;
}

void AuthSessionManager::attach(RpcClient& client) {
    for (const auto& [key, module] : client.moduleLookup()) {
        // Found by type, whatever its key in the lookup. Without a match the client's key provider
        // is left as it was.
        if (auto* caller = dynamic_cast<AuthModuleCaller*>(module)) {
            caller_ = caller;
            client.setAuthKeyProvider(this);
            return;
        }
    }
    throw platform::StateError(QStringLiteral("No authentication module found."));
}

AuthModuleCaller& AuthSessionManager::caller() const {
    if (!caller_) throw platform::StateError(QStringLiteral("The auth session manager is not attached to a client."));
    return *caller_;
}

// Null without a grant and for a strategy nobody registered. In the second case the client still
// counts as signed in, yet its calls get no header and a refresh is skipped.
AuthKeyProvider* AuthSessionManager::strategyOf(const Grant& grant) const {
    if (!grant) return nullptr;
    const auto found = strategies_.find(grant->authStrategy);
    return found == strategies_.end() ? nullptr : found->second;
}

QCoro::Task<std::optional<QString>> AuthSessionManager::authorizationHeader() {
    AuthKeyProvider* const provider = strategyOf(grant_);
    if (!provider) co_return std::nullopt;
    co_return co_await provider->authorizationHeader();
}

QCoro::Task<KeyRefreshOutcome> AuthSessionManager::refreshKey(bool force) {
    // Chosen once before the wait; a grant replaced during the refresh, as a renewal does, leaves
    // this call with the same provider.
    AuthKeyProvider* const provider = strategyOf(grant_);
    if (!provider) co_return KeyRefreshOutcome::skipped;
    co_return co_await provider->refreshKey(force);
}

}  // namespace platform::rpc
