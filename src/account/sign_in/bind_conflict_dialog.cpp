/*
 * Asks whether to bind a phone number that already belongs to another account, and turns the
 * dialog's close value into an answer. The answer is told twice: through the callback as the
 * dialog starts to close, and as the task's result once showing has ended. Both go through
 * answerOf, so they read a value alike.
 */
#include "account/sign_in/bind_conflict_dialog.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"

#include <QPointer>

namespace account::sign_in {

namespace {

// Must not be 0, which QVariant::toInt gives for a value it cannot convert.
constexpr int kBindAndLogin = 1;

}  // namespace

const platform::state::Provider<std::shared_ptr<BindConflictPrompt>> bindConflictPromptProvider(
    QStringLiteral("bindConflictPromptProvider"),
    [](platform::state::Ref&) -> std::shared_ptr<BindConflictPrompt> { return std::make_shared<BindConflictDialog>(); });

namespace {

// Only a valid value equal to 1 confirms; closing with anything else, or with no value, counts as
// a refusal.
BindConflictPrompt::Answer answerOf(const QVariant& value) {
    if (value.isValid() && value.toInt() == kBindAndLogin) return SmsBindFinishDecision::bindAndLogin;
    return std::nullopt;
}

}  // namespace

QCoro::Task<BindConflictPrompt::Answer> BindConflictDialog::ask(app::dialogs::PageContext& page, BindResult result,
                                                                std::function<void(Answer)> answered) {
    QWidget* view = page.view();
    if (!view) co_return std::nullopt;
    // Shared with the builder, which fills it in when it runs; the QPointer turns null if the
    // dialog is destroyed.
    auto built = std::make_shared<QPointer<QWidget>>();
    auto showing = app::dialogs::showAppDialog(
        [result, built] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("手机号已绑定其他账号"));
            // Set before the text, so that markup-like characters in the body appear literally
            // instead of being detected as rich text.
            dialog->descriptionLabel()->setTextFormat(Qt::PlainText);
            dialog->setDescription(bindConflictBody(*result));
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
            auto* confirm = dialog->addCloseAction(QStringLiteral("绑定并登录"), platform::ui::ButtonVariant::primary,
                                                   kBindAndLogin);
            confirm->setEnabled(result->bindAndLoginEnabled());
            *built = dialog;
            return dialog;
        },
        view);
    // The dialog is open by now, in its route: its answer is told at the
    // close, not after the fade.
    if (auto* route = *built ? platform::ui::ModalRoute::of(*built) : nullptr; route && answered) {
        // With the route as context, the connection ends together with it.
        QObject::connect(route, &platform::ui::ModalRoute::closing, route,
                         [answered](const QVariant& value) { answered(answerOf(value)); });
    }
    co_return answerOf(co_await std::move(showing));
}

}  // namespace account::sign_in
