/*
 * Swaps the label for a centred spinner and back; the text is kept in label_ because the button's
 * own text is emptied while busy.
 */
#include "commerce/balance/views/busy_button.h"

#include "platform/ui/progress_spinner.h"

#include <QHBoxLayout>

namespace commerce::balance {

BusyButton::BusyButton(const QString& text, platform::ui::ButtonVariant variant, QWidget* parent)
    : Button(text, variant, parent), label_(text), spinner_(new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::small)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
    spinner_->hide();
}

void BusyButton::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    // The width stays: the label's text keeps the size hint, only unpainted.
    setText(busy ? QString() : label_);
    // Without the label the button would ask for less room, so its present width becomes the
    // minimum until it is idle again.
    setMinimumWidth(busy ? width() : 0);
    spinner_->setVisible(busy);
}

}  // namespace commerce::balance
