#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class QStackedLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class Button;
class Label;
class PageHeader;
}

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

class LabeledTextField;
class PhoneCodeForm;
class PasswordSetupForm;

// The reset step: phone, then code, then the new password; its header
// stays while busy. The stage comes from the controller, which outlives
// the screen.
class PasswordResetScreen : public QWidget {
    Q_OBJECT

public:
    explicit PasswordResetScreen(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::PageHeader* header() const { return header_; }
    [[nodiscard]] LabeledTextField* phoneField() const { return phone_; }
    [[nodiscard]] LabeledTextField* codeField() const { return code_; }
    [[nodiscard]] platform::ui::Button* sendButton() const { return send_; }
    [[nodiscard]] platform::ui::Button* verifyButton() const { return verify_; }
    [[nodiscard]] platform::ui::Button* resendButton() const { return resend_; }
    [[nodiscard]] PasswordSetupForm* form() const { return form_; }
    [[nodiscard]] bool showsProgress() const;

private:
    void updateFromState();
    void back();

    platform::state::Container& container_;
    std::shared_ptr<app::dialogs::PageContext> page_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::PageHeader* header_;
    QStackedLayout* body_;
    platform::ui::Label* explanation_;
    LabeledTextField* phone_;
    LabeledTextField* code_;
    platform::ui::Button* send_;
    platform::ui::Button* verify_;
    platform::ui::Button* resend_;
    PhoneCodeForm* codeForm_;
    PasswordSetupForm* form_;
    // The phone and code of the state last shown: only their changes reach
    // the fields, so typing is kept.
    std::optional<std::pair<std::optional<QString>, std::optional<QString>>> seen_;
};

// The first password after a verified code. Without a pending record it
// shows the progress view and, after the next frame, goes to the SMS step.
class PasswordSetupScreen : public QWidget {
    Q_OBJECT

public:
    explicit PasswordSetupScreen(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] LabeledTextField* phoneField() const { return phone_; }
    [[nodiscard]] LabeledTextField* codeField() const { return code_; }
    [[nodiscard]] PasswordSetupForm* form() const { return form_; }
    [[nodiscard]] bool showsProgress() const;

private:
    void updateFromState();

    platform::state::Container& container_;
    std::shared_ptr<app::dialogs::PageContext> page_;
    platform::state::ProviderWatcher* watcher_;
    QStackedLayout* stack_;
    QStackedLayout* body_;
    LabeledTextField* phone_;
    LabeledTextField* code_;
    PasswordSetupForm* form_;
    bool leaving_ = false;
};

}  // namespace account::sign_in
