#pragma once

#include "platform/state/notifier.h"
#include "platform/state/provider.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/uuid.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <functional>
#include <optional>

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

using BindResult = std::shared_ptr<const protocol::models::SmsVerifyBindResultV2>;
using protocol::models::SmsBindFinishDecision;

struct PhoneBindState {
    bool busy = false;
    std::optional<protocol::Uuid> bindRequestId;
    // The last verification that reported a conflict, not yet resolved.
    BindResult pendingConflict;
    std::optional<QString> conflictPhone;

    friend bool operator==(const PhoneBindState&, const PhoneBindState&) = default;
};

// Asks the user what to do with a number that belongs to another account;
// none when cancelled. `answered` runs the moment the user answers, while
// the dialog is still fading out, so the caller's state already holds the
// answer when the page takes input again; the task ends later, with the
// same answer.
class BindConflictPrompt {
public:
    using Answer = std::optional<SmsBindFinishDecision>;
    virtual ~BindConflictPrompt() = default;
    [[nodiscard]] virtual QCoro::Task<Answer> ask(app::dialogs::PageContext& page, BindResult result,
                                                  std::function<void(Answer)> answered) = 0;
};

// The conflict dialog over the page's view; tests override the provider.
extern const platform::state::Provider<std::shared_ptr<BindConflictPrompt>> bindConflictPromptProvider;

// The dialog's text: the two fixed lines and, when "绑定并登录" is off with
// a reason, the reason and the way out.
[[nodiscard]] QString bindConflictBody(const protocol::models::SmsVerifyBindResultV2& result);

// Binds a phone to the signed-in account, or switches to the account the
// number belongs to. Freed when its page goes.
class PhoneBindController final : public platform::state::Notifier<PhoneBindState> {
public:
    PhoneBindState build() override { return {}; }

    QCoro::Task<> startBind(std::shared_ptr<app::dialogs::PageContext> page, QString phoneText);
    QCoro::Task<> verifyCode(std::shared_ptr<app::dialogs::PageContext> page, QString codeText, QString phoneText);
    QCoro::Task<> finishBind(std::shared_ptr<app::dialogs::PageContext> page, SmsBindFinishDecision decision, QString phoneText,
                             BindResult result);
    QCoro::Task<> resolveConflict(std::shared_ptr<app::dialogs::PageContext> page, QString phone, BindResult result);

    [[nodiscard]] PhoneBindState current() const { return state(); }

private:
    void update(const std::function<void(PhoneBindState&)>& change);
    void clearConflict();
};

extern const platform::state::NotifierProvider<PhoneBindController> phoneBindControllerProvider;

}  // namespace account::sign_in
