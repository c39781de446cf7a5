/*
 * Asks for confirmation before an account is deleted and starts the deletion only from a long
 * press; a short press gives an explaining toast. The coroutine waits for the dialog, while the
 * deletion runs detached with two page contexts, one for the widget beneath and one for the dialog
 * itself.
 */
#include "account/pages/delete_account_dialog.h"

#include "app/dialogs/page_context.h"
#include "account/pages/account_deletion.h"
#include "account/pages/long_press_button.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/toaster.h"

namespace account::pages {

QCoro::Task<> showDeleteAccountDialog(QWidget* context, platform::state::Container& container) {
    // Shared, because the press handler and the detached deletion hold it too and may need it
    // after this coroutine has moved on.
    auto page = std::make_shared<app::dialogs::WidgetPageContext>(context);
    co_await app::dialogs::showAppDialog(
        [&container, page] {
            auto* dialog = new platform::ui::Dialog(
                QStringLiteral("您确定要销毁账户吗？"),
                QStringLiteral("销毁账户后，您将无法再登录本账号。我们将删除或匿名化您的个人账号资料、草稿题谱、学习记录与社交关系等个人域数据；您已发布的题谱内容、他人已获授权的学习权益，以及依法须留存的支付/审计记录，可能按协议保留、冻结或去标识化处理，不会随注销一并恢复给您。此操作不可撤销，请谨慎确认。"));
            dialog->setActionsAxis(Qt::Horizontal);
            dialog->addCloseAction(QStringLiteral("返回"), platform::ui::ButtonVariant::outline);
            auto* confirm =
                new LongPressButton(QStringLiteral("长按此处确定"), platform::ui::ButtonVariant::destructive);
            confirm->setObjectName(QStringLiteral("delete-account-confirm"));
            QObject::connect(confirm, &LongPressButton::shortPressed, dialog, [dialog] {
                // Without a toaster for the dialog the short press has no visible effect.
                if (auto* toaster = platform::ui::Toaster::of(dialog)) {
                    toaster->show({.title = QString::fromUtf8(kLongPressHintTitle),
                                   .description = QString::fromUtf8(kLongPressHintText),
                                   .icon = platform::ui::icons::warning});
                }
            });
            // The container is captured by reference and has to outlive the dialog. The dialog as
            // context object ends the connection with it.
            QObject::connect(confirm, &LongPressButton::longPressed, dialog, [&container, page, dialog] {
                platform::async::startDetached(
                    deleteAccountConfirmed(container, page, std::make_shared<app::dialogs::WidgetPageContext>(dialog)),
                    QStringLiteral("deleteAccountConfirmed"));
            });
            // A plain action rather than a close action, because the dialog has to stay open after
            // a short press.
            dialog->addAction(confirm);
            return dialog;
        },
        context);
}

}  // namespace account::pages
