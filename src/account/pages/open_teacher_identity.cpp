/*
 * Asks for confirmation and then adds the author role in a detached coroutine, so the caller waits
 * for the question but not for the server. The addition first closes routes around the sheet, then
 * calls the user state, and reports through a second page context, since the sheet is usually
 * closed by then. The container is held by reference throughout and must outlive the detached
 * work.
 */
#include "account/pages/open_teacher_identity.h"

#include "app/dialogs/page_context.h"
#include "account/pages/caller_message.h"
#include "account/pages/first_use_manifesto_schedule.h"
#include "account/pages/user_type_providers.h"
#include "account/user_state.h"
#include "app/dialogs/pop_captured_route.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"

namespace account::pages {

QCoro::Task<> addTeacherIdentity(std::shared_ptr<app::dialogs::PageContext> sheet, platform::state::Container& container,
                                 std::shared_ptr<app::dialogs::PageContext> toastContext, int popCount) {
    if (!sheet->isShown()) co_return;
    // popCount is an upper limit: with 2 asked for and one route that can close, the second pop()
    // returns false and the loop stops.
    for (int i = 0; i < popCount; ++i) {
        if (!sheet->pop()) break;
    }
    const auto userState = container.read(userStateProvider.notifier());
    const auto roleView = container.read(isAuthorProvider.notifier());
    // The failure is kept rather than handled in the catch block, so that one isShown() test
    // covers both outcomes.
    std::exception_ptr failure;
    try {
        co_await userState->addUser({.isAuthor = true});
    } catch (...) {
        failure = std::current_exception();
    }
    // With the toast's view gone, a successful addition also ends here: the role view stays as it
    // was and no manifesto is scheduled.
    if (!toastContext->isShown()) co_return;
    if (failure) {
        toastContext->toast(QStringLiteral("开通失败"), serverOrClientMessage(failure).value_or(QString()));
        co_return;
    }
    roleView->set(true);
    toastContext->toast(QStringLiteral("已开通教师身份"), QStringLiteral("读者身份仍保留"));
    // Read after the addition, so the manifesto gets the user as the state holds it now; both a
    // missing value and an empty user skip it.
    const auto state = container.read(userStateProvider);
    if (const UserValue* user = state.valueOrNull(); user && *user)
        scheduleFirstUseManifesto(toastContext->view(), **user);
}

QCoro::Task<> openTeacherIdentity(QWidget* context, platform::state::Container& container,
                                  std::shared_ptr<app::dialogs::PageContext> toastContext, int popCount) {
    // The context may be destroyed while the question is open; it then arrives below as null
    // instead of a dangling pointer.
    const QPointer<QWidget> guarded(context);
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [] {
            auto* dialog = new platform::ui::Dialog(
                QStringLiteral("开通教师身份"),
                QStringLiteral("开通后将为您增加教师身份，读者身份仍保留。教师身份开通后不能自行取消。"));
            dialog->setActionsAxis(Qt::Horizontal);
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::secondary, false);
            dialog->addCloseAction(QStringLiteral("立即开通"), platform::ui::ButtonVariant::primary, true);
            return dialog;
        },
        context);
    // An invalid QVariant converts to false, so a dialog closed without an answer counts as a
    // refusal.
    if (!answer.toBool()) co_return;
    platform::async::startDetached(
        addTeacherIdentity(std::make_shared<app::dialogs::WidgetPageContext>(guarded.data()), container, std::move(toastContext), popCount),
        QStringLiteral("openTeacherIdentity"));
}

}  // namespace account::pages
