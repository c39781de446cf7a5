/*
 * Builds the small widgets that the sign-in steps share. Each builder returns a new widget without
 * a parent, so the caller owns it until it goes into a layout or under a parent.
 */
#include "account/sign_in/step_widgets.h"

#include "account/sign_in/clause_wrap_label.h"
#include "account/sign_in/labeled_text_field.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QVBoxLayout>

namespace account::sign_in {

platform::ui::Label* stepTitle(const QString& text) {
    auto* label = new platform::ui::Label(text, platform::ui::TextRole::titleLarge);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

platform::ui::Label* stepExplanation(const QString& text) {
    auto* label = new ClauseWrapLabel(text, platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

platform::ui::Button* stepLink(const QString& text) {
    return new platform::ui::Button(text, platform::ui::ButtonVariant::link);
}

LabeledTextField* newPhoneField() {
    auto* field = new LabeledTextField(QStringLiteral("手机号"), QStringLiteral("请输入手机号"));
    // The hint only suggests a keyboard to the input method; nothing here checks what is typed.
    field->setInputHints(Qt::ImhDialableCharactersOnly);
    return field;
}

LabeledTextField* newCodeField() {
    auto* field = new LabeledTextField(QStringLiteral("验证码"), QStringLiteral("请输入验证码"));
    field->setInputHints(Qt::ImhDigitsOnly);
    return field;
}

QWidget* withBadgeUnder(QWidget* widget, QWidget* badge) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // addWidget makes both widgets children of box, so deleting box deletes them too.
    layout->addWidget(widget, 0, Qt::AlignHCenter);
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    return box;
}

std::optional<LastLoginMethod> lastMethodOf(const platform::state::AsyncValue<std::optional<LastLoginMethod>>& value) {
    // Two levels of absence become one: no value yet gives a null pointer, a loaded value may
    // itself be an empty optional, and both return nullopt.
    const auto* method = value.valueOrNull();
    return method ? *method : std::nullopt;
}

}  // namespace account::sign_in
