#include "account/sign_in/phone_bind_page.h"

#include "app/dialogs/page_context.h"
#include "account/sign_in/auth_form_layout.h"
#include "account/sign_in/labeled_text_field.h"
#include "account/sign_in/phone_code_form.h"
#include "account/sign_in/phone_bind_controller.h"
#include "account/sign_in/step_widgets.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace account::sign_in {

PhoneBindPage::PhoneBindPage(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container), page_(std::make_shared<app::dialogs::WidgetPageContext>(this)) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(stepTitle(QStringLiteral("绑定手机号")));
    auto controller = [this] { return container_.read(phoneBindControllerProvider.notifier()); };
    codeForm_ = new PhoneCodeForm({
        .send = [this, controller](QString phone) {
            return runKeepingAlive(controller(), &PhoneBindController::startBind, page_, std::move(phone));
        },
        .verify = [this, controller](QString code, QString phone) {
            return runKeepingAlive(controller(), &PhoneBindController::verifyCode, page_, std::move(code),
                                   std::move(phone));
        },
        .owner = QStringLiteral("PhoneBindPage"),
    });
    layout->addWidget(codeForm_);
    phone_ = codeForm_->phoneField();
    code_ = codeForm_->codeField();
    send_ = codeForm_->sendButton();
    verify_ = codeForm_->verifyButton();

    stack_ = new QStackedLayout(this);
    stack_->addWidget(new AuthFormLayout(column));
    stack_->addWidget(new AuthProgressView);

    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateFromState(); });
    watcher_->refresh();
}

bool PhoneBindPage::showsProgress() const { return stack_->currentIndex() == 1; }

void PhoneBindPage::updateFromState() {
    const auto state = watcher_->watch(phoneBindControllerProvider);
    stack_->setCurrentIndex(state.busy ? 1 : 0);
    codeForm_->setStage(state.bindRequestId ? PhoneCodeForm::Stage::code : PhoneCodeForm::Stage::phone);
}

}  // namespace account::sign_in
