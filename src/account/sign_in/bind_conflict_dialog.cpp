#include "account/sign_in/bind_conflict_dialog.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"

namespace account::sign_in {

namespace {

constexpr int kBindAndLogin = 1;

}  // namespace

const platform::state::Provider<std::shared_ptr<BindConflictPrompt>> bindConflictPromptProvider(
    QStringLiteral("bindConflictPromptProvider"),
    [](platform::state::Ref&) -> std::shared_ptr<BindConflictPrompt> { return std::make_shared<BindConflictDialog>(); });

QCoro::Task<std::optional<SmsBindFinishDecision>> BindConflictDialog::ask(app::dialogs::PageContext& page, BindResult result) {
    QWidget* view = page.view();
    if (!view) co_return std::nullopt;
    const auto answer = co_await app::dialogs::showAppDialog(
        [result] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("手机号已绑定其他账号"));
            dialog->descriptionLabel()->setTextFormat(Qt::PlainText);
            dialog->setDescription(bindConflictBody(*result));
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
            auto* confirm = dialog->addCloseAction(QStringLiteral("绑定并登录"), platform::ui::ButtonVariant::primary,
                                                   kBindAndLogin);
            confirm->setEnabled(result->bindAndLoginEnabled);
            return dialog;
        },
        view);
    if (answer.isValid() && answer.toInt() == kBindAndLogin) co_return SmsBindFinishDecision::bindAndLogin;
    co_return std::nullopt;
}

}  // namespace account::sign_in
