#include "account/sign_in/sms_login_screen.h"

#include "account/agreement_consent_row.h"
#include "account/auth_navigation.h"
#include "account/last_login_badge.h"
#include "account/last_login_method_store.h"
#include "app/dialogs/page_context.h"
#include "account/sign_in/auth_form_layout.h"
#include "account/sign_in/labeled_text_field.h"
#include "account/sign_in/phone_login_controller.h"
#include "account/sign_in/step_widgets.h"
#include "app/config/app_config_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace account::sign_in {

namespace {

SmsLoginScreen::WechatStart& wechatStart() {
    static SmsLoginScreen::WechatStart start;
    return start;
}

}  // namespace

void SmsLoginScreen::setWechatStart(WechatStart start) { wechatStart() = std::move(start); }

SmsLoginScreen::SmsLoginScreen(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container), page_(std::make_shared<app::dialogs::WidgetPageContext>(this)) {
    using platform::ui::Button;
    using platform::ui::ButtonVariant;
    const auto config = container.read(app::config::appConfigProvider);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(stepTitle(QStringLiteral("短信验证码登录/注册")));
    layout->addWidget(stepExplanation(
        QStringLiteral("输入手机号并验证即可登录或注册；新手机号验码通过后将进入设密页完成注册。")));
    phone_ = newPhoneField();
    layout->addWidget(phone_);
    code_ = newCodeField();
    layout->addWidget(code_);

    send_ = new Button(QStringLiteral("发送验证码"));
    sendBadge_ = new LastLoginBadge;
    sendBlock_ = withBadgeUnder(send_, sendBadge_);
    send_->setMinimumWidth(AuthFormLayout::kFormWidth);
    layout->addWidget(sendBlock_);

    verify_ = new Button(QStringLiteral("验证验证码"));
    verify_->setMinimumWidth(AuthFormLayout::kFormWidth);
    verifyBadge_ = new LastLoginBadge;
    resend_ = new Button(QStringLiteral("重新发送"), ButtonVariant::ghost);
    resend_->setSize(platform::ui::ButtonSize::small);
    verifyBlock_ = withBadgeUnder(verify_, verifyBadge_);
    static_cast<QVBoxLayout*>(verifyBlock_->layout())->addWidget(resend_, 0, Qt::AlignHCenter);
    layout->addWidget(verifyBlock_);

    consent_ = new AgreementConsentRow(
        false, [this](bool accepted) { container_.read(phoneLoginControllerProvider.notifier())->setAgreementAccepted(accepted); },
        config);
    layout->addWidget(consent_);

    auto* alternatives = new QHBoxLayout;
    alternatives->setSpacing(16);
    passwordLink_ = stepLink(QStringLiteral("手机号密码登录"));
    passwordBadge_ = new LastLoginBadge;
    alternatives->addStretch(1);
    alternatives->addWidget(withBadgeUnder(passwordLink_, passwordBadge_));
    wechat_ = new Button(QStringLiteral("微信一键登录"), ButtonVariant::ghost);
    wechatBadge_ = new LastLoginBadge;
    auto* wechatRow = new QWidget;
    auto* wechatLayout = new QHBoxLayout(wechatRow);
    wechatLayout->setContentsMargins(0, 0, 0, 0);
    wechatLayout->setSpacing(4);
    wechatLayout->addWidget(new WechatBrandIcon);
    wechatLayout->addWidget(wechat_);
    auto* wechatBlock = withBadgeUnder(wechatRow, wechatBadge_);
    wechatBlock->setVisible(static_cast<bool>(wechatStart()));
    alternatives->addWidget(wechatBlock);
    alternatives->addStretch(1);
    layout->addLayout(alternatives);

    stack_ = new QStackedLayout(this);
    stack_->addWidget(new AuthFormLayout(column));
    stack_->addWidget(new AuthProgressView);

    connect(send_, &QAbstractButton::clicked, this, [this] { sendCode(); });
    connect(resend_, &QAbstractButton::clicked, this, [this] { sendCode(); });
    connect(verify_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(container_.read(phoneLoginControllerProvider.notifier())
                                           ->verifyCode(page_, code_->text(), phone_->text()),
                                       QStringLiteral("SmsLoginScreen.verifyCode"));
    });
    connect(passwordLink_, &QAbstractButton::clicked, this, [this] {
        page_->go(phoneFlowLocationKeepingReturnTo(page_->location(), app::router::PhoneFlowScreen::passwordLogin));
    });
    connect(wechat_, &QAbstractButton::clicked, this, [this] {
        if (wechatStart())
            wechatStart()(container_, page_, container_.read(phoneLoginControllerProvider).agreementAccepted);
    });

    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateFromState(); });
    watcher_->refresh();
}

SmsLoginScreen::~SmsLoginScreen() = default;

bool SmsLoginScreen::showsProgress() const { return stack_->currentIndex() == 1; }

void SmsLoginScreen::sendCode() {
    // The code field empties after every request, whatever its outcome.
    const QPointer<SmsLoginScreen> guard(this);
    auto controller = container_.read(phoneLoginControllerProvider.notifier());
    platform::async::startDetached(
        [](QPointer<SmsLoginScreen> guard, std::shared_ptr<PhoneLoginController> controller,
           std::shared_ptr<app::dialogs::PageContext> page, QString phone) -> QCoro::Task<> {
            co_await controller->startLogin(page, phone);
            if (guard) guard->code_->setText(QString());
        }(guard, controller, page_, phone_->text()),
        QStringLiteral("SmsLoginScreen.startLogin"));
}

void SmsLoginScreen::updateFromState() {
    const auto state = watcher_->watch(phoneLoginControllerProvider);
    const auto method = lastMethodOf(watcher_->watch(lastLoginMethodProvider));
    stack_->setCurrentIndex(state.busy ? 1 : 0);
    const bool sent = state.loginRequestId.has_value();
    code_->setVisible(sent);
    sendBlock_->setVisible(!sent);
    verifyBlock_->setVisible(sent);
    consent_->setAccepted(state.agreementAccepted);
    sendBadge_->setShown(method == LastLoginMethod::sms);
    verifyBadge_->setShown(method == LastLoginMethod::sms);
    passwordBadge_->setShown(method == LastLoginMethod::password);
    wechatBadge_->setShown(method == LastLoginMethod::wechat);
}

}  // namespace account::sign_in
