/*
 * Builds the password field from the labelled field: it adds a validator that rewrites input, a
 * fixed mask character, an eye button and a rule check on typing. The validator and the style hold
 * no state of a single field, so one instance of each serves them all.
 */
#include "account/sign_in/password_input_field.h"

#include "account/password_input_formatter.h"
#include "account/sign_in/password_validation.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

#include <QHBoxLayout>
#include <QProxyStyle>

namespace account::sign_in {

namespace {

// The validator is shared, as the formatter is one for every field.
PasswordFormatterValidator& sharedValidator() {
    // Kept for the life of the process, because line edits hold just a pointer to their validator
    // and do not own it.
    static auto* validator = new PasswordFormatterValidator;
    return *validator;
}

// Hidden text shows "•" whatever the platform's own mask character is.
class BulletMaskStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* bulletMaskStyle() {
    // QWidget::setStyle does not take ownership either, so the style has to outlive the fields
    // that use it.
    static auto* style = new BulletMaskStyle;
    return style;
}

const QString kShownIcon = QStringLiteral("visibility");
const QString kHiddenIcon = QStringLiteral("visibility_off");

}  // namespace

QValidator::State PasswordFormatterValidator::validate(QString& input, int& position) const {
    // Both selection ends get the cursor position, which describes a plain cursor with nothing
    // selected.
    const TextEditValue edited{input, position, position};
    const auto formatted = PasswordInputFormatter::formatEditUpdate({}, edited);
    input = formatted.text;
    position = formatted.selectionExtent;
    // Acceptable even when the text was changed: the validator corrects input and does not refuse
    // it.
    return Acceptable;
}

PasswordInputField::PasswordInputField(platform::state::Container& container, const QString& label,
                                       const QString& hint, QWidget* parent)
    : LabeledTextField(label, hint, parent), eye_(platform::ui::Button::iconButton(kHiddenIcon)) {
    auto* edit = field()->lineEdit();
    edit->setValidator(&sharedValidator());
    edit->setStyle(bulletMaskStyle());
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // Sets the echo mode and the icon together, so both start out hidden.
    setTextHidden(true);
    setHelpText(QStringLiteral("仅支持英文半角字符"));
    // The eye button sits at the field's end.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The field leaves the column and returns inside a row at index 1, between the label at 0 and
    // the help line.
    column->removeWidget(field());
    row->addWidget(field(), 1);
    row->addWidget(eye_);
    column->insertLayout(1, row);
    // The echo mode is the one record of the hidden state, so there is no separate flag to keep in
    // step.
    connect(eye_, &QAbstractButton::clicked, this, [this] { setTextHidden(!isTextHidden()); });
    // Typing (not the program's own writes) checks the rules.
    connect(edit, &QLineEdit::textEdited, this, [&container](const QString& text) {
        // Code that fills the field itself has to call check() too. The container is held by
        // reference and must outlive the field.
        container.read(passwordValidationProvider.notifier())->check(text);
    });
}

bool PasswordInputField::isTextHidden() const { return field()->lineEdit()->echoMode() == QLineEdit::Password; }

void PasswordInputField::setTextHidden(bool hidden) {
    field()->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    eye_->setLeadingIcon(hidden ? kHiddenIcon : kShownIcon);
}

}  // namespace account::sign_in
