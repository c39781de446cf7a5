#pragma once

#include "platform/async/cancellation.h"
#include "platform/state/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace platform::async {
class Completion;
}
namespace app::server {
class ServerClient;
}

namespace account {

struct AuthGateState {
    // The server's answer for the current auth user; none while there is
    // none (signed out, not asked yet, or asked without an answer).
    std::optional<bool> phoneBound;
    // A check for the current auth user is about to run or running.
    bool checking = false;
    // 0 at every build, +1 with each published change.
    int revision = 0;

    friend bool operator==(const AuthGateState&, const AuthGateState&) = default;
};

inline constexpr std::chrono::milliseconds kPhoneBindCheckLimit{10'000};

// Asks the server whether the signed-in auth user has a bound phone, once
// per auth user, and publishes the answer. At most one check runs at a time:
// unforced requests during a check are absorbed by it, forced ones wait for
// it and check again when the user changed meanwhile. Answers are published
// only for the user they were asked for; a failed or timed-out check keeps
// the answer known before.
class AuthGate final : public platform::state::Notifier<AuthGateState> {
public:
    AuthGateState build() override;

    // Never fails.
    QCoro::Task<> refresh(bool force = false);
    QCoro::Task<> forceRefresh() { return refresh(true); }

private:
    void onAuthChanged();
    void publish(bool checking, std::optional<bool> phoneBound, bool force = false);
    [[nodiscard]] std::optional<QString> sessionUserKey() const;

    app::server::ServerClient* client_ = nullptr;
    std::optional<QString> userKey_;
    std::shared_ptr<platform::async::Completion> inFlight_;
    std::optional<QString> inFlightKey_;
};

// Lives for the whole run.
extern const platform::state::NotifierProvider<AuthGate> authGateProvider;

// `phoneBind.isPhoneBound`: whether the signed-in auth user has a bound phone.
[[nodiscard]] QCoro::Task<bool> isPhoneBound(app::server::ServerClient& client, platform::async::CancelToken cancel = {});

}  // namespace account
