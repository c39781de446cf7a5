#include "account/sign_in/phone_password_reset_controller.h"

#include "account/auth_navigation.h"
#include "account/busy_guard.h"
#include "account/install_account_core.h"
#include "app/dialogs/page_context.h"
#include "account/saved_phone_accounts.h"
#include "account/sign_in/error_record.h"
#include "account/sign_in/form_checks.h"
#include "app/errors/app_error.h"
#include "app/state/client_provider.h"
#include "platform/async/unawaited.h"
#include "protocol/models/sms_core_module.h"

namespace account::sign_in {

const platform::state::NotifierProvider<PhonePasswordResetController> phonePasswordResetControllerProvider(
    QStringLiteral("phonePasswordResetControllerProvider"));

using app::router::PhoneFlowScreen;
using protocol::models::SmsPasswordResetException;
using protocol::models::SmsPasswordResetExceptionReason;

namespace {

bool isResetFailure(const std::exception_ptr& error, SmsPasswordResetExceptionReason reason) {
    const auto record = errorRecordOf<SmsPasswordResetException>(error);
    return record && record->reason() == reason;
}

}  // namespace

void PhonePasswordResetController::reset() {
    if (isMounted()) setState({});
}

void PhonePasswordResetController::setBusy(bool busy) {
    if (!isMounted()) return;
    auto next = state();
    next.busy = busy;
    setState(next);
}

QCoro::Task<> PhonePasswordResetController::startPasswordReset(std::shared_ptr<app::dialogs::PageContext> page, QString phoneText) {
    if (state().busy) co_return;
    const auto typed = requirePhone(*page, phoneText);
    if (!typed) co_return;
    const QString phone = *typed;
    auto self = selfGuard();
    const BusyGuard busy([this](bool value) { setBusy(value); });
    auto* client = ref().read(app::state::clientProvider);
    try {
        const auto requestId = co_await client->smsIdp().startPasswordReset(phone);
        if (isMounted()) setState({.busy = false, .phone = phone, .resetRequestId = requestId});
        // The same words whether or not the number has an account.
        if (page->isShown()) page->toast(QStringLiteral("如果该手机号支持重置，我们已发送验证码"));
    } catch (...) {
        if (page->isShown())
            app::dialogs::reportPageError(*page, std::current_exception(),
                            QStringLiteral("PhonePasswordResetController.startPasswordReset"));
    }
}

QCoro::Task<> PhonePasswordResetController::verifyCode(std::shared_ptr<app::dialogs::PageContext> page, QString codeText,
                                                       QString phoneText) {
    if (state().busy) co_return;
    const auto requestId = state().resetRequestId;
    const auto form = requireCodeForm(*page, requestId.has_value(), phoneText, codeText);
    if (!form) co_return;
    const QString phone = form->phone;
    const QString code = form->code;
    auto self = selfGuard();
    const BusyGuard busy([this](bool value) { setBusy(value); });
    auto* client = ref().read(app::state::clientProvider);
    try {
        const auto result = co_await client->smsIdp().verifyPasswordResetCode(*requestId, code);
        if (!page->isShown()) co_return;
        if (result->blockedReason()) {
            reset();
            page->toast(*result->blockedReason() == protocol::models::SmsPasswordResetBlockedReason::passwordNotSetYet
                            ? QStringLiteral("该手机号尚未设置过短信密码，请先使用短信验证码登录完成首次设密")
                            : QStringLiteral("当前手机号暂不支持重置密码，请稍后重试"));
            page->go(phoneFlowLocationKeepingReturnTo(page->location(), PhoneFlowScreen::smsLogin));
            co_return;
        }
        if (!result->resetToken() || result->resetToken()->isEmpty())
            throw protocol::ErrorRecordFailure(
                SmsPasswordResetException::create({.reason = SmsPasswordResetExceptionReason::unknown}));
        if (isMounted()) {
            auto next = state();
            next.busy = false;
            next.phone = phone;
            next.verificationCode = code;
            next.resetToken = result->resetToken();
            setState(next);
        }
    } catch (...) {
        if (page->isShown())
            app::dialogs::reportPageError(*page, std::current_exception(), QStringLiteral("PhonePasswordResetController.verifyCode"));
    }
}

QCoro::Task<> PhonePasswordResetController::finishPasswordReset(std::shared_ptr<app::dialogs::PageContext> page,
                                                                QString newPassword) {
    if (state().busy) co_return;
    const auto now = state();
    if (!now.phone || now.phone->trimmed().isEmpty() || !now.resetToken) {
        page->toast(QStringLiteral("重置信息已失效，请重新开始"));
        reset();
        if (page->isShown())
            page->go(phoneFlowLocationKeepingReturnTo(page->location(), PhoneFlowScreen::passwordReset));
        co_return;
    }
    auto self = selfGuard();
    const BusyGuard busy([this](bool value) { setBusy(value); });
    auto* client = ref().read(app::state::clientProvider);
    const QString label = QStringLiteral("PhonePasswordResetController.finishPasswordReset");
    std::exception_ptr error;
    try {
        co_await client->smsIdp().finishPasswordReset(*now.resetToken, *now.phone, newPassword);
        if (const auto saved = savedPhoneAccounts()) {
            co_await saved->touch(*now.phone);
            co_await saved->forgetPassword(*now.phone);
        }
        reset();
        if (!page->isShown()) co_return;
        page->toast(QStringLiteral("密码已重置，请使用新密码登录"));
        page->go(phoneFlowLocationKeepingReturnTo(page->location(), PhoneFlowScreen::passwordLogin));
    } catch (...) {
        error = std::current_exception();
    }
    if (error && page->isShown() && !co_await handleSamePassword(page, error) && page->isShown()) {
        if (isResetFailure(error, SmsPasswordResetExceptionReason::invalid)) {
            app::dialogs::presentPageError(*page,
                             app::errors::CodedAppError(app::errors::AppErrorCode::validation, failureText(error),
                                                        QStringLiteral("重置信息已失效，请返回重新开始"), error),
                             label);
        } else {
            app::dialogs::reportPageError(*page, error, label);
        }
    }
    // The token stays, so another password can be tried; busy ends here.
}

QCoro::Task<bool> PhonePasswordResetController::handleSamePassword(std::shared_ptr<app::dialogs::PageContext> page,
                                                                   std::exception_ptr error) {
    if (!isResetFailure(error, SmsPasswordResetExceptionReason::samePassword)) co_return false;
    auto self = selfGuard();
    auto* client = ref().read(app::state::clientProvider);
    std::shared_ptr<const protocol::models::SmsSamePasswordBanner> banner;
    try {
        banner = co_await client->smsAuthUi().getSamePasswordBanner();
    } catch (...) {
        banner = nullptr;  // counts as no banner
    }
    if (!page->isShown()) co_return true;
    const bool enabled = banner && banner->enabled();
    const QString title = banner ? banner->title().value_or(QString()).trimmed() : QString();
    const QString body = banner ? banner->body().value_or(QString()).trimmed() : QString();
    const QString fallback = QStringLiteral("新密码不能与旧密码相同");
    if (enabled && (!title.isEmpty() || !body.isEmpty())) {
        // Not waited for: the reset ends and its form is drawn again behind
        // the dialog, rather than the progress view. The page is held until
        // the dialog closes.
        platform::async::startDetached(
            [](std::shared_ptr<app::dialogs::PageContext> page, QString title, QString text) -> QCoro::Task<> {
                co_await page->showNotice(std::move(title), std::move(text));
            }(page, title.isEmpty() ? QStringLiteral("提示") : title, body.isEmpty() ? fallback : body),
            QStringLiteral("PhonePasswordResetController.handleSamePassword"));
    } else {
        page->toast(fallback);
    }
    co_return true;
}

}  // namespace account::sign_in
