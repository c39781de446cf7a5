/*
 * Shows a two-button dialog and awaits its answer as a bool, with a dismissal read as no.
 */
#include "admin/panels/console_confirm.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/button.h"

namespace admin {

QCoro::Task<bool> askConsoleConfirm(QWidget* context, ConsoleConfirmTexts texts) {
    // The texts move into the builder, which therefore doesn't depend on the caller's copy.
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [texts = std::move(texts)]() -> QWidget* {
            auto* dialog = new platform::ui::Dialog(texts.title, texts.body);
            dialog->setObjectName(QStringLiteral("admin-console-confirm"));
            // The last argument is the value the dialog closes with, and it comes back as `answer`
            // below.
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline, false);
            auto* confirm = dialog->addCloseAction(texts.confirmLabel, platform::ui::ButtonVariant::primary, true);
            confirm->setObjectName(texts.confirmKey);
            return dialog;
        },
        context);
    co_return answer.isValid() && answer.toBool();
}

}  // namespace admin
