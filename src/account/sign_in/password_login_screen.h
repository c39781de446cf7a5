#pragma once

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class Button;
}
namespace account {
class AgreementConsentRow;
class LastLoginBadge;
}
namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

class LabeledTextField;
class PasswordInputField;
class RememberPasswordCheckbox;

// The password step over the saved accounts: with two or more, the phone
// field offers them in a list under it. Filled in once, after the first
// frame, from the last account.
class PasswordLoginScreen : public QWidget {
    Q_OBJECT

public:
    explicit PasswordLoginScreen(platform::state::Container& container, QWidget* parent = nullptr);
    ~PasswordLoginScreen() override;

    [[nodiscard]] LabeledTextField* phoneField() const { return phone_; }
    [[nodiscard]] PasswordInputField* passwordField() const { return password_; }
    [[nodiscard]] RememberPasswordCheckbox* rememberBox() const { return remember_; }
    [[nodiscard]] platform::ui::Button* loginButton() const { return login_; }
    [[nodiscard]] platform::ui::Button* accountsButton() const { return accountsButton_; }
    [[nodiscard]] QWidget* accountList() const { return accountList_; }
    [[nodiscard]] AgreementConsentRow* consentRow() const { return consent_; }
    // 0 the form, 1 the progress view, 2 the load failure.
    [[nodiscard]] int shownPart() const;

    void toggleAccountList();
    void chooseAccount(const QString& account);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateFromState();
    void prefillOnce();

    platform::state::Container& container_;
    std::shared_ptr<app::dialogs::PageContext> page_;
    platform::state::ProviderWatcher* watcher_;
    QStackedLayout* stack_;
    QWidget* errorView_;
    LabeledTextField* phone_;
    PasswordInputField* password_;
    RememberPasswordCheckbox* remember_;
    platform::ui::Button* login_;
    platform::ui::Button* accountsButton_;
    QWidget* accountList_;
    AgreementConsentRow* consent_;
    LastLoginBadge* loginBadge_;
    LastLoginBadge* smsBadge_;
    bool prefillScheduled_ = false;
    QStringList shownAccounts_;
};

}  // namespace account::sign_in
