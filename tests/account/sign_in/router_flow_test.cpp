/*
 * Works the sign-in screens in a window through the app's router, with clicks and key presses,
 * against the fixture's server model. SetUp nests scope, theme, overlay, toaster and page host, so
 * a search from the scope finds pages, dialogs and toasts alike. A test sends the router to a
 * location, waits with landsOn or shown until it has settled, works the controls found there and
 * checks the next location. The flows covered are registration, password sign-in and WeChat with
 * phone binding, beside the theme and the Tab order.
 */
#include "account/auth_gate.h"
#include "account/sign_in/cross_fade.h"
#include "account/sign_in/install_sign_in.h"
#include "account/sign_in/labeled_text_field.h"
#include "account/sign_in/password_input_field.h"
#include "account/sign_in/password_login_screen.h"
#include "account/sign_in/phone_bind_page.h"
#include "platform/native/url_launcher.h"
#include "support/server/test_server.h"
#include "account/sign_in/password_reset_screen.h"
#include "account/sign_in/password_setup_form.h"
#include "account/sign_in/sms_login_screen.h"
#include "account/agreement_consent_row.h"
#include "account/user_state.h"
#include "app/dialogs/provider_scope.h"
#include "app/router/app_router_provider.h"
#include "app/router/screen_registry.h"
#include "app/version/version_gate_provider.h"
#include "platform/async/frame_scheduler.h"
#include "platform/router/page_host.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"

#include "../allowing_version_gate.h"
#include "../render_theme.h"
#include "sign_in_fixture.h"
#include "screen_transitions.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace account::sign_in {
namespace {

using sign_in_testing::kCode;
using sign_in_testing::kGoodPassword;
using testing_support::Json;

// Leaves a picture of the widget under the given name; no test here compares it with anything.
void render(QWidget& widget, const QString& name) { account_testing::renderToPng(widget, name); }

using account_testing::AllowingVersionGate;

// The run's router with the sign-in screens installed, shown in a window
// like the run's.
class SignInRouterTest : public sign_in_testing::SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // The screen registry is shared by the process and not held by a container. It is filled
        // before the page host is created and emptied again in TearDown.
        installSignInScreens();
        // The version gate is replaced by one that lets the user through, so redirects come from
        // the sign-in rules alone. The bind conflict prompt is not overridden, so the real dialog
        // opens in these tests.
        container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
            app::state::clientProvider.overrideWithValue(client.get()),
            app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{}),
            app::version::versionGateProvider.overrideWith([] { return std::make_shared<AllowingVersionGate>(); }),
        });
        watch(app::router::appRouterProvider);
        scope = std::make_unique<app::dialogs::ProviderScope>(*container);
        // The window's theme, as the run's root gives it, around the
        // dialogs and toasts too.
        theme = new platform::ui::ThemeScope(account_testing::renderTheme());
        // From here on the scope's widget tree holds the theme, the overlay and the toaster. The
        // bare theme pointer is good until the scope is reset.
        scope->setChild(theme);
        auto* overlay = new platform::ui::OverlayHost;
        theme->setChild(overlay);
        auto* toaster = new platform::ui::Toaster;
        overlay->setChild(toaster);
        toaster->setChild(container->read(app::router::appRouterProvider)->createPageHost(*container, toaster));
        // A fixed size keeps the layout, and with it the positions read by the Tab test, the same
        // from run to run.
        scope->resize(480, 760);
        scope->show();
    }
    void TearDown() override {
        // The widgets were built on the container, so they go first, while it is still alive.
        scope.reset();
        // A static setting: left in place, one test's WeChat handler would reach the next test.
        SmsLoginScreen::setWechatStart({});
        app::router::clearScreenRegistry();
        SignInTest::TearDown();
    }
    platform::router::Router& router() { return container->read(app::router::appRouterProvider)->router(); }
    // Compares the whole location, so the order of the query and its encoding count too.
    // Post-frame callbacks are run on every poll, so work put off to the next frame cannot hold up
    // the wait; false means the time ran out.
    bool landsOn(const QString& location) {
        return waitUntil([&] {
            platform::async::runPostFrameCallbacks();
            return router().currentLocation() == location;
        });
    }
    template <class W>
    W* shown() {
        // The result of the wait is dropped because the pointer says the same: it stays null when
        // no visible W turned up in time. Callers therefore assert on it before using it.
        W* found = nullptr;
        waitUntil([&] {
            platform::async::runPostFrameCallbacks();
            for (auto* candidate : scope->findChildren<W*>())
                if (candidate->isVisible()) found = candidate;
            return found != nullptr;
        });
        return found;
    }

    std::unique_ptr<app::dialogs::ProviderScope> scope;
    platform::ui::ThemeScope* theme = nullptr;
};

TEST_F(SignInRouterTest, ANewNumberRegistersThroughTheSetupStepAndGoesOnToTheUserType) {
    // Nobody is signed in, so the router turns this into the SMS step and keeps the wanted page in
    // returnTo, which the later steps carry along.
    router().go(QStringLiteral("/library"));
    ASSERT_TRUE(landsOn(QStringLiteral("/phone-auth?step=sms&returnTo=%2Flibrary")));
    // This local hides the fixture's sms: here it is the screen, while in the tests that call
    // sms.addAccount it is the server model.
    auto* sms = shown<SmsLoginScreen>();
    ASSERT_TRUE(sms);
    // Without the consent a press on send shows a toast and sends nothing.
    QTest::mouseClick(sms->consentRow()->checkbox(), Qt::LeftButton);
    sms->phoneField()->field()->setText(QStringLiteral("13900000009"));
    QTest::mouseClick(sms->sendButton(), Qt::LeftButton);
    // The verify button appears once the code was sent, so its visibility marks the end of that
    // request.
    ASSERT_TRUE(waitUntil([&] { return sms->verifyButton()->isVisible(); }));
    sms->codeField()->field()->setText(kCode);
    QTest::mouseClick(sms->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(landsOn(QStringLiteral("/phone-auth?step=setup&returnTo=%2Flibrary")));
    // For a number without an account the right code does not sign in yet; that waits for the
    // password.
    EXPECT_FALSE(session().isSignedIn());

    auto* setup = shown<PasswordSetupScreen>();
    ASSERT_TRUE(setup);
    // The number typed on the SMS step was handed over to this one.
    EXPECT_EQ(setup->phoneField()->text(), QStringLiteral("13900000009"));
    QTest::keyClicks(setup->form()->field()->field()->lineEdit(), kGoodPassword);
    // The button is enabled once the typed password meets the rules.
    ASSERT_TRUE(setup->form()->button()->isEnabled());
    QTest::mouseClick(setup->form()->button(), Qt::LeftButton);
    // Registered: the phone is bound and the record has no role yet.
    ASSERT_TRUE(landsOn(QStringLiteral("/pick-user-type?returnTo=%2Flibrary")));
    EXPECT_TRUE(session().isSignedIn());
}

// The setup step is built after the window took its dark theme, apart from
// it, and carried in through the steps' cross-fade: its texts must still be
// the dark theme's.
TEST_F(SignInRouterTest, TheSetupStepAfterTheSmsStepIsDrawnInTheDarkTheme) {
    const auto dark = platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::dark);
    // Changed while the window already stands, but before the router builds its first sign-in
    // screen.
    theme->setTheme(dark);
    router().go(QStringLiteral("/library"));
    auto* sms = shown<SmsLoginScreen>();
    ASSERT_TRUE(sms);
    QTest::mouseClick(sms->consentRow()->checkbox(), Qt::LeftButton);
    sms->phoneField()->field()->setText(QStringLiteral("13900000009"));
    QTest::mouseClick(sms->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sms->verifyButton()->isVisible(); }));
    sms->codeField()->field()->setText(kCode);
    QTest::mouseClick(sms->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(landsOn(QStringLiteral("/phone-auth?step=setup&returnTo=%2Flibrary")));
    auto* setup = shown<PasswordSetupScreen>();
    ASSERT_TRUE(setup);
    // Waits for the cross-fade to end, so neither the picture nor the colours are taken halfway
    // through.
    ASSERT_TRUE(account_testing::waitForScreens(*scope));
    render(*scope, QStringLiteral("sign_in_setup_step_dark"));

    QStringList texts;
    for (auto* label : setup->findChildren<platform::ui::Label*>()) {
        // isVisibleTo asks about visibility inside the setup screen, so labels hidden there on
        // purpose are left out.
        if (!label->isVisibleTo(setup) || label->text().isEmpty()) continue;
        texts << label->text();
        // The expected colour comes from the label's own role. Both the colour the label reports
        // and the one in its Qt palette must match it, since a stale palette would still paint the
        // old theme.
        const QColor expected = platform::ui::colorOf(dark, label->colorRole());
        EXPECT_EQ(label->effectiveColor(), expected) << label->text().toStdString();
        EXPECT_EQ(label->palette().color(label->foregroundRole()), expected) << label->text().toStdString();
    }
    // The field labels and the rules are in the foreground colour.
    for (const char* text : {"手机号", "验证码", "设置短信密码", "至少 8 个字符", "包含大写字母 (A-Z)",
                             "包含小写字母 (a-z)", "包含数字 (0-9)", "包含半角特殊符号 (例如 !@#$)",
                             "仅使用英文半角字符"}) {
        // The loop above would accept a label with the wrong role, as it measures each against its
        // own. These texts are therefore looked up by name and held against the foreground colour
        // itself.
        const auto labels = setup->findChildren<platform::ui::Label*>();
        const auto it = std::find_if(labels.begin(), labels.end(),
                                     [&](auto* label) { return label->text() == QString::fromUtf8(text); });
        ASSERT_NE(it, labels.end()) << text;
        EXPECT_EQ((*it)->effectiveColor(), dark.colors.foreground) << text;
    }
    // Phone and code are settled by now and cannot be edited, yet their text must keep the full
    // foreground colour.
    for (auto* field : {setup->phoneField(), setup->codeField()}) {
        EXPECT_TRUE(field->field()->lineEdit()->isReadOnly());
        EXPECT_EQ(field->field()->lineEdit()->palette().color(QPalette::Text), dark.colors.foreground);
    }
}

// What a Tab stop is, in words a reader of the test recognises.
QString describeStop(const QWidget* widget) {
    // A line edit is named by its placeholder, so the phone field reads "field 请输入手机号".
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return QStringLiteral("field ") + edit->placeholderText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty() ? QStringLiteral("button ") + button->accessibleName() : QStringLiteral("button ") + button->text();
    // Anything else is named by class and object name, so a container that wrongly takes the focus
    // can be recognised in the failure text.
    return QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
}

// From the phone field, Tab visits exactly the SMS page's controls, in the
// order they are shown, and comes back: no container or decoration is a stop.
TEST_F(SignInRouterTest, TabWalksExactlyTheSmsPagesControlsInVisualOrder) {
    // The WeChat button is a stop on this walk but is not pressed, so a start that does nothing is
    // enough.
    SmsLoginScreen::setWechatStart([](platform::state::Container&, std::shared_ptr<app::dialogs::PageContext>, bool) {});
    router().go(QStringLiteral("/phone-auth?step=sms"));
    auto* sms = shown<SmsLoginScreen>();
    ASSERT_TRUE(sms);
    scope->activateWindow();
    // Shown, the page hands the focus to its first empty field.
    ASSERT_TRUE(waitUntil([&] { return scope->focusWidget() == sms->phoneField()->field()->lineEdit(); }));
    QStringList stops;
    QWidget* at = scope->focusWidget();
    // Lies above and to the left of the page, so the first stop passes the order check: it needs a
    // y greater than 3.
    QPoint previous(-1, -1);
    do {
        stops << describeStop(at);
        EXPECT_TRUE(at->isVisible()) << stops.back().toStdString();
        // The middle of the left edge, so that controls of different heights in one row get nearly
        // the same y. After a stop at (24, 300), one at (200, 296) passes as further right in the
        // same row, while one at (24, 296) fails, being neither lower nor further right.
        const QPoint place = at->mapTo(sms, QPoint(0, at->height() / 2));
        // Down the page, and left to right along a row.
        EXPECT_TRUE(place.y() > previous.y() + 4 || (std::abs(place.y() - previous.y()) <= 24 && place.x() > previous.x()))
            << stops.back().toStdString();
        previous = place;
        QTest::keyClick(at, Qt::Key_Tab);
        // The walk ends when the focus is back on the phone field. The limit of 20 ends it too if
        // the focus goes round without passing there, and the list below then fails.
        at = scope->focusWidget();
    } while (at && at != sms->phoneField()->field()->lineEdit() && stops.size() < 20);
    // No code was sent, so the code field and the verify button are hidden and must not be in the
    // list.
    EXPECT_EQ(stops, (QStringList{QStringLiteral("field 请输入手机号"), QStringLiteral("button 发送验证码"), QStringLiteral("button 我已阅读并同意"),
                                  QStringLiteral("button 《用户协议与隐私政策》"), QStringLiteral("button 手机号密码登录"),
                                  QStringLiteral("button 微信一键登录")}));
}

// Every step's Tab stops are controls a user can work, shown on the page.
TEST_F(SignInRouterTest, EveryStepsTabStopsAreShownControls) {
    for (const char* step : {"password", "reset"}) {
        // Both steps are shown in the same window one after the other, so the second round starts
        // with the password screen still on display.
        router().go(QStringLiteral("/phone-auth?step=") + QString::fromLatin1(step));
        ASSERT_TRUE(landsOn(QStringLiteral("/phone-auth?step=") + QString::fromLatin1(step)));
        // The step's own screen, faded in.
        const bool reset = QLatin1String(step) == QLatin1String("reset");
        // The cast gives both arms of the conditional a common type, as the two screens are
        // unrelated classes to it.
        QWidget* screen = reset ? static_cast<QWidget*>(shown<PasswordResetScreen>()) : shown<PasswordLoginScreen>();
        ASSERT_TRUE(screen);
        // Until the fade is over, controls of the step that is leaving could still be among the
        // stops.
        ASSERT_TRUE(account_testing::waitForScreens(*scope));
        scope->activateWindow();
        // The step puts the keyboard in its first field once it is shown.
        QWidget* start = nullptr;
        // The focus may still be on a widget of the previous step, so it counts once it lies
        // inside the new screen. start stays set to that widget for the walk below.
        ASSERT_TRUE(waitUntil([&] {
            start = scope->focusWidget();
            return start && start->isVisible() && screen->isAncestorOf(start);
        })) << step;
        QStringList stops;
        QWidget* at = start;
        do {
            stops << describeStop(at);
            EXPECT_TRUE(at->isVisible()) << step << ' ' << stops.back().toStdString();
            EXPECT_TRUE(qobject_cast<QLineEdit*>(at) || qobject_cast<QAbstractButton*>(at))
                << step << ' ' << stops.back().toStdString();
            // The key goes to the widget that has the focus, and what it leads to is read back
            // from the window on the next line. A null there ends the loop.
            QTest::keyClick(at, Qt::Key_Tab);
            at = scope->focusWidget();
        } while (at && at != start && stops.size() < 30);
        // Below the limit, the walk ended by itself and was not cut off.
        EXPECT_LT(stops.size(), 30) << step;
        EXPECT_TRUE(stops.front().startsWith(QStringLiteral("field "))) << step << ' ' << stops.join(u'|').toStdString();
        // The rules hint of the password step opens from the keyboard too.
        if (QLatin1String(step) == QLatin1String("password"))
            EXPECT_TRUE(stops.contains(QStringLiteral("button 查看密码规则"))) << stops.join(u'|').toStdString();
    }
}

// Phone, Enter, code, Enter, password, Enter: a new number registers
// without the mouse, each step's focus landing where the typing goes.
TEST_F(SignInRouterTest, ANewNumberSignsInAndRegistersByKeyboardAlone) {
    router().go(QStringLiteral("/library"));
    auto* sms = shown<SmsLoginScreen>();
    ASSERT_TRUE(sms);
    scope->activateWindow();
    // Asked anew each time, because the focus moves from one screen to the next during the test.
    const auto focused = [&] { return scope->focusWidget(); };
    ASSERT_TRUE(waitUntil([&] { return focused() == sms->phoneField()->field()->lineEdit(); }));
    QTest::keyClicks(focused(), QStringLiteral("13900000009"));
    // Enter before the consent: the consent toast, nothing sent.
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(callsOf("smsIdp", "startLogin"), 0u);
    // Tab to the consent box, tick it with Space, back to the phone.
    QTest::keyClick(focused(), Qt::Key_Tab);
    // The first Tab went to the send button and this one reaches the consent box, in the order the
    // walk over the SMS page fixes.
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), sms->consentRow()->checkbox());
    QTest::keyClick(focused(), Qt::Key_Space);
    // Two steps back undo the two Tabs, past the send button to the phone field.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QTest::keyClick(focused(), Qt::Key_Backtab);
    ASSERT_EQ(focused(), sms->phoneField()->field()->lineEdit());
    // The Enter of the number pad is a different key in Qt from Return, which the other steps use;
    // both have to submit.
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    // The code field appears and takes the focus.
    waitUntil([&] { return focused() == sms->codeField()->field()->lineEdit(); });
    // Repeats the condition of the wait so that a failure can tell which widget had the focus and
    // how often a code was requested.
    ASSERT_TRUE(focused() == sms->codeField()->field()->lineEdit()) << (focused() ? describeStop(focused()).toStdString() : "none") << callsOf("smsIdp", "startLogin");
    QTest::keyClicks(focused(), kCode);
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(landsOn(QStringLiteral("/phone-auth?step=setup&returnTo=%2Flibrary")));

    auto* setup = shown<PasswordSetupScreen>();
    ASSERT_TRUE(setup);
    ASSERT_TRUE(waitUntil([&] { return focused() == setup->form()->field()->field()->lineEdit(); }));
    // A password that breaks a rule: Enter does nothing.
    QTest::keyClicks(focused(), QStringLiteral("abc"));
    QTest::keyClick(focused(), Qt::Key_Return);
    // Also shows that verifying the code did not finish the login: that call is left to the
    // password.
    EXPECT_EQ(callsOf("smsIdp", "finishLogin"), 0u);
    // Selects the "abc" so that typing replaces it; otherwise the good password would be added
    // behind it.
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), kGoodPassword);
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(landsOn(QStringLiteral("/pick-user-type?returnTo=%2Flibrary")));
    EXPECT_TRUE(session().isSignedIn());
}

// No browser: the WeChat page's address is shown with "复制链接", and the
// sign-in goes no further.
TEST_F(SignInRouterTest, AWechatPageThatCannotBeOpenedIsOfferedToCopy) {
    // Stands in for a system without a browser. The opener is not part of the container, so the
    // end of the test sets it back.
    platform::native::setUrlOpener([](const QUrl&) { return false; });
    Json init = Json::object();
    init["__className__"] = "vazidozez_idud_adoroz_odoz.WechatWebLoginSessionInit";
    init["state"] = "s";
    init["sessionSecret"] = "secret";
    init["qrConnectUrl"] = "https://open.example.com/qr?state=s";
    // A minute ahead of now, so the session cannot run out while the test is at work.
    init["expiresAt"] = QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODateWithMs).toStdString();
    server.on("wechatIdp", "createWechatWebLoginSession", testing_support::Response::json(init));
    router().go(QStringLiteral("/phone-auth?step=sms"));
    auto* screen = shown<SmsLoginScreen>();
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->consentRow()->checkbox(), Qt::LeftButton);
    QTest::mouseClick(screen->wechatButton(), Qt::LeftButton);
    platform::ui::Dialog* dialog = nullptr;
    // Found by object name from the scope, since the dialog is not a child of the SMS screen's own
    // layout.
    ASSERT_TRUE(waitUntil([&] {
        dialog = scope->findChild<platform::ui::Dialog*>(QStringLiteral("unopened-link-dialog"));
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->descriptionLabel()->text(), QStringLiteral("无法打开微信登录页面，请手动重试"));
    auto* address = dialog->findChild<platform::ui::Label*>(QStringLiteral("unopened-link-address"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), QStringLiteral("https://open.example.com/qr?state=s"));
    ASSERT_TRUE(account_testing::waitForScreens(*scope));
    render(*scope, QStringLiteral("sign_in_wechat_unopened_link"));
    platform::ui::Button* copy = nullptr;
    for (auto* button : dialog->findChildren<platform::ui::Button*>())
        if (button->text() == QStringLiteral("复制链接")) copy = button;
    ASSERT_TRUE(copy);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://open.example.com/qr?state=s"));
    // The flow stopped before subscribing to the login result, so no stream was opened.
    EXPECT_TRUE(server.streamOpens().empty());
    // Copying closed it; its opener finishes once it has faded out.
    EXPECT_TRUE(waitUntil([&] { return !scope->findChild<platform::ui::Dialog*>(QStringLiteral("unopened-link-dialog")); }));
    // Lets the coroutine that opened the dialog run to its end here and not during TearDown.
    account_testing::finishTurns();
    platform::native::setUrlOpener({});
}

TEST_F(SignInRouterTest, TheSetupStepWithoutAHandOverLandsOnTheSmsStepWithoutAToast) {
    // Entered directly, the step has no phone and code from the SMS step to work with, so the
    // router falls back to that step and keeps returnTo.
    router().go(QStringLiteral("/phone-auth?step=setup&returnTo=%2Flibrary"));
    ASSERT_TRUE(landsOn(QStringLiteral("/phone-auth?step=sms&returnTo=%2Flibrary")));
    EXPECT_TRUE(shown<SmsLoginScreen>());
    // No toast of any kind may be up: the user did nothing wrong that would need explaining.
    EXPECT_TRUE(scope->findChildren<platform::ui::ToastView*>().isEmpty());
}

TEST_F(SignInRouterTest, ASeededAccountSignsInByPasswordAndLeavesTheSignInPage) {
    // In this test sms is the fixture's server model again, as the screen has another name.
    auto& account = sms.addAccount(QStringLiteral("13800000000"), kGoodPassword, QStringLiteral("tok-author"),
                                   account_testing::kUserA);
    model.userOfToken(account.accessToken)->userId = QStringLiteral("11111111-1111-4111-8111-111111111111");
    // With a role on its record the account goes straight to the library; the newly registered
    // number above, which has none, is sent to pick one.
    model.userOfToken(account.accessToken)->authorId = QStringLiteral("22222222-2222-4222-8222-222222222222");
    router().go(QStringLiteral("/phone-auth?step=password&returnTo=%2Flibrary"));
    auto* screen = shown<PasswordLoginScreen>();
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->consentRow()->checkbox(), Qt::LeftButton);
    screen->phoneField()->field()->setText(QStringLiteral("13800000000"));
    // Typed through the line edit as a user would, while the phone is simply set.
    QTest::keyClicks(screen->passwordField()->field()->lineEdit(), kGoodPassword);
    QTest::mouseClick(screen->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(landsOn(QStringLiteral("/library")));
}

// WeChat for an account without a phone, then binding a number that
// belongs to another account, switching to it with "绑定并登录".
TEST_F(SignInRouterTest, AWechatAccountWithoutPhoneBindsThroughTheConflictDialog) {
    // Reports the browser as opened, so no copy dialog comes up and the flow goes on to wait for
    // the login result.
    platform::native::setUrlOpener([](const QUrl&) { return true; });
    const QString wechatToken = QStringLiteral("wx-access");
    sms.addPhonelessUser(wechatToken, QStringLiteral("9b2f0c4e-1111-4222-8333-444455556666"));
    sms.recordOf(wechatToken)->userId = QStringLiteral("77777777-7777-4777-8777-777777777777");
    auto& owner = sms.addAccount(QStringLiteral("13800000003"), kGoodPassword, QStringLiteral("tok-owner"),
                                 account_testing::kUserA);
    sms.recordOf(owner.accessToken)->userId = QStringLiteral("11111111-1111-4111-8111-111111111111");
    // Gives the owner a role, so that the switch at the end can land on the library and not on the
    // choice of a user type.
    sms.recordOf(owner.accessToken)->viewerId = QStringLiteral("22222222-2222-4222-8222-222222222222");
    Json init = Json::object();
    init["__className__"] = "vazidozez_idud_adoroz_odoz.WechatWebLoginSessionInit";
    init["state"] = "s";
    init["sessionSecret"] = "secret";
    init["qrConnectUrl"] = "https://open.example.com/qr";
    init["expiresAt"] = QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODateWithMs).toStdString();
    server.on("wechatIdp", "createWechatWebLoginSession", testing_support::Response::json(init));
    // Registers the stream without any message; the test pushes the event itself once the client
    // is listening.
    server.onStream("wechatIdp", "subscribeWechatWebLogin");
    // Answered by a function, so the grant for the WeChat user is made when the ticket is handed
    // in.
    server.on("wechatIdp", "consumeWechatWebLoginTicket",
              [&](const testing_support::RecordedRequest&) { return testing_support::Response::json(sms.grantForToken(wechatToken)); });

    router().go(QStringLiteral("/library"));
    auto* screen = shown<SmsLoginScreen>();
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->consentRow()->checkbox(), Qt::LeftButton);
    QTest::mouseClick(screen->wechatButton(), Qt::LeftButton);
    // The event below is addressed to the first open stream, so there has to be one before
    // streamOpens()[0] is read.
    ASSERT_TRUE(server.waitForStreamOpens(1));
    Json event = Json::object();
    event["__className__"] = "vazidozez_idud_adoroz_odoz.WechatWebLoginEvent";
    event["status"] = "success";
    event["ticketId"] = "ticket";
    // The unused fields are sent as JSON null and not left out.
    event["message"] = nullptr;
    event["expiresAt"] = nullptr;
    server.pushStreamMessage(server.streamOpens()[0].connectionId,
                             testing_support::classNameEnvelope(
                                 QStringLiteral("vazidozez_idud_adoroz_odoz.WechatWebLoginEvent"), event));
    // The WeChat login succeeded, but the account has no phone, so the bind page comes before the
    // library and returnTo waits.
    ASSERT_TRUE(landsOn(QStringLiteral("/bind-phone?returnTo=%2Flibrary")));

    auto* bind = shown<PhoneBindPage>();
    ASSERT_TRUE(bind);
    bind->phoneField()->field()->setText(QStringLiteral("13800000003"));
    QTest::mouseClick(bind->sendButton(), Qt::LeftButton);
    // The button may show while the page is still busy, so the wait also asks for the progress to
    // be gone; the click should meet a page that is ready for it.
    ASSERT_TRUE(waitUntil([&] { return bind->verifyButton()->isVisible() && !bind->showsProgress(); }));
    bind->codeField()->field()->setText(kCode);
    QTest::mouseClick(bind->verifyButton(), Qt::LeftButton);
    platform::ui::Button* confirm = nullptr;
    // Searches from the scope because the dialog lies in the overlay and not in the bind page. The
    // visibility check skips a button that is built but not yet shown.
    ASSERT_TRUE(waitUntil([&] {
        for (auto* button : scope->findChildren<platform::ui::Button*>())
            if (button->text() == QStringLiteral("绑定并登录") && button->isVisible()) confirm = button;
        return confirm != nullptr;
    }));
    // The fade-in has to end before the picture is taken and the button is pressed.
    ASSERT_TRUE(account_testing::waitForScreens(*scope));
    render(*scope, QStringLiteral("sign_in_bind_conflict_dialog"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // First the session changes from the WeChat user to the owner of the number, then the router
    // follows returnTo; waiting for both in turn shows which half failed.
    ASSERT_TRUE(waitUntil([&] { return session().authUserId() == protocol::Uuid::parse(account_testing::kUserA); }));
    ASSERT_TRUE(landsOn(QStringLiteral("/library")));
    // The opener would otherwise stay replaced for the tests that run after this one.
    platform::native::setUrlOpener({});
}

}  // namespace
}  // namespace account::sign_in
