#pragma once

#include "account/sign_in/labeled_text_field.h"

#include <QValidator>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
}

namespace account::sign_in {

// The formatter step of every password field as a validator: it rewrites
// the text to half-width and moves the cursor with it, so what the user
// sees is exactly what will be sent.
class PasswordFormatterValidator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

// A password field: hidden text with an eye button, the half-width help
// line, and the page's rule check run on every edit.
class PasswordInputField : public LabeledTextField {
    Q_OBJECT

public:
    PasswordInputField(platform::state::Container& container, const QString& label, const QString& hint,
                       QWidget* parent = nullptr);

    [[nodiscard]] bool isTextHidden() const;
    [[nodiscard]] platform::ui::Button* visibilityButton() const { return eye_; }

private:
    void setTextHidden(bool hidden);

    platform::ui::Button* eye_;
};

}  // namespace account::sign_in
