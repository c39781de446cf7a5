#pragma once

#include "account/sign_in/editable_text.h"
#include "platform/state/async_notifier.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

struct PhonePasswordLoginState {
    QStringList savedAccounts;  // newest first, as loaded
    std::optional<QString> selectedAccount;
    bool rememberPassword = false;
    bool agreementAccepted = false;
    bool busy = false;
    // A remembered password still to be put into the field once; a secret.
    std::optional<QString> savedPassword;

    friend bool operator==(const PhonePasswordLoginState&, const PhonePasswordLoginState&) = default;
};

// The password step over the saved phone accounts of this machine.
class PhonePasswordLoginController final : public platform::state::AsyncNotifier<PhonePasswordLoginState> {
public:
    QCoro::Task<PhonePasswordLoginState> build() override;

    void setRememberPassword(bool remember);
    void setAgreementAccepted(bool accepted);
    // A real change of the phone (not the program's own write of the same
    // account) clears the password and takes over the account's remember
    // flag; it never fills a password in.
    QCoro::Task<> onPhoneChanged(QString phoneText, EditableText passwordField);
    QCoro::Task<> selectSavedAccount(QString account, EditableText passwordField, EditableText phoneField);
    void clearSavedPassword();
    QCoro::Task<> submit(std::shared_ptr<app::dialogs::PageContext> page, QString passwordText, QString phoneText);

    [[nodiscard]] std::optional<PhonePasswordLoginState> current() const;

private:
    void update(const std::function<void(PhonePasswordLoginState&)>& change);
    void checkRules(const QString& password);

    std::optional<QString> lastSeenAccount_;
};

extern const platform::state::AsyncNotifierProvider<PhonePasswordLoginController>
    phonePasswordLoginControllerProvider;

}  // namespace account::sign_in
