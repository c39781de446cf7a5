#include "account/sign_in/phone_password_login_controller.h"

#include "account/agreement_consent_store.h"
#include "account/busy_guard.h"
#include "account/install_account_core.h"
#include "account/last_login_method_store.h"
#include "app/dialogs/page_context.h"
#include "account/saved_phone_accounts.h"
#include "account/sign_in/error_record.h"
#include "account/sign_in/form_checks.h"
#include "account/sign_in/password_validation.h"
#include "account/sign_in/phone_login_controller.h"
#include "account/sign_in/sign_in_completion.h"
#include "app/errors/app_error.h"
#include "app/server/server_client.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/auth_session_manager.h"
#include "protocol/models/sms_core_module.h"

namespace account::sign_in {

const platform::state::AsyncNotifierProvider<PhonePasswordLoginController> phonePasswordLoginControllerProvider(
    QStringLiteral("phonePasswordLoginControllerProvider"), app::state::catalogueOptions("phonePasswordLoginControllerProvider"));

namespace {

std::shared_ptr<SavedPhoneAccounts> accounts() {
    auto installed = savedPhoneAccounts();
    if (!installed) throw platform::StateError(QStringLiteral("The saved phone accounts are not installed."));
    return installed;
}

std::optional<QString> nonEmpty(QString text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

QCoro::Task<PhonePasswordLoginState> PhonePasswordLoginController::build() {
    const auto saved = accounts();
    const auto config = ref().read(app::config::appConfigProvider);
    const QStringList list = co_await saved->listAccounts();
    const bool accepted = co_await AgreementConsentStore::instance().isAccepted(config.agreementVersionOrDefault());
    PhonePasswordLoginState loaded{.savedAccounts = list, .agreementAccepted = accepted};
    if (!list.isEmpty()) {
        loaded.selectedAccount = list.front();
        const auto credentials = co_await saved->readCredentials(list.front());
        loaded.rememberPassword = credentials && credentials->remember;
        if (loaded.rememberPassword && credentials->password && !credentials->password->isEmpty())
            loaded.savedPassword = credentials->password;
    }
    lastSeenAccount_ = loaded.selectedAccount;
    co_return loaded;
}

std::optional<PhonePasswordLoginState> PhonePasswordLoginController::current() const {
    const auto value = state();
    if (!value.hasValue()) return std::nullopt;
    return value.value();
}

void PhonePasswordLoginController::update(const std::function<void(PhonePasswordLoginState&)>& change) {
    auto next = current();
    if (!next || !isMounted()) return;
    change(*next);
    setData(std::move(*next));
}

void PhonePasswordLoginController::checkRules(const QString& password) {
    if (isMounted()) ref().read(passwordValidationProvider.notifier())->check(password);
}

void PhonePasswordLoginController::setRememberPassword(bool remember) {
    update([remember](auto& state) { state.rememberPassword = remember; });
}

void PhonePasswordLoginController::setAgreementAccepted(bool accepted) {
    if (!current()) return;
    update([accepted](auto& state) { state.agreementAccepted = accepted; });
    const auto config = ref().read(app::config::appConfigProvider);
    platform::async::startDetached(AgreementConsentStore::instance().applyConsent(accepted, config),
                                   QStringLiteral("PhonePasswordLoginController.setAgreementAccepted"));
}

void PhonePasswordLoginController::clearSavedPassword() {
    if (!current() || !current()->savedPassword) return;
    update([](auto& state) { state.savedPassword.reset(); });
}

QCoro::Task<> PhonePasswordLoginController::onPhoneChanged(QString phoneText, EditableText passwordField) {
    if (!current()) co_return;
    const QString key = SavedPhoneAccounts::normalizeAccount(phoneText);
    if (lastSeenAccount_.value_or(QString()) == key) co_return;
    lastSeenAccount_ = nonEmpty(key);
    passwordField.setText(QString());
    auto self = selfGuard();
    std::optional<SavedPhoneCredentials> credentials;
    if (!key.isEmpty()) credentials = co_await accounts()->readCredentials(key);
    const bool remember = credentials && credentials->remember;
    update([&](auto& state) {
        state.selectedAccount = nonEmpty(key);
        state.rememberPassword = remember;
    });
}

QCoro::Task<> PhonePasswordLoginController::selectSavedAccount(QString account, EditableText passwordField,
                                                               EditableText phoneField) {
    if (!current()) co_return;
    auto self = selfGuard();
    const auto credentials = co_await accounts()->readCredentials(account);
    if (!isMounted()) co_return;
    lastSeenAccount_ = account;
    phoneField.setText(account);
    passwordField.setText(QString());
    const bool remember = credentials && credentials->remember;
    if (remember && credentials->password && !credentials->password->isEmpty())
        passwordField.setText(*credentials->password);
    update([&](auto& state) {
        state.selectedAccount = account;
        state.rememberPassword = remember;
        state.savedPassword.reset();
    });
    checkRules(passwordField.text());
}

QCoro::Task<> PhonePasswordLoginController::submit(std::shared_ptr<app::dialogs::PageContext> page, QString passwordText,
                                                   QString phoneText) {
    const auto now = current();
    if (!now || now->busy) co_return;
    if (!now->agreementAccepted) {
        page->toast(QString::fromUtf8(kConsentRequiredTitle), QString::fromUtf8(kConsentRequiredDescription));
        co_return;
    }
    const auto typed = requirePhone(*page, phoneText);
    if (!typed) co_return;
    const QString phone = *typed;
    if (passwordText.isEmpty()) {
        page->toast(QStringLiteral("请输入密码"));
        co_return;
    }
    auto self = selfGuard();
    const BusyGuard busy([this](bool value) { update([value](auto& state) { state.busy = value; }); });
    auto* client = ref().read(app::state::clientProvider);
    const QString label = QStringLiteral("PhonePasswordLoginController.submit");
    try {
        // Saved before the call: a failed attempt still puts the account
        // first and, when asked, keeps the typed password.
        co_await accounts()->save(phone, passwordText, now->rememberPassword);
        const auto grant = co_await client->smsIdp().loginWithPassword(phone, passwordText);
        co_await client->authSessionManager().updateSignedInUser(grant);
        co_await saveLastLoginMethod(LastLoginMethod::password);
        if (isMounted()) ref().invalidate(lastLoginMethodProvider);
        if (page->isShown() && isMounted()) co_await navigateAfterSignIn(*page, ref());
    } catch (...) {
        const auto error = std::current_exception();
        if (page->isShown()) {
            const auto login = errorRecordOf<protocol::models::SmsLoginException>(error);
            if (login && login->reason() == protocol::models::SmsLoginExceptionReason::invalid) {
                app::dialogs::presentPageError(*page,
                                 app::errors::CodedAppError(app::errors::AppErrorCode::invalidCredentials,
                                                            failureText(error),
                                                            QStringLiteral("账号或密码错误，请检查后重试"), error),
                                 label);
            } else {
                app::dialogs::reportPageError(*page, error, label);
            }
        }
    }
}

}  // namespace account::sign_in
