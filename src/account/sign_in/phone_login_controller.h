#pragma once

#include "platform/state/notifier.h"
#include "protocol/uuid.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

struct PhoneLoginState {
    bool agreementAccepted = false;
    bool busy = false;
    // The answer of the last successful code request.
    std::optional<protocol::Uuid> loginRequestId;

    friend bool operator==(const PhoneLoginState&, const PhoneLoginState&) = default;
};

// The SMS step: asks for a code, verifies it, then signs in or hands the
// verified phone over to the first password setup. At most one request runs
// at a time; after every wait nothing shows once the page is gone.
class PhoneLoginController final : public platform::state::Notifier<PhoneLoginState> {
public:
    PhoneLoginState build() override;

    void setAgreementAccepted(bool accepted);
    QCoro::Task<> startLogin(std::shared_ptr<app::dialogs::PageContext> page, QString phoneText);
    QCoro::Task<> verifyCode(std::shared_ptr<app::dialogs::PageContext> page, QString codeText, QString phoneText);

    [[nodiscard]] PhoneLoginState current() const { return state(); }

private:
    QCoro::Task<> loadAgreement();
    void setBusy(bool busy);
};

// Freed when no screen watches it, so leaving the step forgets the request.
extern const platform::state::NotifierProvider<PhoneLoginController> phoneLoginControllerProvider;

// The toast both sign-in forms show when the box is not ticked.
inline constexpr char kConsentRequiredTitle[] = "请先同意权限协议";
inline constexpr char kConsentRequiredDescription[] = "需要同意权限与用户协议后才能登录";

}  // namespace account::sign_in
