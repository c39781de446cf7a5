#pragma once

#include "platform/state/notifier.h"
#include "protocol/uuid.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

// Phone stage: no request id and no token; code stage: a request id;
// new-password stage: a token.
struct PhonePasswordResetState {
    bool busy = false;
    std::optional<QString> phone;
    std::optional<protocol::Uuid> resetRequestId;
    std::optional<QString> verificationCode;
    std::optional<QString> resetToken;  // a secret

    friend bool operator==(const PhonePasswordResetState&, const PhonePasswordResetState&) = default;
};

// The password reset: prove the phone by SMS, then choose a new password.
// Lives for the whole run, so a half-finished reset is found again.
class PhonePasswordResetController final : public platform::state::Notifier<PhonePasswordResetState> {
public:
    PhonePasswordResetState build() override { return {}; }

    void reset();
    QCoro::Task<> startPasswordReset(std::shared_ptr<app::dialogs::PageContext> page, QString phoneText);
    QCoro::Task<> verifyCode(std::shared_ptr<app::dialogs::PageContext> page, QString codeText, QString phoneText);
    QCoro::Task<> finishPasswordReset(std::shared_ptr<app::dialogs::PageContext> page, QString newPassword);
    // Shows the same-password notice (the server's banner when it has one
    // with something to say, else a toast); true when `error` was that case.
    QCoro::Task<bool> handleSamePassword(std::shared_ptr<app::dialogs::PageContext> page, std::exception_ptr error);

    [[nodiscard]] PhonePasswordResetState current() const { return state(); }

private:
    void setBusy(bool busy);
};

extern const platform::state::NotifierProvider<PhonePasswordResetController> phonePasswordResetControllerProvider;

}  // namespace account::sign_in
