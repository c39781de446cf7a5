/*
 * Builds the new-password form and the remember-password box. The form stacks an input field, the
 * rule list and a primary button, which share no direct links: the list and the button each watch
 * passwordValidationProvider. A click passes the field's current text to the submit callback.
 */
#include "account/sign_in/password_setup_form.h"

#include "account/sign_in/password_input_field.h"
#include "account/sign_in/password_rule_list.h"
#include "account/sign_in/password_validation.h"
#include "platform/async/frame_scheduler.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/form.h"
#include "platform/ui/text_field.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace account::sign_in {

// The enabled state comes solely from the watched checks, and a disabled button emits no click for
// user input, so the action needs no rule check of its own.
AuthPrimaryButton::AuthPrimaryButton(platform::state::Container& container, const QString& label,
                                     std::function<void()> action, QWidget* parent)
    : Button(label, platform::ui::ButtonVariant::primary, parent) {
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
        setEnabled(watcher_->watch(passwordValidationProvider).allMet());
    });
    watcher_->refresh();
}

// The submit wrapper reads the text at the moment of the click, not when the form is built. An
// empty submit callback makes the click do nothing.
PasswordSetupForm::PasswordSetupForm(platform::state::Container& container, const QString& label,
                                     const QString& hint, const QString& buttonLabel,
                                     std::function<void(QString)> submit, QWidget* parent)
    : QWidget(parent),
      field_(new PasswordInputField(container, label, hint)),
      rules_(new PasswordRuleList(container)),
      button_(new AuthPrimaryButton(container, buttonLabel, [this, submit = std::move(submit)] {
          if (submit) submit(field_->text());
      })) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(field_);
    layout->addWidget(rules_);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(button_);
    (new platform::ui::Form(this))->addPrimary(button_);
    // The form may be deleted before the frame ends, so the callback tests the guard first. It
    // then uses the container by reference, which therefore has to outlive the form.
    const QPointer<PasswordSetupForm> guard(this);
    platform::async::addPostFrameCallback([guard, &container] {
        // An empty field keeps the fresh checks, where only the half-width
        // rule counts as met.
        if (guard && !guard->field_->text().isEmpty())
            container.read(passwordValidationProvider.notifier())->check(guard->field_->text());
    });
}

RememberPasswordCheckbox::RememberPasswordCheckbox(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), box_(new platform::ui::Checkbox(QStringLiteral("记住密码"))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_);
    // Set before the signal is connected, so the starting value is not reported as a change.
    box_->setChecked(value);
    // The box and its label are one button, so a tap on the text toggles.
    connect(box_, &QAbstractButton::toggled, this, [onChanged = std::move(onChanged)](bool checked) {
        if (onChanged) onChanged(checked);
    });
}

void RememberPasswordCheckbox::setValue(bool value) {
    if (box_->isChecked() == value) return;
    // Keeps toggled() from firing, so a value set by code does not come back through onChanged;
    // only a toggle of the box itself does.
    const QSignalBlocker quiet(box_);
    box_->setChecked(value);
}

}  // namespace account::sign_in
