/*
 * Keeps `accepted_` as the single value the box may show and turns both the box and the dialog's
 * consent into requests through `onChanged_`. The shown state changes only when setAccepted is
 * called.
 */
#include "account/agreement_consent_row.h"

#include "account/agreement_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"

#include <QHBoxLayout>
#include <QPointer>

namespace account {

AgreementConsentRow::AgreementConsentRow(bool accepted, std::function<void(bool)> onChanged,
                                         app::config::AppConfig config, QWidget* parent)
    : QWidget(parent),
      accepted_(accepted),
      onChanged_(std::move(onChanged)),
      config_(std::move(config)),
      checkbox_(new platform::ui::Checkbox(QStringLiteral("我已阅读并同意"))),
      link_(new platform::ui::Button(QStringLiteral("《用户协议与隐私政策》"), platform::ui::ButtonVariant::link)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(checkbox_);
    layout->addWidget(link_);
    layout->addStretch(1);
    checkbox_->setChecked(accepted_);

    // Qt toggles a checkable button before it emits clicked, so the tick is put back first. With
    // `accepted_` false, a click ticks the box, this line unticks it, and `onChanged_(true)` asks
    // the owner, whose setAccepted(true) ticks it again.
    connect(checkbox_, &QAbstractButton::clicked, this, [this] {
        // The owner decides: the box shows its answer, not the click.
        checkbox_->setChecked(accepted_);
        if (onChanged_) onChanged_(!accepted_);
    });
    connect(link_, &QAbstractButton::clicked, this, [this] {
        // The detached dialog task can outlive the row, so its callback checks the guard before it
        // touches `onChanged_`.
        const QPointer<AgreementConsentRow> guard(this);
        platform::async::startDetached(showAgreementDialog(this, config_,
                                                           [guard](bool value) {
                                                               if (guard && guard->onChanged_) guard->onChanged_(value);
                                                           }),
                                       QStringLiteral("AgreementConsentRow.showAgreementDialog"));
    });
}

void AgreementConsentRow::setAccepted(bool accepted) {
    accepted_ = accepted;
    checkbox_->setChecked(accepted);
}

}  // namespace account
