/*
 * Stacks a label, a text field and an optional help line in one column without outer margins. The
 * field sits at index 1 of that column, and code that puts a button beside it relies on both that
 * index and the layout being a QVBoxLayout.
 */
#include "account/sign_in/labeled_text_field.h"

#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

#include <QVBoxLayout>

namespace account::sign_in {

LabeledTextField::LabeledTextField(const QString& label, const QString& hint, QWidget* parent)
    : QWidget(parent), field_(new platform::ui::TextField) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new platform::ui::Label(label, platform::ui::TextRole::label));
    field_->setPlaceholderText(hint);
    layout->addWidget(field_);
}

QString LabeledTextField::text() const { return field_->text(); }

void LabeledTextField::setText(const QString& text) {
    if (field_->text() != text) field_->setText(text);
}

void LabeledTextField::setEditable(bool editable) { field_->lineEdit()->setReadOnly(!editable); }

void LabeledTextField::setHelpText(const QString& text) {
    // Made on first use, so a field without help has no empty line; later calls change the same
    // label.
    if (!help_) {
        help_ = new platform::ui::Label({}, platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground);
        help_->setTextFormat(Qt::PlainText);
        layout()->addWidget(help_);
    }
    help_->setText(text);
}

void LabeledTextField::setInputHints(Qt::InputMethodHints hints) { field_->lineEdit()->setInputMethodHints(hints); }

}  // namespace account::sign_in
