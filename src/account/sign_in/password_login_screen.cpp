/*
 * Shows the password sign-in form, a progress view or a load failure, depending on the state of
 * the login controller. User input goes to the controller, and its state comes back through the
 * watcher into updateFromState, which sets the widgets. Saved values are filled in once, in a
 * callback after the first frame that follows a loaded state. The list of saved accounts floats
 * over the form, outside its layout, and is rebuilt at each opening from the accounts last seen in
 * the state.
 */
#include "account/sign_in/password_login_screen.h"

#include "account/agreement_consent_row.h"
#include "account/auth_navigation.h"
#include "account/last_login_badge.h"
#include "app/dialogs/page_context.h"
#include "account/sign_in/auth_form_layout.h"
#include "account/sign_in/labeled_text_field.h"
#include "account/sign_in/password_input_field.h"
#include "account/sign_in/password_rule_list.h"
#include "account/sign_in/password_setup_form.h"
#include "account/sign_in/password_validation.h"
#include "account/sign_in/phone_password_login_controller.h"
#include "account/sign_in/step_widgets.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/app_config_provider.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/surface.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme.h"
#include "platform/ui/themed.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace account::sign_in {

using app::router::PhoneFlowScreen;

namespace {

// Wraps a field for controller tasks that may finish after the screen has closed. Once the field
// is gone, reading gives an empty string and writing does nothing.
EditableText editable(LabeledTextField* field) {
    const QPointer<LabeledTextField> guard(field);
    return {[guard] { return guard ? guard->text() : QString(); },
            [guard](const QString& text) {
                if (guard) guard->field()->setText(text);
            }};
}

// The list of saved accounts, drawn as a popover card over the form.
class SavedAccountList final : public platform::ui::Themed<QWidget> {
public:
    using Themed::Themed;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& colors = theme().colors;
        // The half-pixel inset centres the one-pixel border on whole pixels, so it is drawn sharp
        // and stays inside the widget.
        platform::ui::paintSurface(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), colors.popover,
                                   colors.border, 1, 8);
    }
};

}  // namespace

PasswordLoginScreen::PasswordLoginScreen(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container), page_(std::make_shared<app::dialogs::WidgetPageContext>(this)) {
    using platform::ui::Button;
    using platform::ui::ButtonVariant;
    const auto config = container.read(app::config::appConfigProvider);
    // Looks the controller up at each use instead of keeping a pointer to it.
    auto controller = [this] { return container_.read(phonePasswordLoginControllerProvider.notifier()); };

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(stepTitle(QStringLiteral("手机号密码登录")));
    layout->addWidget(stepExplanation(QStringLiteral(
        "仅适用于已设置短信密码的手机号账号；若该手机号尚未设置短信密码，请先使用短信登录并在验码后进入设密页。")));

    phone_ = newPhoneField();
    accountsButton_ = Button::iconButton(QStringLiteral("expand_more"));
    phone_->field()->layout();
    auto* phoneRow = new QHBoxLayout;
    phoneRow->setContentsMargins(0, 0, 0, 0);
    auto* phoneColumn = static_cast<QVBoxLayout*>(phone_->layout());
    // Moves the field into a row with the list button and puts that row back at index 1, under the
    // label.
    phoneColumn->removeWidget(phone_->field());
    phoneRow->addWidget(phone_->field(), 1);
    phoneRow->addWidget(accountsButton_);
    phoneColumn->insertLayout(1, phoneRow);
    layout->addWidget(phone_);

    // The saved accounts, just below the phone field, over the form.
    accountList_ = new SavedAccountList(this);
    new QVBoxLayout(accountList_);
    accountList_->layout()->setContentsMargins(4, 4, 4, 4);
    accountList_->hide();

    auto* passwordRow = new QHBoxLayout;
    password_ = new PasswordInputField(container, QStringLiteral("密码"), QStringLiteral("请输入密码"));
    // The box reports the choice to the controller; updateFromState later sets it from the state.
    remember_ = new RememberPasswordCheckbox(false, [controller](bool value) { controller()->setRememberPassword(value); });
    passwordRow->addWidget(password_, 1);
    passwordRow->addWidget(remember_, 0, Qt::AlignVCenter);
    layout->addLayout(passwordRow);
    layout->addWidget(new PasswordRulesHint(container));

    login_ = new AuthPrimaryButton(container, QStringLiteral("登录"), [this, controller] {
        // The password comes before the phone here. Both are read at the moment of the press.
        platform::async::startDetached(controller()->submit(page_, password_->text(), phone_->text()),
                                       QStringLiteral("PasswordLoginScreen.submit"));
    });
    login_->setMinimumWidth(AuthFormLayout::kFormWidth);
    loginBadge_ = new LastLoginBadge;
    layout->addWidget(withBadgeUnder(login_, loginBadge_));
    (new platform::ui::Form(column))->addPrimary(login_);

    consent_ = new AgreementConsentRow(false, [controller](bool value) { controller()->setAgreementAccepted(value); },
                                       config);
    layout->addWidget(consent_);

    auto* links = new QHBoxLayout;
    auto* forgot = stepLink(QStringLiteral("忘记密码"));
    auto* sms = stepLink(QStringLiteral("短信验证码登录/注册"));
    smsBadge_ = new LastLoginBadge;
    links->addStretch(1);
    links->addWidget(forgot, 0, Qt::AlignTop);
    links->addWidget(withBadgeUnder(sms, smsBadge_));
    links->addStretch(1);
    layout->addLayout(links);

    errorView_ = new QWidget;
    new QVBoxLayout(errorView_);

    stack_ = new QStackedLayout(this);
    // The order of these three gives the indices that updateFromState selects and shownPart
    // returns.
    stack_->addWidget(new AuthFormLayout(column));
    stack_->addWidget(new AuthProgressView);
    stack_->addWidget(errorView_);

    connect(forgot, &QAbstractButton::clicked, this,
            [this] { page_->go(phoneFlowLocationKeepingReturnTo(page_->location(), PhoneFlowScreen::passwordReset)); });
    connect(sms, &QAbstractButton::clicked, this,
            [this] { page_->go(phoneFlowLocationKeepingReturnTo(page_->location(), PhoneFlowScreen::smsLogin)); });
    connect(accountsButton_, &QAbstractButton::clicked, this, [this] { toggleAccountList(); });
    connect(phone_->field(), &platform::ui::TextField::textChanged, this, [this, controller](const QString& text) {
        platform::async::startDetached(controller()->onPhoneChanged(text, editable(password_)),
                                       QStringLiteral("PasswordLoginScreen.onPhoneChanged"));
    });
    // Presses on other widgets do not pass through this screen, so the filter sits on the
    // application. It is installed after accountList_ exists, because the filter reads it on a
    // mouse press.
    qApp->installEventFilter(this);

    // The watcher comes last because updateFromState uses the widgets above and watcher_ itself;
    // the first refresh waits until the pointer is stored.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateFromState(); });
    watcher_->refresh();
}

// Takes the filter off before the members and child widgets are torn down.
PasswordLoginScreen::~PasswordLoginScreen() { qApp->removeEventFilter(this); }

int PasswordLoginScreen::shownPart() const { return stack_->currentIndex(); }

void PasswordLoginScreen::updateFromState() {
    const auto value = watcher_->watch(phonePasswordLoginControllerProvider);
    const auto method = lastMethodOf(watcher_->watch(lastLoginMethodProvider));
    // Set before the early returns below, so the badges are right whichever part is shown.
    loginBadge_->setShown(method == LastLoginMethod::password);
    smsBadge_->setShown(method == LastLoginMethod::sms);
    // An error alone is not enough: if a value is still held, the form stays in use with that
    // value.
    if (value.hasError() && !value.hasValue()) {
        // A load failure: the application's error view in an empty page.
        if (auto* shownError = errorView_->findChild<app::shared_views::AsyncErrorView*>()) {
            // A repeated failure updates the view already there instead of adding a second one
            // under it.
            shownError->setError(value.error(), value.stackTrace());
        } else {
            errorView_->layout()->addWidget(new app::shared_views::AsyncErrorView(value.error(), value.stackTrace()));
        }
        stack_->setCurrentIndex(2);
        return;
    }
    if (!value.hasValue()) {
        stack_->setCurrentIndex(1);
        return;
    }
    const auto& state = value.value();
    // The form is hidden while busy, not rebuilt, so the typed text is still there when index 0
    // returns.
    stack_->setCurrentIndex(state.busy ? 1 : 0);
    remember_->setValue(state.rememberPassword);
    consent_->setAccepted(state.agreementAccepted);
    shownAccounts_ = state.savedAccounts;
    // With no account or one there is nothing to choose from; the button appears from the second.
    accountsButton_->setVisible(state.savedAccounts.size() >= 2);
    if (!prefillScheduled_) {
        // Set when scheduling, not when the callback runs, so further updates before that frame do
        // not queue a second fill. Loading and failed states return earlier and leave the flag
        // unset.
        prefillScheduled_ = true;
        // The screen may be closed before the frame ends; the guard then turns the callback into
        // nothing.
        const QPointer<PasswordLoginScreen> guard(this);
        platform::async::addPostFrameCallback([guard] {
            if (guard) guard->prefillOnce();
        });
    }
}

void PasswordLoginScreen::prefillOnce() {
    auto controller = container_.read(phonePasswordLoginControllerProvider.notifier());
    const auto state = controller->current();
    if (!state) return;
    // A number the user has already typed wins over the saved account.
    if (state->selectedAccount && phone_->text().isEmpty()) phone_->field()->setText(*state->selectedAccount);
    if (state->savedPassword) {
        password_->field()->setText(*state->savedPassword);
        // Writing from code does not emit textEdited, so the rule check that typing would start is
        // called here.
        container_.read(passwordValidationProvider.notifier())->check(*state->savedPassword);
        // Cleared last, after the field and the check have received the password.
        controller->clearSavedPassword();
    }
}

void PasswordLoginScreen::toggleAccountList() {
    if (accountList_->isVisible()) {
        accountList_->hide();
        return;
    }
    auto* layout = accountList_->layout();
    // takeAt hands over the layout item, and deleting the item leaves its widget alive, so both
    // are deleted.
    while (auto* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& account : shownAccounts_) {
        auto* entry = new platform::ui::Button(account, platform::ui::ButtonVariant::ghost);
        entry->setContentAlignment(Qt::AlignLeft);
        // The account is captured by value, because the next state may replace shownAccounts_
        // while the list is open.
        connect(entry, &QAbstractButton::clicked, this, [this, account] { chooseAccount(account); });
        layout->addWidget(entry);
    }
    // The field's lower left corner in this screen's coordinates: a field at (40, 200) that is 36
    // high puts the list at (40, 236).
    const QPoint below = phone_->field()->mapTo(this, QPoint(0, phone_->field()->height()));
    accountList_->setFixedWidth(phone_->field()->width());
    // Sized after the entries and the width are set, so the height fits the current number of
    // accounts.
    accountList_->adjustSize();
    accountList_->move(below);
    accountList_->show();
    // The form is a sibling widget, so the list has to be raised to lie above it.
    accountList_->raise();
}

void PasswordLoginScreen::chooseAccount(const QString& account) {
    // Hiding keeps the clicked entry alive during its own signal; it is deleted at the next
    // opening.
    accountList_->hide();
    platform::async::startDetached(container_.read(phonePasswordLoginControllerProvider.notifier())
                                       ->selectSavedAccount(account, editable(password_), editable(phone_)),
                                   QStringLiteral("PasswordLoginScreen.selectSavedAccount"));
}

bool PasswordLoginScreen::eventFilter(QObject* watched, QEvent* event) {
    // A press outside the open list closes it.
    if (event->type() == QEvent::MouseButtonPress && accountList_->isVisible()) {
        // An application filter also sees objects that are not widgets, such as windows; the cast
        // gives null for those and they are ignored.
        auto* widget = qobject_cast<QWidget*>(watched);
        // A press inside the list must still reach its entry. The list button is left out because
        // its click toggles the list: hiding on the press would make that click open it again.
        if (widget && widget != accountList_ && !accountList_->isAncestorOf(widget) && widget != accountsButton_)
            accountList_->hide();
    }
    // The press is not consumed, so the widget under the cursor still reacts to it.
    return QWidget::eventFilter(watched, event);
}

}  // namespace account::sign_in
