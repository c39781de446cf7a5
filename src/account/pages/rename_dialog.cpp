/*
 * Shows the rename dialog and carries out the rename when it is confirmed. The dialog's builder
 * wires the confirm button to submitRename(), which runs detached with two contexts: the dialog's
 * for refusals and failures, and the page's for the success message, which has to outlast the
 * dialog. The dialog closes only after a successful call, so a failed attempt leaves the typed
 * name in place for another try.
 */
#include "account/pages/rename_dialog.h"

#include "app/dialogs/page_context.h"
#include "account/pages/caller_message.h"
#include "account/pages/settings_account.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

#include <QTimer>
#include <QVBoxLayout>

namespace account::pages {

QCoro::Task<> submitRename(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> page,
                           std::shared_ptr<app::dialogs::PageContext> dialog, QString text) {
    // Outer white space is dropped before the test and the call: a field of three blanks is
    // refused as empty, and " Ann " is sent as "Ann".
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        dialog->toast(QStringLiteral("用户名不能为空"));
        co_return;
    }
    // Held for the whole call: the rename ends by reloading the user state,
    // which it must do even when the settings page closed meanwhile.
    const auto keep = container.listen(settingsAccountProvider, [](const auto&) {});
    const auto account = container.read(settingsAccountProvider.notifier());
    try {
        co_await account->changeName(name);
    } catch (...) {
        const auto error = std::current_exception();
        // Only the message depends on the dialog still being there; a failure after it was closed
        // ends silently.
        if (dialog->isShown())
            dialog->toast(serverExceptionMessage(error).value_or(QStringLiteral("修改失败，请检查网络后重试")));
        co_return;
    }
    // If the user closed the dialog during the call, pop() must not run, as there is no dialog
    // left for it to close. The success message is skipped as well, although the name has changed.
    if (!dialog->isShown()) co_return;
    dialog->pop();
    if (page->isShown()) page->toast(QStringLiteral("用户名修改成功"));
}

QCoro::Task<> showRenameDialog(QWidget* context, platform::state::Container& container, QString currentName) {
    // Made before the dialog exists, so it stands for the widget underneath and stays usable once
    // the dialog has closed.
    auto page = std::make_shared<app::dialogs::WidgetPageContext>(context);
    co_await app::dialogs::showAppDialog(
        [&container, page, currentName] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("修改用户名"));
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            auto* note = new platform::ui::Label(QStringLiteral("用户名会经过内容审核，请避免违规内容。"),
                                                 platform::ui::TextRole::small,
                                                 platform::ui::ColorRole::mutedForeground);
            note->setWordWrap(true);
            column->addWidget(note);
            auto* field = new platform::ui::TextField;
            field->setObjectName(QStringLiteral("rename-field"));
            field->setText(currentName);
            field->setPlaceholderText(QStringLiteral("请输入新的用户名"));
            column->addWidget(field);
            dialog->setBody(body);
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
            // A plain button rather than a close action like the cancel button: the dialog has to
            // stay open while the call runs and after a failure.
            auto* confirm = new platform::ui::Button(QStringLiteral("确认"));
            confirm->setObjectName(QStringLiteral("rename-confirm"));
            // The dialog is the connection's context object, so the handler, which uses the raw
            // dialog and field pointers, is disconnected when the dialog is destroyed. The text is
            // read at the click, not when the dialog is built.
            QObject::connect(confirm, &QAbstractButton::clicked, dialog, [&container, page, dialog, field] {
                platform::async::startDetached(
                    submitRename(container, page, std::make_shared<app::dialogs::WidgetPageContext>(dialog), field->text()),
                    QStringLiteral("submitRename"));
            });
            dialog->addAction(confirm);
            (new platform::ui::Form(dialog))->addPrimary(confirm);
            // Focus is set on the next turn of the event loop, once the builder has returned the
            // dialog. With the line edit as context, the call is dropped if it is destroyed first.
            QTimer::singleShot(0, field->lineEdit(), [edit = field->lineEdit()] { edit->setFocus(); });
            return dialog;
        },
        context);
}

}  // namespace account::pages
