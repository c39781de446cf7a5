#include "account/sign_in/phone_login_controller.h"

#include "account/agreement_consent_store.h"
#include "account/auth_navigation.h"
#include "account/busy_guard.h"
#include "app/dialogs/page_context.h"
#include "account/sign_in/form_checks.h"
#include "account/sign_in/pending_password_setup.h"
#include "account/sign_in/sign_in_completion.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "protocol/models/sms_core_module.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"

namespace account::sign_in {

const platform::state::NotifierProvider<PhoneLoginController> phoneLoginControllerProvider(
    QStringLiteral("phoneLoginControllerProvider"), app::state::catalogueOptions("phoneLoginControllerProvider"));

PhoneLoginState PhoneLoginController::build() {
    const std::weak_ptr<NotifierBase> weak = weak_from_this();
    // After the build: its answer is published as a change.
    platform::async::scheduleMicrotask([weak] {
        if (const auto alive = weak.lock(); alive && alive->isMounted())
            platform::async::startDetached(static_cast<PhoneLoginController&>(*alive).loadAgreement(),
                                           QStringLiteral("PhoneLoginController.loadAgreement"));
    });
    return {};
}

QCoro::Task<> PhoneLoginController::loadAgreement() {
    auto self = selfGuard();
    const auto config = ref().read(app::config::appConfigProvider);
    const bool accepted = co_await AgreementConsentStore::instance().isAccepted(config.agreementVersionOrDefault());
    if (!isMounted()) co_return;
    auto next = state();
    if (next.agreementAccepted == accepted) co_return;
    next.agreementAccepted = accepted;
    setState(next);
}

void PhoneLoginController::setAgreementAccepted(bool accepted) {
    auto next = state();
    next.agreementAccepted = accepted;
    setState(next);
    const auto config = ref().read(app::config::appConfigProvider);
    platform::async::startDetached(AgreementConsentStore::instance().applyConsent(accepted, config),
                                   QStringLiteral("PhoneLoginController.setAgreementAccepted"));
}

void PhoneLoginController::setBusy(bool busy) {
    if (!isMounted()) return;
    auto next = state();
    next.busy = busy;
    setState(next);
}

QCoro::Task<> PhoneLoginController::startLogin(std::shared_ptr<app::dialogs::PageContext> page, QString phoneText) {
    if (state().busy) co_return;
    if (!state().agreementAccepted) {
        page->toast(QString::fromUtf8(kConsentRequiredTitle), QString::fromUtf8(kConsentRequiredDescription));
        co_return;
    }
    const auto typed = requirePhone(*page, phoneText);
    if (!typed) co_return;
    const QString phone = *typed;
    auto self = selfGuard();
    ref().read(pendingPasswordSetupProvider.notifier())->clear();
    const BusyGuard busy([this](bool value) { setBusy(value); });
    auto* client = ref().read(app::state::clientProvider);
    try {
        const auto requestId = co_await client->smsIdp().startLogin(phone);
        if (isMounted()) {
            auto next = state();
            next.loginRequestId = requestId;
            setState(next);
        }
        if (page->isShown()) page->toast(QStringLiteral("验证码已发送"));
    } catch (...) {
        if (page->isShown()) app::dialogs::reportPageError(*page, std::current_exception(), QStringLiteral("PhoneLoginController.startLogin"));
    }
}

QCoro::Task<> PhoneLoginController::verifyCode(std::shared_ptr<app::dialogs::PageContext> page, QString codeText,
                                               QString phoneText) {
    if (state().busy) co_return;
    const auto requestId = state().loginRequestId;
    const auto form = requireCodeForm(*page, requestId.has_value(), phoneText, codeText);
    if (!form) co_return;
    const QString phone = form->phone;
    const QString code = form->code;
    auto self = selfGuard();
    const BusyGuard busy([this](bool value) { setBusy(value); });
    auto* client = ref().read(app::state::clientProvider);
    const auto pending = ref().read(pendingPasswordSetupProvider.notifier());
    try {
        const auto result = co_await client->smsIdp().verifyLoginCode(*requestId, code);
        if (page->isShown()) {
            if (!result->needsPassword()) {
                co_await finishSmsLogin(*page, ref(), result->token(), phone);
            } else {
                pending->set(phone, code, result->token());
                page->go(phoneFlowLocationKeepingReturnTo(page->location(), app::router::PhoneFlowScreen::passwordSetup));
            }
        }
    } catch (...) {
        if (page->isShown()) app::dialogs::reportPageError(*page, std::current_exception(), QStringLiteral("PhoneLoginController.verifyCode"));
    }
}

}  // namespace account::sign_in
