/*
 * Swaps a button's text for a centred spinner while it is busy, and restores the text from label_,
 * since the button's own text is emptied meanwhile.
 */
#include "community/feedback/busy_button.h"

#include "platform/ui/progress_spinner.h"

namespace community::feedback {

BusyButton::BusyButton(const QString& text, platform::ui::ButtonVariant variant, QWidget* parent)
    : Button(text, variant, parent), label_(text) {
    spinner_ = new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::small, this);
    spinner_->hide();
}

void BusyButton::setBusy(bool busy) {
    busy_ = busy;
    // The width stays that of the text, so the row does not jump.
    setMinimumWidth(busy ? width() : 0);
    setText(busy ? QString() : label_);
    setEnabled(!busy);
    spinner_->setColor(colors().text);
    spinner_->setVisible(busy);
    // The null event asks for the spinner to be placed without the base handler, as no real resize
    // may follow.
    resizeEvent(nullptr);
}

void BusyButton::resizeEvent(QResizeEvent* event) {
    if (event) Button::resizeEvent(event);
    const QSize size = spinner_->sizeHint();
    spinner_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

}  // namespace community::feedback
