/*
 * Asks one yes-or-no question in a dialog and turns the value it closes with into a bool, where
 * only the confirm button gives true.
 */
#include "app/dialogs/confirm_leave_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"

namespace app::dialogs {
namespace ui = platform::ui;

QCoro::Task<bool> confirmDialogResult(QWidget* context, QString message) {
    if (context == nullptr) co_return false;
    const QVariant answer = co_await showAppDialog(
        [message] {
            auto* dialog = new ui::Dialog(QString::fromUtf8(kConfirmLeaveTitle), message);
            dialog->setObjectName(QStringLiteral("confirm-leave-dialog"));
            dialog->titleLabel()->setTextFormat(Qt::PlainText);
            // Plain text, so that markup in the message is shown as typed instead of being
            // rendered.
            dialog->descriptionLabel()->setTextFormat(Qt::PlainText);
            dialog->addCloseAction(QString::fromUtf8(kConfirmLeaveCancel), ui::ButtonVariant::ghost, false);
            auto* confirm =
                dialog->addCloseAction(QString::fromUtf8(kConfirmLeaveConfirm), ui::ButtonVariant::outline, true);
            confirm->setObjectName(QStringLiteral("confirm-leave-confirm"));
            confirm->setDestructiveText(true);
            return dialog;
        },
        context);
    // An invalid QVariant, an answer without a value, counts as not confirmed.
    co_return answer.isValid() && answer.toBool();
}

}  // namespace app::dialogs
