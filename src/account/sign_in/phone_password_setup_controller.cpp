#include "account/sign_in/phone_password_setup_controller.h"

#include "account/auth_navigation.h"
#include "account/busy_guard.h"
#include "account/last_login_method_store.h"
#include "app/dialogs/page_context.h"
#include "account/sign_in/error_record.h"
#include "account/sign_in/pending_password_setup.h"
#include "app/errors/app_error.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/rpc/auth_session_manager.h"
#include "protocol/models/sms_core_module.h"

#include <QDebug>

namespace account::sign_in {

const platform::state::NotifierProvider<PhonePasswordSetupController> phonePasswordSetupControllerProvider(
    QStringLiteral("phonePasswordSetupControllerProvider"));

using app::router::PhoneFlowScreen;

void PhonePasswordSetupController::setBusy(bool busy) {
    if (isMounted()) setState({.busy = busy});
}

QCoro::Task<> PhonePasswordSetupController::finishPasswordSetup(std::shared_ptr<app::dialogs::PageContext> page,
                                                                QString newPassword) {
    if (state().busy) co_return;
    const auto pendingNotifier = ref().read(pendingPasswordSetupProvider.notifier());
    const auto pending = pendingNotifier->current();
    if (!pending) {
        if (page->isShown()) {
            page->toast(QStringLiteral("验证已过期，请重新验证验证码"));
            page->go(phoneFlowLocationKeepingReturnTo(page->location(), PhoneFlowScreen::smsLogin));
        }
        co_return;
    }
    auto self = selfGuard();
    BusyGuard busy([this](bool value) { setBusy(value); });
    auto* client = ref().read(app::state::clientProvider);
    const QString label = QStringLiteral("PhonePasswordSetupController.finishPasswordSetup");
    try {
        const auto grant = co_await client->smsIdp().finishLogin(pending->loginToken, pending->phone, newPassword);
        co_await client->authSessionManager().updateSignedInUser(grant);
    } catch (...) {
        const auto error = std::current_exception();
        if (page->isShown()) {
            const auto login = errorRecordOf<protocol::models::SmsLoginException>(error);
            if (login && login->reason() == protocol::models::SmsLoginExceptionReason::invalid) {
                app::dialogs::presentPageError(*page,
                                 app::errors::CodedAppError(app::errors::AppErrorCode::validation, failureText(error),
                                                            QStringLiteral("短信验证已失效，请返回重新获取验证码"),
                                                            error),
                                 label);
            } else {
                app::dialogs::reportPageError(*page, error, label);
            }
        }
        // The pending record stays, so another password can be tried.
        co_return;
    }
    if (!page->isShown()) co_return;
    // Signed in now: the page shows the status screens while answers are
    // missing, and the redirect takes the user on.
    page->go(phoneFlowLocationKeepingReturnTo(page->location(), PhoneFlowScreen::smsLogin));
    busy.release();
    try {
        co_await saveLastLoginMethod(LastLoginMethod::sms);
        if (isMounted()) ref().invalidate(lastLoginMethodProvider);
        pendingNotifier->clear();
    } catch (...) {
        const auto error = std::current_exception();
        qDebug().noquote() << QStringLiteral("设密成功后记账步骤失败（已忽略）: ") + failureText(error) + u'\n' +
                                  platform::stackTraceOf(error).toString();
    }
}

}  // namespace account::sign_in
