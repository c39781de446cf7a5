#include "account/sign_in/phone_bind_page.h"

#include "app/dialogs/page_context.h"
#include "account/sign_in/auth_form_layout.h"
#include "account/sign_in/labeled_text_field.h"
#include "account/sign_in/phone_bind_controller.h"
#include "account/sign_in/step_widgets.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace account::sign_in {

PhoneBindPage::PhoneBindPage(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container), page_(std::make_shared<app::dialogs::WidgetPageContext>(this)) {
    using platform::ui::Button;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(stepTitle(QStringLiteral("绑定手机号")));
    phone_ = newPhoneField();
    layout->addWidget(phone_);
    code_ = newCodeField();
    layout->addWidget(code_);
    send_ = new Button(QStringLiteral("发送验证码"));
    verify_ = new Button(QStringLiteral("验证验证码"));
    resend_ = new Button(QStringLiteral("重新发送"), platform::ui::ButtonVariant::ghost);
    for (auto* wide : {send_, verify_}) wide->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(send_);
    layout->addWidget(verify_);
    layout->addWidget(resend_, 0, Qt::AlignHCenter);

    stack_ = new QStackedLayout(this);
    stack_->addWidget(new AuthFormLayout(column));
    stack_->addWidget(new AuthProgressView);

    connect(send_, &QAbstractButton::clicked, this, [this] { sendCode(); });
    connect(resend_, &QAbstractButton::clicked, this, [this] { sendCode(); });
    connect(verify_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(container_.read(phoneBindControllerProvider.notifier())
                                           ->verifyCode(page_, code_->text(), phone_->text()),
                                       QStringLiteral("PhoneBindPage.verifyCode"));
    });
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateFromState(); });
    watcher_->refresh();
}

bool PhoneBindPage::showsProgress() const { return stack_->currentIndex() == 1; }

void PhoneBindPage::sendCode() {
    // Every send empties the code field, whatever its outcome.
    platform::async::startDetached(
        [](QPointer<PhoneBindPage> guard, std::shared_ptr<PhoneBindController> controller,
           std::shared_ptr<app::dialogs::PageContext> page, QString phone) -> QCoro::Task<> {
            co_await controller->startBind(page, phone);
            if (guard) guard->code_->setText(QString());
        }(this, container_.read(phoneBindControllerProvider.notifier()), page_, phone_->text()),
        QStringLiteral("PhoneBindPage.startBind"));
}

void PhoneBindPage::updateFromState() {
    const auto state = watcher_->watch(phoneBindControllerProvider);
    stack_->setCurrentIndex(state.busy ? 1 : 0);
    const bool sent = state.bindRequestId.has_value();
    code_->setVisible(sent);
    send_->setVisible(!sent);
    verify_->setVisible(sent);
    resend_->setVisible(sent);
}

}  // namespace account::sign_in
