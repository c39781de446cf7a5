#include "account/sign_in/sms_login_screen.h"

#include "account/agreement_consent_row.h"
#include "account/auth_navigation.h"
#include "account/last_login_badge.h"
#include "account/last_login_method_store.h"
#include "app/dialogs/page_context.h"
#include "account/sign_in/auth_form_layout.h"
#include "account/sign_in/labeled_text_field.h"
#include "account/sign_in/phone_code_form.h"
#include "account/sign_in/phone_login_controller.h"
#include "account/sign_in/step_widgets.h"
#include "app/state/app_config_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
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

bool SmsLoginScreen::hasWechatStart() { return static_cast<bool>(wechatStart()); }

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
    auto controller = [this] { return container_.read(phoneLoginControllerProvider.notifier()); };
    codeForm_ = new PhoneCodeForm({
        .send = [this, controller](QString phone) {
            return runKeepingAlive(controller(), &PhoneLoginController::startLogin, page_, std::move(phone));
        },
        .verify = [this, controller](QString code, QString phone) {
            return runKeepingAlive(controller(), &PhoneLoginController::verifyCode, page_, std::move(code),
                                   std::move(phone));
        },
        .owner = QStringLiteral("SmsLoginScreen"),
    });
    sendBadge_ = new LastLoginBadge;
    verifyBadge_ = new LastLoginBadge;
    codeForm_->setBadges(sendBadge_, verifyBadge_);
    layout->addWidget(codeForm_);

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

LabeledTextField* SmsLoginScreen::phoneField() const { return codeForm_->phoneField(); }
LabeledTextField* SmsLoginScreen::codeField() const { return codeForm_->codeField(); }
platform::ui::Button* SmsLoginScreen::sendButton() const { return codeForm_->sendButton(); }
platform::ui::Button* SmsLoginScreen::verifyButton() const { return codeForm_->verifyButton(); }
platform::ui::Button* SmsLoginScreen::resendButton() const { return codeForm_->resendButton(); }

bool SmsLoginScreen::showsProgress() const { return stack_->currentIndex() == 1; }

void SmsLoginScreen::updateFromState() {
    const auto state = watcher_->watch(phoneLoginControllerProvider);
    const auto method = lastMethodOf(watcher_->watch(lastLoginMethodProvider));
    stack_->setCurrentIndex(state.busy ? 1 : 0);
    codeForm_->setStage(state.loginRequestId ? PhoneCodeForm::Stage::code : PhoneCodeForm::Stage::phone);
    consent_->setAccepted(state.agreementAccepted);
    sendBadge_->setShown(method == LastLoginMethod::sms);
    verifyBadge_->setShown(method == LastLoginMethod::sms);
    passwordBadge_->setShown(method == LastLoginMethod::password);
    wechatBadge_->setShown(method == LastLoginMethod::wechat);
}

}  // namespace account::sign_in
