/*
 * Shows the sign-in screens as real widgets in one window and drives them with clicks and keys
 * against the test server, checking what is visible, which toasts appear and which calls arrive.
 * The window nests the provider scope, theme, overlay host, toaster and a plain page; a test adds
 * its screen to that page and reaches its parts through accessors. Screens react when an answer
 * arrives, so a step that depends on the server is followed by waitUntil before the next click.
 * Pictures are rendered along the way under a name per state, after fades and dialog transitions
 * have ended where those would show.
 */
#include "account/saved_phone_accounts.h"
#include "account/sign_in/account_status_screens.h"
#include "account/sign_in/cross_fade.h"
#include "account/sign_in/install_sign_in.h"
#include "app/router/screen_registry.h"
#include "account/sign_in/clause_wrap_label.h"
#include "account/sign_in/labeled_text_field.h"
#include "account/sign_in/password_input_field.h"
#include "account/sign_in/password_login_screen.h"
#include "account/sign_in/password_reset_screen.h"
#include "account/sign_in/password_rule_list.h"
#include "account/sign_in/password_setup_form.h"
#include "account/sign_in/password_validation.h"
#include "account/sign_in/pending_password_setup.h"
#include "account/sign_in/phone_auth_page.h"
#include "account/sign_in/phone_bind_page.h"
#include "account/sign_in/phone_login_controller.h"
#include "account/sign_in/phone_password_login_controller.h"
#include "account/sign_in/sms_login_screen.h"
#include "account/agreement_consent_row.h"
#include "app/dialogs/provider_scope.h"
#include "platform/async/frame_scheduler.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toaster.h"

#include "../render_theme.h"
#include "sign_in_fixture.h"
#include "screen_transitions.h"

#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace account::sign_in {
namespace {

using sign_in_testing::kCode;
using sign_in_testing::kGoodPassword;
using testing_support::awaitTask;

// Draws the widget as it stands at this moment. Waiting for a fade, a transition or a pending
// answer is up to the caller.
void render(QWidget& widget, const QString& name) { account_testing::renderToPng(widget, name); }

// A window like the run's around one screen: the state container's scope,
// the overlay host for dialogs and the page's toaster.
class SignInViewsTest : public sign_in_testing::SignInTest {
protected:
    // Builds the window from the outside in, after the base SetUp, because the scope needs the
    // container. Only the scope is owned here; the theme, host, toaster and page hang below it.
    // The account added first uses the token tok-a, by which later tests look up its user.
    void SetUp() override {
        SignInTest::SetUp();
        sms.addAccount(QStringLiteral("13800000001"), kGoodPassword, QStringLiteral("tok-a"), account_testing::kUserA);
        scope = std::make_unique<app::dialogs::ProviderScope>(*container);
        auto* theme = new platform::ui::ThemeScope(account_testing::renderTheme());
        scope->setChild(theme);
        auto* host = new platform::ui::OverlayHost;
        theme->setChild(host);
        toaster = new platform::ui::Toaster;
        host->setChild(toaster);
        page = new QWidget;
        new QVBoxLayout(page);
        // Without margins the screen gets the full 480 by 760 of the window.
        page->layout()->setContentsMargins(0, 0, 0, 0);
        toaster->setChild(page);
        scope->resize(480, 760);
        scope->show();
    }
    // The window goes before the base TearDown, because its screens were built on the container
    // and on state that the base takes down.
    void TearDown() override {
        scope.reset();
        SignInTest::TearDown();
    }

    // Puts a widget on the page, which takes ownership of it, and gives it a first round of events
    // and post-frame callbacks, so work that it put off until after its first frame is done on
    // return. Widgets added earlier stay beside it unless the test deletes them.
    template <class W>
    W* add(W* widget) {
        page->layout()->addWidget(widget);
        QCoreApplication::processEvents();
        platform::async::runPostFrameCallbacks();
        return widget;
    }
    std::vector<QString> toastTitles() const {
        std::vector<QString> titles;
        for (auto* view : toaster->toasts()) titles.push_back(view->toast().title);
        return titles;
    }
    // The order matters: the wait lets timers and answers come in, the callbacks run what was
    // queued for after a frame, and the last call delivers events that those callbacks posted.
    void settle() {
        QTest::qWait(20);
        platform::async::runPostFrameCallbacks();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<app::dialogs::ProviderScope> scope;
    // Children of the window, so both pointers are valid only while `scope` holds it.
    platform::ui::Toaster* toaster = nullptr;
    QWidget* page = nullptr;
};

TEST_F(SignInViewsTest, APasswordFieldKeepsOnlyHalfWidthTextWithTheCursorAfterTheLastKeptCharacter) {
    watch(passwordValidationProvider);
    auto* field = add(new PasswordInputField(*container, QStringLiteral("密码"), QStringLiteral("请输入密码")));
    auto* edit = field->field()->lineEdit();
    edit->setFocus();
    // Typed one key at a time, as an input method hands them over.
    for (const QChar c : QStringLiteral("Ａｂ中c!")) {
        // The key code says nothing here; the character travels as the event's text. Full-width Ａ
        // and ｂ become A and b, 中 is dropped, and c and ! pass, so five keys leave the four
        // characters of "Abc!".
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text(), QStringLiteral("Abc!"));
    EXPECT_EQ(edit->cursorPosition(), 4);
    // Pasted text goes through the same step.
    edit->setCursorPosition(1);
    // Inserted after the A: 你 is dropped and Ｄ becomes D. The cursor moves from 1 to 2, past the
    // one character kept, not to 3 as the raw length of the insertion would give.
    edit->insert(QStringLiteral("你Ｄ"));
    EXPECT_EQ(edit->text(), QStringLiteral("ADbc!"));
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_TRUE(field->isTextHidden());
    QTest::mouseClick(field->visibilityButton(), Qt::LeftButton);
    EXPECT_FALSE(field->isTextHidden());
    render(*field, QStringLiteral("sign_in_password_field"));
}

TEST_F(SignInViewsTest, TheRuleListAndTheButtonFollowTheTypedPassword) {
    int submitted = 0;
    auto* form = add(new PasswordSetupForm(*container, QStringLiteral("设置短信密码"), QStringLiteral("请输入短信密码"),
                                           QStringLiteral("设置密码并继续"), [&](const QString&) { ++submitted; }));
    // Reads the rule lines in list order, so a flag's position names its rule in the comparisons
    // below.
    const auto met = [&] {
        std::vector<bool> flags;
        for (auto* line : form->rules()->lines()) flags.push_back(line->isSatisfied());
        return flags;
    };
    // An untouched form is not the same as an emptied one: the sixth line counts as met before any
    // typing, but once a character is typed and deleted again none of the six is.
    EXPECT_EQ(met(), (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_FALSE(form->button()->isEnabled());
    render(*form, QStringLiteral("sign_in_setup_form_fresh"));

    auto* edit = form->field()->field()->lineEdit();
    QTest::keyClicks(edit, QStringLiteral("a"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(met(), std::vector<bool>(6, false));
    // Typing a space in the middle does not keep any rule from being met.
    QTest::keyClicks(edit, QStringLiteral("Ab 1cdef!"));
    EXPECT_EQ(met(), std::vector<bool>(6, true));
    // Asserted rather than expected, because a disabled button would ignore the click below and
    // the count would fail for a less obvious reason.
    ASSERT_TRUE(form->button()->isEnabled());
    ASSERT_TRUE(account_testing::waitForScreens(*scope));
    render(*form, QStringLiteral("sign_in_setup_form_met"));
    QTest::mouseClick(form->button(), Qt::LeftButton);
    EXPECT_EQ(submitted, 1);
}

TEST_F(SignInViewsTest, TheSmsScreenSendsACodeAndThenOffersTheCodeField) {
    auto* screen = add(new SmsLoginScreen(*container));
    settle();
    EXPECT_FALSE(screen->codeField()->isVisible());
    EXPECT_TRUE(screen->sendButton()->isVisible());
    render(*scope, QStringLiteral("sign_in_sms_step"));

    // Without the consent, sending would end in a toast and the code field would not appear.
    QTest::mouseClick(screen->consentRow()->checkbox(), Qt::LeftButton);
    screen->phoneField()->field()->setText(QStringLiteral("13800000001"));
    QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->codeField()->isVisible(); }));
    EXPECT_TRUE(screen->verifyButton()->isVisible());
    EXPECT_TRUE(screen->resendButton()->isVisible());
    EXPECT_EQ(toastTitles(), std::vector<QString>{QStringLiteral("验证码已发送")});
    // A leftover digit of the old code, which a resend has to clear.
    screen->codeField()->field()->setText(QStringLiteral("1"));
    QTest::mouseClick(screen->resendButton(), Qt::LeftButton);
    // The call count alone is not enough: it can reach 2 while the screen is still waiting for the
    // answer, and the field is checked after that.
    ASSERT_TRUE(waitUntil([&] { return callsOf("smsIdp", "startLogin") == 2 && !screen->showsProgress(); }));
    EXPECT_TRUE(screen->codeField()->text().isEmpty());
    render(*scope, QStringLiteral("sign_in_sms_step_code_sent"));
}

// The account saved last is the one filled in. The third argument of save tells whether its
// password is kept: true for 13800000001, whose password reappears, and false for 13700000000,
// which later comes up with an empty password field.
TEST_F(SignInViewsTest, ThePasswordScreenFillsInTheLastAccountAndOffersTheSavedOnes) {
    const auto saved = savedPhoneAccounts();
    awaitTask(saved->save(QStringLiteral("13700000000"), QStringLiteral("Other-pw1"), false));
    awaitTask(saved->save(QStringLiteral("13800000001"), kGoodPassword, true));
    watch(passwordValidationProvider);
    auto* screen = add(new PasswordLoginScreen(*container));
    // The condition runs the post-frame callbacks itself, so work that the screen queues while
    // loading gets done between checks.
    ASSERT_TRUE(waitUntil([&] {
        platform::async::runPostFrameCallbacks();
        return screen->passwordField()->text() == kGoodPassword;
    }));
    EXPECT_EQ(screen->phoneField()->text(), QStringLiteral("13800000001"));
    EXPECT_TRUE(screen->rememberBox()->checkbox()->isChecked());
    EXPECT_TRUE(screen->loginButton()->isEnabled());
    EXPECT_TRUE(screen->accountsButton()->isVisible());
    render(*scope, QStringLiteral("sign_in_password_step"));

    QTest::mouseClick(screen->accountsButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->accountList()->isVisible());
    render(*scope, QStringLiteral("sign_in_password_step_accounts"));
    // Choosing fills in the phone a little later, hence the wait. With no stored password the
    // field is emptied, which in turn disables the login button, and the list closes.
    screen->chooseAccount(QStringLiteral("13700000000"));
    ASSERT_TRUE(waitUntil([&] { return screen->phoneField()->text() == QStringLiteral("13700000000"); }));
    EXPECT_TRUE(screen->passwordField()->text().isEmpty());
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    EXPECT_FALSE(screen->accountList()->isVisible());
}

// Goes from phone to code to new password. Each wait asks for the next stage's control and for the
// end of the progress view, so that the following click meets a screen that is ready.
TEST_F(SignInViewsTest, TheResetScreenFollowsItsStages) {
    auto* screen = add(new PasswordResetScreen(*container));
    EXPECT_TRUE(screen->sendButton()->isVisible());
    render(*scope, QStringLiteral("sign_in_reset_phone_stage"));
    screen->phoneField()->field()->setText(QStringLiteral("13800000001"));
    QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->verifyButton()->isVisible() && !screen->showsProgress(); }));
    render(*scope, QStringLiteral("sign_in_reset_code_stage"));
    screen->codeField()->field()->setText(kCode);
    QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->form()->isVisible() && !screen->showsProgress(); }));
    // Two negations in one: this holds when the phone field is read-only. The number can no longer
    // change once its code has been verified.
    EXPECT_FALSE(screen->phoneField()->field()->lineEdit()->isReadOnly() == false);
    settle();
    render(*scope, QStringLiteral("sign_in_reset_new_password_stage"));
}

// The SMS step's subtitle ends its first line after "；" at the form's
// widths, so "设密页" is never cut; the text itself is unchanged.
TEST_F(SignInViewsTest, TheSmsSubtitleWrapsAfterItsClause) {
    auto* screen = add(new SmsLoginScreen(*container));
    const QString subtitle =
        QStringLiteral("输入手机号并验证即可登录或注册；新手机号验码通过后将进入设密页完成注册。");
    ClauseWrapLabel* label = nullptr;
    // Searching by the full text also checks that the label still returns the subtitle unchanged,
    // with nothing inserted to force the break.
    for (auto* candidate : screen->findChildren<ClauseWrapLabel*>())
        if (candidate->text() == subtitle) label = candidate;
    ASSERT_TRUE(label);
    // lineSpans gives a start and a length for each line. The first clause has 16 characters, so
    // the first line is (0, 16) and the second starts at 16. The second is read to the end of the
    // text, which shows that nothing is lost after the break.
    for (const int width : {240, 300, 360}) {
        const auto spans = label->lineSpans(width);
        ASSERT_EQ(spans.size(), 2u) << width;
        EXPECT_EQ(subtitle.mid(spans[0].first, spans[0].second), QStringLiteral("输入手机号并验证即可登录或注册；"))
            << width;
        EXPECT_EQ(subtitle.mid(spans[1].first), QStringLiteral("新手机号验码通过后将进入设密页完成注册。")) << width;
    }
    // The password step's: its long second sentence breaks after its comma.
    auto* password = add(new PasswordLoginScreen(*container));
    ClauseWrapLabel* note = nullptr;
    // Looks only below the password screen, because the SMS screen is still on the page with
    // labels of its own.
    for (auto* candidate : password->findChildren<ClauseWrapLabel*>())
        if (candidate->text().startsWith(QStringLiteral("仅适用于"))) note = candidate;
    ASSERT_TRUE(note);
    QStringList lines;
    // At 360 the note takes three lines: one break after its first sentence and one after the
    // comma inside the second.
    for (const auto& [start, length] : note->lineSpans(360)) lines << note->text().mid(start, length);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("仅适用于已设置短信密码的手机号账号；"),
                                  QStringLiteral("若该手机号尚未设置短信密码，"),
                                  QStringLiteral("请先使用短信登录并在验码后进入设密页。")}));
}

// The same password again, with the server's banner: its dialog opens over
// the reset form, which stays drawn behind it rather than the progress view.
TEST_F(SignInViewsTest, TheResetFormStaysBehindTheSamePasswordDialog) {
    // Set before the screen sends anything. The password typed below is the one that SetUp gave
    // this account, which is what makes the server answer with the banner.
    sms.setSamePasswordBanner(testing_support::SmsModel::banner(true, QStringLiteral("注意"), QStringLiteral("换一个")));
    auto* screen = add(new PasswordResetScreen(*container));
    screen->phoneField()->field()->setText(QStringLiteral("13800000001"));
    QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->verifyButton()->isVisible() && !screen->showsProgress(); }));
    screen->codeField()->field()->setText(kCode);
    QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->form()->isVisible() && !screen->showsProgress(); }));
    auto* password = screen->form()->field()->field()->lineEdit();
    password->setFocus();
    QTest::keyClicks(password, kGoodPassword);
    // Return in the field submits the form, just as its button does.
    QTest::keyClick(password, Qt::Key_Return);
    platform::ui::Dialog* dialog = nullptr;
    // The dialog opens in the overlay host inside the window, so it is found below the scope. The
    // pointer is set within the condition and is valid once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] {
        dialog = scope->findChild<platform::ui::Dialog*>();
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("注意"));
    EXPECT_FALSE(screen->showsProgress());
    EXPECT_TRUE(screen->form()->isVisible());
    settle();
    render(*scope, QStringLiteral("sign_in_reset_same_password_dialog"));
    platform::ui::closeModalOf(dialog);
    // Waits until the dialog is destroyed, not merely hidden, since findChild also finds hidden
    // widgets. The settle after it lets what follows the closing run while the window still
    // exists.
    ASSERT_TRUE(waitUntil([&] { return !scope->findChild<platform::ui::Dialog*>(); }));
    settle();
}

TEST_F(SignInViewsTest, TheSetupScreenShowsTheHandOverAndWithoutOneLeavesQuietly) {
    // The hand-over must be there before the screen is built, because the screen shows its phone
    // number at once.
    container->read(pendingPasswordSetupProvider.notifier())
        ->set(QStringLiteral("13900000009"), kCode, QStringLiteral("token"));
    auto* screen = add(new PasswordSetupScreen(*container));
    EXPECT_FALSE(screen->showsProgress());
    EXPECT_EQ(screen->phoneField()->text(), QStringLiteral("13900000009"));
    EXPECT_TRUE(screen->phoneField()->field()->lineEdit()->isReadOnly());
    render(*scope, QStringLiteral("sign_in_setup_step"));
    // Stands for a hand-over that disappears under an open screen: the progress view takes the
    // form's place, and no toast explains it.
    container->read(pendingPasswordSetupProvider.notifier())->clear();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->showsProgress());
    EXPECT_TRUE(toastTitles().empty());
}

TEST_F(SignInViewsTest, ThePageShowsTheStepOfItsLocationAndTheCheckingScreenForAnUnansweredSession) {
    // An unknown step and a missing one both fall back to the SMS screen.
    for (const auto& [location, type] : std::vector<std::pair<QString, const char*>>{
             {QStringLiteral("/phone-auth?step=password"), "account::sign_in::PasswordLoginScreen"},
             {QStringLiteral("/phone-auth?step=nonsense"), "account::sign_in::SmsLoginScreen"},
             {QStringLiteral("/phone-auth"), "account::sign_in::SmsLoginScreen"},
             {QStringLiteral("/phone-auth?step=reset"), "account::sign_in::PasswordResetScreen"}}) {
        // Two levels are unwrapped: the page's content holds the step switcher while no status
        // screen is due, and the switcher's own content holds the screen of the step.
        auto* pageWidget = add(new PhoneAuthPage(*container, platform::router::Location::parse(location)));
        auto* switcher = qobject_cast<PhoneAuthStepSwitcher*>(pageWidget->content()->current());
        ASSERT_TRUE(switcher) << location.toStdString();
        EXPECT_STREQ(switcher->content()->current()->metaObject()->className(), type) << location.toStdString();
        // Removed before the next round, so that the page holds one PhoneAuthPage at a time.
        delete pageWidget;
    }
    auto* user = model.userOfToken(QStringLiteral("tok-a"));
    // Set before signing in, so that the binding check started for this session already fails.
    user->phoneCheckFails = true;
    signIn(account_testing::kUserA, QStringLiteral("tok-a"));
    auto* pageWidget = add(new PhoneAuthPage(*container, platform::router::Location::parse(QStringLiteral("/phone-auth?step=sms"))));
    EXPECT_TRUE(qobject_cast<AccountStatusCheckingScreen*>(pageWidget->content()->current()));
    // Reads current() anew on each check, because the widget shown can be replaced. The retry
    // button exists only after the check has failed, so its presence marks the failure.
    ASSERT_TRUE(waitUntil([&] {
        auto* checking = qobject_cast<AccountStatusCheckingScreen*>(pageWidget->content()->current());
        return checking && checking->retryButton();
    }));
    ASSERT_TRUE(account_testing::waitForScreens(*scope));
    render(*scope, QStringLiteral("sign_in_checking_failed"));
    // "重试" asks the gate again: the progress form returns at once.
    const auto checks = callsOf("phoneBind", "isPhoneBound");
    QTest::mouseClick(qobject_cast<AccountStatusCheckingScreen*>(pageWidget->content()->current())->retryButton(),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        auto* checking = qobject_cast<AccountStatusCheckingScreen*>(pageWidget->content()->current());
        return checking && !checking->retryButton();
    }));
    // Compared with the count taken before the click, since earlier checks have already raised it
    // by some number.
    ASSERT_TRUE(waitUntil([&] { return callsOf("phoneBind", "isPhoneBound") > checks; }));
}

TEST_F(SignInViewsTest, AnEmptyUserRecordIsAskedForOnceThenThePendingScreenOffersRetryAndSignOut) {
    // Bound, but the server has no user record yet.
    auto* user = model.userOfToken(QStringLiteral("tok-a"));
    // Signing in works and the phone is bound, but the user record has no id, which is the case
    // that the pending screen is for.
    user->userId.reset();
    signIn(account_testing::kUserA, QStringLiteral("tok-a"));
    auto* pageWidget =
        add(new PhoneAuthPage(*container, platform::router::Location::parse(QStringLiteral("/phone-auth?step=sms"))));
    AccountStatusPendingScreen* pending = nullptr;
    // The screen may be missing at first, or shown without its buttons while the record is being
    // asked for, so the wait looks for the retry button and keeps the pointer found.
    ASSERT_TRUE(waitUntil([&] {
        platform::async::runPostFrameCallbacks();
        auto* switcher = qobject_cast<PhoneAuthStepSwitcher*>(pageWidget->content()->current());
        pending = switcher ? qobject_cast<AccountStatusPendingScreen*>(switcher->content()->current()) : nullptr;
        return pending && pending->retryButton();
    }));
    auto* switcher = qobject_cast<PhoneAuthStepSwitcher*>(pageWidget->content()->current());
    EXPECT_TRUE(switcher->retriedAfterEmpty());
    EXPECT_FALSE(switcher->retriedAfterError());
    // One call from signing in and one automatic retry after the empty answer. The flags above
    // tell that retry apart from one made after an error.
    EXPECT_EQ(callsOf("user", "findSelf"), 2u);
    ASSERT_TRUE(account_testing::waitForScreens(*scope));
    render(*scope, QStringLiteral("sign_in_pending_failed"));

    QTest::mouseClick(pending->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return callsOf("user", "findSelf") == 3; }));

    // The third answer is empty as well, so the buttons come back. The pointer is taken again
    // because the screen found earlier may have been replaced.
    ASSERT_TRUE(waitUntil([&] {
        auto* now = qobject_cast<AccountStatusPendingScreen*>(switcher->content()->current());
        return now && now->signOutButton() && (pending = now);
    }));
    QTest::mouseClick(pending->signOutButton(), Qt::LeftButton);
    platform::ui::Button* confirm = nullptr;
    // The text 退出登录 alone does not single out the dialog's button; the destructive variant does,
    // and clicking that one confirms.
    ASSERT_TRUE(waitUntil([&] {
        for (auto* button : scope->findChildren<platform::ui::Button*>())
            if (button->text() == QStringLiteral("退出登录") && button->variant() == platform::ui::ButtonVariant::destructive)
                confirm = button;
        return confirm != nullptr;
    }));
    ASSERT_TRUE(account_testing::waitForScreens(*scope));
    render(*scope, QStringLiteral("sign_in_sign_out_dialog"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !session().isSignedIn(); }));
    EXPECT_EQ(model.signedOutTokens().size(), 1u);
    EXPECT_TRUE(account_testing::waitForScreens(*scope));  // the dialog's closing transition
}

TEST_F(SignInViewsTest, TheBindPageSendsACodeThenOffersVerification) {
    // The account is signed in but has no phone. This call takes the token first and the id
    // second, while signIn below takes them the other way round.
    sms.addPhonelessUser(QStringLiteral("wx"), QStringLiteral("9b2f0c4e-1111-4222-8333-444455556666"));
    signIn(QStringLiteral("9b2f0c4e-1111-4222-8333-444455556666"), QStringLiteral("wx"));
    auto* bind = add(new PhoneBindPage(*container));
    EXPECT_FALSE(bind->codeField()->isVisible());
    render(*scope, QStringLiteral("sign_in_bind_phone"));
    bind->phoneField()->field()->setText(QStringLiteral("13600000000"));
    QTest::mouseClick(bind->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return bind->verifyButton()->isVisible() && !bind->showsProgress(); }));
    EXPECT_TRUE(bind->codeField()->isVisible());
    render(*scope, QStringLiteral("sign_in_bind_phone_code_sent"));
}

TEST_F(SignInViewsTest, OnceInstalledTheSmsStepOffersWechatWhichAsksForTheConsentFirst) {
    // Registers the screens and gives the SMS step its WeChat start. Both are state shared beyond
    // this test, so the last two lines take them back, or later tests would see the button too.
    installSignInScreens();
    ASSERT_TRUE(app::router::registeredScreen(app::router::screens::phoneAuth));
    ASSERT_TRUE(app::router::registeredScreen(app::router::screens::bindPhone));
    auto* screen = add(new SmsLoginScreen(*container));
    settle();
    ASSERT_TRUE(screen->wechatButton()->isVisible());
    render(*scope, QStringLiteral("sign_in_sms_step_with_wechat"));
    QTest::mouseClick(screen->wechatButton(), Qt::LeftButton);
    // The consent was not given, so the click ends in a toast, and no WeChat login session is
    // requested from the server.
    ASSERT_TRUE(waitUntil([&] { return !toaster->toasts().empty(); }));
    EXPECT_EQ(toaster->toasts()[0]->toast().title, QStringLiteral("请先同意权限协议"));
    EXPECT_EQ(toaster->toasts()[0]->toast().description, QStringLiteral("需要同意权限与用户协议后才能登录"));
    EXPECT_EQ(callsOf("wechatIdp", "createWechatWebLoginSession"), 0u);
    SmsLoginScreen::setWechatStart({});
    app::router::clearScreenRegistry();
}

TEST_F(SignInViewsTest, TheRulesHintOpensAndClosesItsList) {
    auto* hint = add(new PasswordRulesHint(*container));
    EXPECT_FALSE(hint->isExpanded());
    // isVisibleTo asks whether the list would show if the hint did, which leaves the state of the
    // surrounding window out of the answer.
    EXPECT_FALSE(hint->list()->isVisibleTo(hint));
    hint->toggle();
    // The list sits in a parent whose height grows while opening; reaching the list's size hint
    // means that the opening has finished.
    ASSERT_TRUE(waitUntil([&] { return hint->list()->parentWidget()->height() == hint->list()->sizeHint().height(); }));
    EXPECT_TRUE(hint->isExpanded());
    EXPECT_TRUE(hint->list()->isVisibleTo(hint));
    EXPECT_EQ(hint->list()->parentWidget()->height(), hint->list()->sizeHint().height());
    render(*hint, QStringLiteral("sign_in_rules_hint_open"));
    hint->toggle();
    // Closing ends with that parent hidden, not just shrunk, and this happens some time after the
    // toggle.
    EXPECT_TRUE(waitUntil([&] { return !hint->list()->parentWidget()->isVisibleTo(hint); }));
}

TEST_F(SignInViewsTest, APasswordStepThatCannotLoadShowsTheErrorView) {
    // Without the run's client holder there are no saved accounts to read.
    holder.reset();
    auto* screen = add(new PasswordLoginScreen(*container));
    // Part 2 is the error view. The base TearDown resets the holder again, which does nothing on
    // an empty pointer.
    ASSERT_TRUE(waitUntil([&] { return screen->shownPart() == 2; }));
    render(*scope, QStringLiteral("sign_in_password_step_failed"));
}

}  // namespace
}  // namespace account::sign_in
