/*
 * Asks for an invite code, sends it to the server, and closes with true once the code is bound. A
 * press or Enter starts confirm(), which locks the buttons, awaits the call, and then either
 * closes the dialog or shows the error and unlocks them for another try. showInviteCodeBindDialog
 * opens the dialog and, on a true result, follows it with a success notice.
 */
#include "commerce/invites/invite_code_bind_dialog.h"

#include "app/dialogs/provider_scope.h"
#include "app/state/client_provider.h"
#include "commerce/balance/views/busy_button.h"
#include "commerce/invites/invite_bind_status.h"
#include "commerce/invites/invite_code_binding.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

#include <QVBoxLayout>

namespace commerce::invites {

InviteCodeBindDialog::InviteCodeBindDialog(platform::state::Container& container, QWidget* parent)
    : Dialog(QStringLiteral("填写邀请码"), {}, parent), container_(container) {
    setObjectName(QStringLiteral("invite-code-bind-dialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new platform::ui::Label(QStringLiteral("邀请码"), platform::ui::TextRole::label));
    field_ = new platform::ui::TextField;
    field_->setPlaceholderText(kEnterInviteCodeText);
    column->addWidget(field_);
    error_ = new platform::ui::Label({}, platform::ui::TextRole::small, platform::ui::ColorRole::destructive);
    // The server's message, never read as markup.
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);
    setBody(body);

    cancel_ = new platform::ui::Button(QStringLiteral("取消"), platform::ui::ButtonVariant::secondary);
    // Closes without a value, so toBool() in showInviteCodeBindDialog gives false and no notice
    // follows.
    connect(cancel_, &QAbstractButton::clicked, this, [this] { platform::ui::closeModalOf(this); });
    addAction(cancel_);
    confirm_ = new commerce::balance::BusyButton(QStringLiteral("确认"), platform::ui::ButtonVariant::primary);
    const auto press = [this] {
        // Disabling the button does not stop Enter in the field, so binding_ is what keeps a
        // second request from starting.
        if (!binding_) platform::async::startDetached(confirm(), QStringLiteral("InviteCodeBindDialog.confirm"));
    };
    connect(confirm_, &QAbstractButton::clicked, this, press);
    connect(field_, &platform::ui::TextField::returnPressed, this, press);
    addAction(confirm_);
    field_->lineEdit()->setFocus();
}

void InviteCodeBindDialog::setBinding(bool binding) {
    binding_ = binding;
    cancel_->setEnabled(!binding);
    confirm_->setEnabled(!binding);
    confirm_->setBusy(binding);
}

// An empty optional clears both the message and the field's error mark.
void InviteCodeBindDialog::setBindError(const std::optional<QString>& error) {
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    field_->setError(error.has_value());
}

QCoro::Task<> InviteCodeBindDialog::confirm() {
    const QString text = field_->text();
    // Trimming serves this test only: "  " is refused here, while " AB1 " goes to bindInviteCode
    // with its spaces.
    if (text.trimmed().isEmpty()) {
        setBindError(kEnterInviteCodeText);
        co_return;
    }
    auto* client = container_.read(app::state::clientProvider);
    if (!client) co_return;
    // The dialog can be destroyed while the call runs, so no member may be touched after the await
    // until this pointer is checked.
    const QPointer self(this);
    // Set before the first suspension, so that a further press already finds binding_ true.
    setBinding(true);
    setBindError(std::nullopt);
    const auto outcome = co_await bindInviteCode(*client, text);
    if (!self) co_return;
    if (outcome.bound) {
        // Comes before closing, so that a reader that asks once the dialog is gone does not get
        // the old status. The buttons stay locked on this path.
        container_.invalidate(inviteBindStatusProvider);
        platform::ui::closeModalOf(this, true);
        co_return;
    }
    setBindError(outcome.error.value_or(kBindFailedText));
    setBinding(false);
}

QCoro::Task<> showInviteCodeBindDialog(QWidget* context) {
    auto* container = app::dialogs::ProviderScope::containerOf(context);
    if (!context || !container) co_return;
    const QPointer<QWidget> opener(context);
    const QVariant closed = co_await platform::ui::showDialog(
        context, [container] { return new InviteCodeBindDialog(*container); });
    // The binding dialog is closed by now; the notice opens on its opener.
    if (closed.toBool() && opener)
        platform::async::startDetached(
            [](QPointer<QWidget> on) -> QCoro::Task<> {
                // The opener is a parameter, not a capture: parameters are copied into the
                // coroutine frame, while captures would die with the temporary lambda. The notice
                // runs detached, so the caller resumes without waiting for it to be dismissed.
                if (on)
                    (void)co_await platform::ui::showDialog(on, [] {
                        return platform::ui::noticeDialog(QStringLiteral("邀请码绑定成功"), QStringLiteral("邀请关系已建立。"));
                    });
            }(opener),
            QStringLiteral("showInviteCodeBindDialog.success"));
}

}  // namespace commerce::invites
