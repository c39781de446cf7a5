#pragma once

#include "platform/state/async_notifier.h"
#include "protocol/models/people.h"
#include "protocol/uuid.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform::async {
class Completion;
}
namespace app::server {
class ServerClient;
}

namespace account {

// The signed-in user's record; null when nobody is signed in or the server
// has no record for the auth user yet.
using UserValue = protocol::models::Ptr<protocol::models::User>;

// What registration (or adding the author role) sends with `user.addUser`.
struct AddUserArguments {
    bool isAuthor = false;
    std::optional<QString> inviteCode;
    bool isGuardianConsented = false;
    std::optional<QString> agreementVersion;
    std::optional<QDateTime> selfReportedBirthDate;
};

// Follows the auth session manager: loads the record when a session begins,
// reloads it on every change of the session (keeping the previous record
// while loading) and drops it at sign-out.
//
// Overlapping reloads are numbered and only the newest one publishes, and an
// answer is dropped when the session's auth user changed while it ran: after
// an account switch a slow answer for the previous user must never replace
// the new user's record.
class UserState final : public platform::state::AsyncNotifier<UserValue> {
public:
    UserState();
    ~UserState() override;

    QCoro::Task<UserValue> build() override;

    // Registers the user record (or adds the author role) and publishes the
    // answer; the session is then re-read, which reloads the record like
    // any change. A failure puts the previous state back and reaches the
    // caller.
    QCoro::Task<> addUser(AddUserArguments arguments);

private:
    void onAuthChanged();
    QCoro::Task<> reloadAfterChange();
    // Waits until the newest request has published, then gives what it
    // published (or throws its error).
    QCoro::Task<UserValue> valueOfNewestRequest();
    void settle(std::uint64_t number);

    app::server::ServerClient* client_ = nullptr;
    bool wasSignedIn_ = false;
    std::uint64_t requests_ = 0;
    std::uint64_t settledUpTo_ = 0;
    std::shared_ptr<platform::async::Completion> newestSettled_;
};

// Lives for the whole run.
extern const platform::state::AsyncNotifierProvider<UserState> userStateProvider;

// `user.findSelf`: the record of the signed-in auth user, or null.
[[nodiscard]] QCoro::Task<UserValue> findSelf(app::server::ServerClient& client);

}  // namespace account
