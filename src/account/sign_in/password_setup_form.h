#pragma once

#include "platform/ui/button.h"

#include <QWidget>

#include <functional>

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class Checkbox;
}

namespace account::sign_in {

class PasswordInputField;
class PasswordRuleList;

// A primary button that acts only while the page's password meets all six
// rules; otherwise it is shown disabled.
class AuthPrimaryButton : public platform::ui::Button {
    Q_OBJECT

public:
    AuthPrimaryButton(platform::state::Container& container, const QString& label, std::function<void()> action,
                      QWidget* parent = nullptr);

private:
    platform::state::ProviderWatcher* watcher_;
};

// The new-password form of the reset and setup steps. After its first
// frame it checks the field's text, so a field that already holds text
// shows its real rules.
class PasswordSetupForm : public QWidget {
    Q_OBJECT

public:
    PasswordSetupForm(platform::state::Container& container, const QString& label, const QString& hint,
                      const QString& buttonLabel, std::function<void(QString)> submit, QWidget* parent = nullptr);

    [[nodiscard]] PasswordInputField* field() const { return field_; }
    [[nodiscard]] PasswordRuleList* rules() const { return rules_; }
    [[nodiscard]] AuthPrimaryButton* button() const { return button_; }

private:
    PasswordInputField* field_;
    PasswordRuleList* rules_;
    AuthPrimaryButton* button_;
};

// "记住密码" with its box; a tap on the text toggles it too.
class RememberPasswordCheckbox : public QWidget {
    Q_OBJECT

public:
    RememberPasswordCheckbox(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    void setValue(bool value);
    [[nodiscard]] platform::ui::Checkbox* checkbox() const { return box_; }

private:
    platform::ui::Checkbox* box_;
};

}  // namespace account::sign_in
