/*
 * Holds two screens that end in setting a password: one for a forgotten password, which first
 * verifies the phone by code, and one that continues from an already verified code handed over by
 * another step. Both draw themselves from state kept in the container, through a watcher, and send
 * presses to a controller as tasks. Leaving by the back button clears that state first, then pops
 * the page or, with no page to pop, goes to a sign-in step.
 */
#include "account/sign_in/password_reset_screen.h"

#include "account/auth_navigation.h"
#include "app/dialogs/page_context.h"
#include "account/sign_in/auth_form_layout.h"
#include "account/sign_in/labeled_text_field.h"
#include "account/sign_in/password_setup_form.h"
#include "account/sign_in/phone_code_form.h"
#include "account/sign_in/pending_password_setup.h"
#include "account/sign_in/phone_password_reset_controller.h"
#include "account/sign_in/phone_password_setup_controller.h"
#include "account/sign_in/step_widgets.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/progress_spinner.h"

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace account::sign_in {

using app::router::PhoneFlowScreen;

namespace {

QWidget* spinnerBody() {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    // Equal stretches above and below keep the spinner in the middle of whatever height the body
    // gets.
    layout->addStretch(1);
    layout->addWidget(new platform::ui::ProgressSpinner, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return body;
}

platform::ui::Button* backButton() { return platform::ui::Button::iconButton(platform::ui::icons::arrowBack); }

}  // namespace

PasswordResetScreen::PasswordResetScreen(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container), page_(std::make_shared<app::dialogs::WidgetPageContext>(this)) {
    using platform::ui::Button;
    auto controller = [this] { return container_.read(phonePasswordResetControllerProvider.notifier()); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The header is outside body_, so the title and the back button stay in place while the
    // spinner is shown.
    header_ = new platform::ui::PageHeader(QStringLiteral("忘记密码"));
    auto* back = backButton();
    header_->addLeading(back);
    outer->addWidget(header_);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Starts empty; updateFromState picks the text for the current stage.
    explanation_ = stepExplanation(QString());
    layout->addWidget(explanation_);
    // One form serves both the phone and the code stage. Its two actions return the controller's
    // tasks, so the form can follow them.
    codeForm_ = new PhoneCodeForm({
        .send = [this, controller](QString phone) {
            return runKeepingAlive(controller(), &PhonePasswordResetController::startPasswordReset, page_,
                                   std::move(phone));
        },
        .verify = [this, controller](QString code, QString phone) {
            return runKeepingAlive(controller(), &PhonePasswordResetController::verifyCode, page_, std::move(code),
                                   std::move(phone));
        },
        .owner = QStringLiteral("PasswordResetScreen"),
    });
    layout->addWidget(codeForm_);
    // These widgets belong to codeForm_; the members are shortcuts to them.
    phone_ = codeForm_->phoneField();
    code_ = codeForm_->codeField();
    send_ = codeForm_->sendButton();
    verify_ = codeForm_->verifyButton();
    resend_ = codeForm_->resendButton();
    form_ = new PasswordSetupForm(container, QStringLiteral("新短信密码"), QStringLiteral("请输入新的短信密码"),
                                  QStringLiteral("重置密码"), [this, controller](QString password) {
                                      // The password form's handler returns nothing, so the task
                                      // is detached here and named by its label.
                                      platform::async::startDetached(controller()->finishPasswordReset(page_, password),
                                                                     QStringLiteral("PasswordResetScreen.finish"));
                                  });
    layout->addWidget(form_);
    auto* toLogin = stepLink(QStringLiteral("返回手机号密码登录"));
    layout->addWidget(toLogin, 0, Qt::AlignHCenter);

    auto* bodyHolder = new QWidget;
    // Index 0 is the form and 1 the spinner; showsProgress and updateFromState depend on this
    // order.
    body_ = new QStackedLayout(bodyHolder);
    body_->addWidget(new AuthFormLayout(column));
    body_->addWidget(spinnerBody());
    outer->addWidget(bodyHolder, 1);

    connect(back, &QAbstractButton::clicked, this, [this] { this->back(); });
    connect(toLogin, &QAbstractButton::clicked, this, [this, controller] {
        // The progress of the reset is held by the controller, not by this screen, so both ways
        // out reset it explicitly.
        controller()->reset();
        page_->go(phoneFlowLocationKeepingReturnTo(page_->location(), PhoneFlowScreen::passwordLogin));
    });

    // Created after the widgets, since updateFromState writes to them, and refreshed once watcher_
    // itself is set.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateFromState(); });
    watcher_->refresh();
}

bool PasswordResetScreen::showsProgress() const { return body_->currentIndex() == 1; }

void PasswordResetScreen::back() {
    container_.read(phonePasswordResetControllerProvider.notifier())->reset();
    // pop() is false both when there is no page to return to and when this one is gone. A page
    // opened directly has no history: pop() gives false, isShown() true, and the next line goes to
    // the password login. A page no longer shown must not navigate.
    if (page_->pop() || !page_->isShown()) return;
    page_->go(phoneFlowLocationKeepingReturnTo(page_->location(), PhoneFlowScreen::passwordLogin));
}

void PasswordResetScreen::updateFromState() {
    const auto state = watcher_->watch(phonePasswordResetControllerProvider);
    // The stage follows from two optional values, and the token wins. With neither set it is the
    // phone stage, with just the request id the code stage, and with a token the new-password
    // stage, whether or not the id is still there.
    const bool newPassword = state.resetToken.has_value();
    const bool codeStage = !newPassword && state.resetRequestId.has_value();
    header_->setTitle(newPassword ? QStringLiteral("重置短信密码") : QStringLiteral("忘记密码"));
    // Switching the index only hides the form, so its text survives a busy period.
    body_->setCurrentIndex(state.busy ? 1 : 0);
    explanation_->setText(newPassword ? QStringLiteral("验证码已通过，请设置新的短信密码。")
                          : codeStage ? QStringLiteral("请输入收到的短信验证码；验证通过后即可设置新的短信密码。")
                                      : QStringLiteral("输入已绑定手机号后，我们会发送短信验证码用于重置密码。"));
    // Typing does not change the state; a changed state replaces the text.
    if (!seen_ || seen_->first != state.phone) phone_->setText(state.phone.value_or(QString()));
    // The first run has nothing to compare with and writes the fields; a value missing from the
    // state empties its field.
    if (!seen_ || seen_->second != state.verificationCode) code_->setText(state.verificationCode.value_or(QString()));
    // Remembers the state's values, not the fields' text. If the state has no phone, the user
    // types "138" and a busy change arrives still without a phone, the values match and "138"
    // stays.
    seen_.emplace(state.phone, state.verificationCode);
    codeForm_->setStage(newPassword ? PhoneCodeForm::Stage::verified
                        : codeStage ? PhoneCodeForm::Stage::code
                                    : PhoneCodeForm::Stage::phone);
    // The new-password form appears only with a token, the proof that the code was accepted.
    form_->setVisible(newPassword);
}

// Uses two nested stacks: stack_ swaps the whole page, header included, for a progress view when
// there is no hand-over, while body_ swaps just the form for a spinner when the controller is
// busy.
PasswordSetupScreen::PasswordSetupScreen(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container), page_(std::make_shared<app::dialogs::WidgetPageContext>(this)) {
    auto* formPage = new QWidget;
    auto* outer = new QVBoxLayout(formPage);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* header = new platform::ui::PageHeader(QStringLiteral("设置短信密码"));
    auto* back = backButton();
    header->addLeading(back);
    outer->addWidget(header);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(stepExplanation(QStringLiteral("验证码已通过，请设置短信密码后继续。")));
    phone_ = new LabeledTextField(QStringLiteral("手机号"), QString());
    // Phone and code come from the step before and are shown for information, so neither can be
    // edited.
    phone_->setEditable(false);
    code_ = new LabeledTextField(QStringLiteral("验证码"), QString());
    code_->setEditable(false);
    layout->addWidget(phone_);
    layout->addWidget(code_);
    form_ = new PasswordSetupForm(container, QStringLiteral("设置短信密码"), QStringLiteral("请输入短信密码"),
                                  QStringLiteral("设置密码并继续"), [this](QString password) {
                                      // Only the password is passed on; the phone and the code are
                                      // not read back from the fields.
                                      platform::async::startDetached(
                                          container_.read(phonePasswordSetupControllerProvider.notifier())
                                              ->finishPasswordSetup(page_, password),
                                          QStringLiteral("PasswordSetupScreen.finish"));
                                  });
    layout->addWidget(form_);
    auto* bodyHolder = new QWidget;
    body_ = new QStackedLayout(bodyHolder);
    body_->addWidget(new AuthFormLayout(column));
    body_->addWidget(spinnerBody());
    outer->addWidget(bodyHolder, 1);

    stack_ = new QStackedLayout(this);
    // Index 0 is the page and 1 the progress view, which showsProgress reports. A busy controller
    // does not count there, since it changes body_ alone.
    stack_->addWidget(formPage);
    stack_->addWidget(new AuthProgressView);

    connect(back, &QAbstractButton::clicked, this, [this] {
        // The hand-over lives in the container and would outlast this screen, so it is dropped
        // before leaving.
        container_.read(pendingPasswordSetupProvider.notifier())->clear();
        // Navigates only if nothing was popped and the page is still shown.
        if (page_->pop() || !page_->isShown()) return;
        page_->go(phoneFlowLocationKeepingReturnTo(page_->location(), PhoneFlowScreen::smsLogin));
    });

    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateFromState(); });
    watcher_->refresh();
}

bool PasswordSetupScreen::showsProgress() const { return stack_->currentIndex() == 1; }

void PasswordSetupScreen::updateFromState() {
    // Both providers are read before the branch, although the state is used only when there is a
    // hand-over.
    const auto pending = watcher_->watch(pendingPasswordSetupProvider);
    const auto state = watcher_->watch(phonePasswordSetupControllerProvider);
    if (!pending) {
        stack_->setCurrentIndex(1);
        // Updates can repeat while the hand-over is missing; the flag lets only the first of them
        // schedule the navigation.
        if (leaving_) return;
        leaving_ = true;
        // Without the hand-over there is nothing to set: back to the SMS
        // step, quietly.
        const QPointer<PasswordSetupScreen> guard(this);
        // The first update can come from the constructor, before the page is in place, so the
        // navigation waits for the end of the frame. The guard covers a screen closed before then.
        platform::async::addPostFrameCallback([guard] {
            if (!guard) return;
            guard->container_.read(pendingPasswordSetupProvider.notifier())->clear();
            guard->page_->go(phoneFlowLocationKeepingReturnTo(guard->page_->location(), PhoneFlowScreen::smsLogin));
        });
        return;
    }
    // A hand-over is present, so a later loss of it may schedule the way back again.
    leaving_ = false;
    stack_->setCurrentIndex(0);
    body_->setCurrentIndex(state.busy ? 1 : 0);
    // Safe to repeat on each update: setText leaves a field alone when its text is already the
    // same.
    phone_->setText(pending->phone);
    code_->setText(pending->verificationCode);
}

}  // namespace account::sign_in
