#pragma once

#include "platform/async/cancellation.h"
#include "platform/rpc/auth_key_provider.h"
#include "protocol/modules/auth_core/auth_records.h"
#include "protocol/uuid.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::storage {
class SecureStore;
}

namespace platform::rpc {

class AuthModuleCaller;
class RpcClient;

// The signed-in session of the client: the current AuthGrant (or none) and
// its copy in the secure store. The client counts as signed in exactly while
// a grant is held. Every change (sign-in, refresh, sign-out, restore) is told
// to the listeners, in the order they registered.
//
// Secrets never go anywhere but the secure store and memory: a store that
// fails makes the operation fail with a PlatformException whose code names
// the keychain, and leaves the client signed out; there is no other place
// the grant could be written to.
//
// Once attached to a client, the manager is its auth key provider: the
// header and the refresh come from the key provider registered for the
// grant's `authStrategy`.
class AuthSessionManager : public AuthKeyProvider {
public:
    using Grant = std::shared_ptr<const protocol::auth_core::AuthGrant>;
    using Listener = std::function<void()>;

    // The code of every secure-store failure, so that the error mapping
    // recognises it as the keychain's.
    static constexpr char kKeychainErrorCode[] = "keychain_error";
    static constexpr std::chrono::milliseconds kInitializeTimeout{2'000};

    // `store` and the providers stay the caller's and must outlive this.
    AuthSessionManager(std::map<QString, AuthKeyProvider*> strategies, platform::storage::SecureStore& store,
                       QString storageKey);
    ~AuthSessionManager() override;

    [[nodiscard]] const Grant& currentGrant() const { return grant_; }
    [[nodiscard]] bool isSignedIn() const { return static_cast<bool>(grant_); }
    [[nodiscard]] std::optional<protocol::Uuid> authUserId() const;

    // Takes a grant as the session: stores it, makes it current, notifies.
    // None signs out locally: removes the stored record, makes none
    // current, notifies. A store that fails leaves the client signed out
    // and throws the PlatformException.
    [[nodiscard]] QCoro::Task<> updateSignedInUser(Grant grant);
    // Forgets the grant in memory, reads the stored one again (none when
    // there is none or it does not read as a grant), makes it current and
    // notifies. A store that fails leaves none current and throws.
    [[nodiscard]] QCoro::Task<> restore();
    // Ends the session on the server (the auth core module's status
    // endpoint), then signs out locally, also when the server call fails;
    // that failure is thrown after.
    [[nodiscard]] QCoro::Task<> signOutDevice();

    // The start-up check, within 2 s (else platform::TimeoutError): restore;
    // without a grant it passes (true); otherwise a forced refresh and,
    // unless the refresh was refused, `isSignedIn`; a refusal or a "no"
    // signs this device out and gives false; an RPC error on the way gives
    // false and keeps the session. When the 2 s pass, the check stops where
    // it is: its status call is aborted, nothing more is asked or changed,
    // and how it ends is dropped without a report.
    [[nodiscard]] QCoro::Task<bool> initialize();

    // Takes the first auth core module caller of the client's module lookup
    // (a StateError "No authentication module found." without one) and
    // becomes the client's auth key provider.
    void attach(RpcClient& client);
    // The auth core module caller; a StateError before attach.
    [[nodiscard]] AuthModuleCaller& caller() const;

    // Listeners are told synchronously, in registration order.
    int addListener(Listener listener);
    void removeListener(int id);

    // The key provider of the current grant's strategy.
    QCoro::Task<std::optional<QString>> authorizationHeader() override;
    QCoro::Task<KeyRefreshOutcome> refreshKey(bool force = false) override;

private:
    void setCurrent(Grant grant);
    void notifyListeners();
    [[nodiscard]] AuthKeyProvider* strategyOf(const Grant& grant) const;
    QCoro::Task<bool> check(platform::async::CancelToken cancel);

    std::map<QString, AuthKeyProvider*> strategies_;
    platform::storage::SecureStore& store_;
    QString storageKey_;
    Grant grant_;
    AuthModuleCaller* caller_ = nullptr;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace platform::rpc
