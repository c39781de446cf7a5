#include "account/sign_in/phone_code_form.h"

#include "account/sign_in/labeled_text_field.h"
#include "account/sign_in/step_widgets.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <QVBoxLayout>

namespace account::sign_in {

namespace {

QWidget* buttonBlock(platform::ui::Button* button) {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(button);
    return block;
}

}  // namespace

PhoneCodeForm::PhoneCodeForm(Actions actions, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      phone_(newPhoneField()),
      code_(newCodeField()),
      send_(new platform::ui::Button(QStringLiteral("发送验证码"))),
      verify_(new platform::ui::Button(QStringLiteral("验证验证码"))),
      resend_(new platform::ui::Button(QStringLiteral("重新发送"), platform::ui::ButtonVariant::ghost)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(phone_);
    layout->addWidget(code_);
    sendBlock_ = buttonBlock(send_);
    layout->addWidget(sendBlock_);
    verifyBlock_ = buttonBlock(verify_);
    resend_->setSize(platform::ui::ButtonSize::small);
    static_cast<QVBoxLayout*>(verifyBlock_->layout())->addWidget(resend_, 0, Qt::AlignHCenter);
    layout->addWidget(verifyBlock_);

    form_ = new platform::ui::Form(this);
    form_->addPrimary(send_);
    form_->addPrimary(verify_);

    connect(send_, &QAbstractButton::clicked, this, [this] { send(); });
    connect(resend_, &QAbstractButton::clicked, this, [this] { send(); });
    connect(verify_, &QAbstractButton::clicked, this, [this] { verify(); });
    setStage(Stage::phone);
}

void PhoneCodeForm::setStage(Stage stage) {
    stage_ = stage;
    code_->setVisible(stage != Stage::phone);
    sendBlock_->setVisible(stage == Stage::phone);
    verifyBlock_->setVisible(stage == Stage::code);
    phone_->setEditable(stage != Stage::verified);
    code_->setEditable(stage != Stage::verified);
}

void PhoneCodeForm::setBadges(QWidget* underSend, QWidget* underVerify) {
    auto* sendLayout = static_cast<QVBoxLayout*>(sendBlock_->layout());
    if (underSend) sendLayout->addWidget(underSend, 0, Qt::AlignHCenter);
    // Under "验证验证码" and above "重新发送".
    if (underVerify) static_cast<QVBoxLayout*>(verifyBlock_->layout())->insertWidget(1, underVerify, 0, Qt::AlignHCenter);
}

void PhoneCodeForm::send() {
    if (!actions_.send) return;
    platform::async::startDetached(
        [](QPointer<PhoneCodeForm> guard, QCoro::Task<> sending) -> QCoro::Task<> {
            std::exception_ptr failure;
            try {
                co_await std::move(sending);
            } catch (...) {
                failure = std::current_exception();
            }
            if (guard) guard->code_->setText(QString());
            if (failure) std::rethrow_exception(failure);
        }(this, actions_.send(phone_->text())),
        actions_.owner + QStringLiteral(".send"));
}

void PhoneCodeForm::verify() {
    if (!actions_.verify) return;
    platform::async::startDetached(actions_.verify(code_->text(), phone_->text()),
                                   actions_.owner + QStringLiteral(".verify"));
}

}  // namespace account::sign_in
