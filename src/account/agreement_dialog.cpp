/*
 * Shows an agreement text at once, then replaces it when the detached loadText finishes.
 * showAgreementDialog builds the dialog inside a factory and caps its body by the height of the
 * caller's window.
 */
#include "account/agreement_dialog.h"

#include "account/agreement_text.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include "platform/ui/scroll_area.h"

namespace account {

namespace {
constexpr double kBodyHeightShare = 0.6;
}  // namespace

AgreementDialog::AgreementDialog(app::config::AppConfig config, std::function<void(bool)> onAccepted,
                                 QWidget* parent)
    : Dialog(QStringLiteral("用户协议与隐私政策"), {}, parent),
      scroll_(new platform::ui::ScrollArea),
      text_(new platform::ui::Label(config.agreementText.value_or(builtInAgreementText()))) {
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll_->setWidget(text_);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBody(scroll_);

    addCloseAction(QStringLiteral("我知道了"), platform::ui::ButtonVariant::outline);
    accept_ = new platform::ui::Button(QStringLiteral("同意并继续"), platform::ui::ButtonVariant::primary);
    // The consent is reported before the dialog closes; "我知道了" never reaches this callback.
    connect(accept_, &QAbstractButton::clicked, this, [this, onAccepted = std::move(onAccepted)] {
        if (onAccepted) onAccepted(true);
        platform::ui::closeModalOf(this);
    });
    addAction(accept_);
    // The configuration is moved away here, so code that needs it must come earlier.
    platform::async::startDetached(loadText(std::move(config)), QStringLiteral("AgreementDialog.loadText"));
}

// The minimum keeps a short text from being stretched: with a cap of 540 and a text hint of 200
// the area may be 200 to 540 high, while a hint of 2000 fixes it at 540.
void AgreementDialog::setMaxBodyHeight(int height) {
    scroll_->setMaximumHeight(height);
    scroll_->setMinimumHeight(std::min(height, text_->sizeHint().height()));
}

QString AgreementDialog::agreementText() const { return text_->text(); }

QCoro::Task<> AgreementDialog::loadText(app::config::AppConfig config) {
    // The dialog may be closed while the text loads, so after the wait only this guard is used, no
    // member.
    const QPointer<platform::ui::Label> guard(text_);
    const QString text = co_await loadAgreementText(std::move(config));
    if (guard) guard->setText(text);
}

QCoro::Task<> showAgreementDialog(QWidget* context, app::config::AppConfig config,
                                  std::function<void(bool)> onAccepted) {
    // Measured before the wait, so the factory does not need `context`. A height of 901 gives a
    // cap of 540 (540.6 truncated); without a context it stays 0 and no cap is set.
    const int windowHeight = context && context->window() ? context->window()->height() : 0;
    co_await app::dialogs::showAppDialog(
        [config = std::move(config), onAccepted = std::move(onAccepted), windowHeight]() -> QWidget* {
            auto* dialog = new AgreementDialog(config, onAccepted);
            if (windowHeight > 0) dialog->setMaxBodyHeight(static_cast<int>(windowHeight * kBodyHeightShare));
            return dialog;
        },
        context);
}

}  // namespace account
