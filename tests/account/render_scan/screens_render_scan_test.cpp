// Every sign-in step, account page and dialog drawn in the dark and the
// light theme, each render scanned for surfaces of the other theme's
// background, with the kit's style on the application as in the run. With
// LORVAN_RENDER_DIR set, the renders are written there as
// scan_<screen>_<dark|light>.png to be looked at.
#include "account/agreement_dialog.h"
#include "account/pages/delete_account_dialog.h"
#include "account/pages/help_topic_dialog.h"
#include "account/pages/install_account_pages.h"
#include "account/pages/me_page.h"
#include "account/pages/me_page_dialogs.h"
#include "account/pages/pick_user_type_page.h"
#include "account/pages/rename_dialog.h"
#include "account/pages/report_center_page.h"
#include "account/pages/settings_page.h"
#include "account/sign_in/account_status_screens.h"
#include "account/sign_in/install_sign_in.h"
#include "account/sign_in/password_login_screen.h"
#include "account/sign_in/password_reset_screen.h"
#include "account/sign_in/phone_bind_page.h"
#include "account/sign_in/sms_login_screen.h"
#include "account/user_state.h"
#include "app/dialogs/provider_scope.h"
#include "app/router/screen_registry.h"
#include "community/birth_date_picker_field.h"
#include "community/install_community.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/ui/kit_style.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "support/theme_scan.h"

#include "../sign_in/sign_in_fixture.h"
#include "../sign_in/screen_transitions.h"

#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace account {
namespace {

using platform::ui::Brightness;

// What is drawn: a page put in the window, or a dialog opened over a page.
// The screens of a signed-out user come first; the rest are signed in.
struct Screen {
    // Goes into the render's file name, the trace and the failure messages, so it has to be unique
    // in the list or one render would overwrite another.
    const char* name;
    // Asks scan() to sign in first. Nothing signs out between screens, so a false entry placed
    // after a true one would be drawn with a user signed in.
    bool signedIn;
    std::function<QWidget*(platform::state::Container&)> page;
    // Empty for a page. When set, it is called once the page is in the window and has to bring up
    // a modal route, which scan() waits for.
    std::function<void(QWidget* caller, platform::state::Container&)> open = {};
};

// Runs the whole list of screens() in one test per theme. The widgets nest as ProviderScope,
// ThemeScope, Toaster, OverlayHost and then the page, and dialogs open as modal routes of the
// host. The scope stays up throughout, while the pages are exchanged under the host.
class ScreensRenderScan : public sign_in_testing::SignInTest, public ::testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        platform::ui::installKitStyle();
        sign_in::installSignInScreens();
        pages::installAccountPages();
        community::installCommunityViews();
        sms.addAccount(QStringLiteral("13800000001"), sign_in_testing::kGoodPassword, QStringLiteral("tok-a"),
                       account_testing::kUserA);
        scope = std::make_unique<app::dialogs::ProviderScope>(*container);
        theme = new platform::ui::ThemeScope(shown());
        scope->setChild(theme);
        toaster = new platform::ui::Toaster;
        theme->setChild(toaster);
        host = new platform::ui::OverlayHost;
        toaster->setChild(host);
        scope->resize(480, 760);
        scope->show();
    }
    void TearDown() override {
        for (auto* route : host->modalRoutes()) route->close();
        waitUntil([&] { return host->modalCount() == 0; });
        account_testing::finishTurns();  // the openers end after their routes
        keepUserState.reset();
        // The widgets go while the container they refer to still exists. The screen registry is
        // not part of the fixture, so it is emptied for the next test.
        scope.reset();
        app::router::clearScreenRegistry();
        SignInTest::TearDown();
    }

    [[nodiscard]] platform::ui::Theme shown() const {
        return platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam());
    }
    // Differs from shown() in brightness alone; the accent is blue in both, so a match with this
    // background is a matter of dark against light.
    [[nodiscard]] platform::ui::Theme other() const {
        return platform::ui::themePreset(platform::ui::AccentPreset::blue,
                                         GetParam() == Brightness::dark ? Brightness::light : Brightness::dark);
    }

    // The model has to know the token before signIn() uses it, and the listener keeps the user
    // state alive from then on. The wait lets signed-in pages start with a loaded record.
    void signInUser() {
        auto& user = model.addAuthUser(QStringLiteral("tok-a"), account_testing::kUserA);
        user.userId = QStringLiteral("44444444-4444-4444-8444-444444444444");
        user.viewerId = QStringLiteral("55555555-5555-4555-8555-555555555555");
        keepUserState = container->listen(userStateProvider, [](const auto&) {});
        signIn(account_testing::kUserA, QStringLiteral("tok-a"));
        waitUntil([&] {
            const auto state = container->read(userStateProvider);
            return !state.isLoading() && state.hasValue();
        });
    }

    // Four rounds of at least 25 ms, about 100 ms in all, each running the post-frame callbacks
    // and then the pending events. Work that one round's callbacks queue can so be carried out in
    // the next.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(25);
            platform::async::runPostFrameCallbacks();
            QCoreApplication::processEvents();
        }
    }

    // Draws the screen, writes it out and scans it.
    void scan(const Screen& screen) {
        // keepUserState doubles as the mark that the sign-in has been done, so it happens once per
        // theme, at the first screen that needs it.
        if (screen.signedIn && !keepUserState) signInUser();
        QWidget* page = screen.page(*container);
        host->setChild(page);
        settle();
        if (screen.open) {
            screen.open(page, *container);
            // A failed ASSERT returns from scan() alone; the loop in the test still closes the
            // routes and goes on to the next screen.
            ASSERT_TRUE(waitUntil([&] { return host->modalCount() > 0; })) << screen.name;
            ASSERT_TRUE(account_testing::waitForScreens(*scope)) << screen.name;  // the opening transition
        }
        settle();
        const QImage drawn = scope->grab().toImage();
        const QString suffix = GetParam() == Brightness::dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        testing_support::saveRender(drawn, QStringLiteral("scan_") + QString::fromLatin1(screen.name) + suffix);
        // Searches the drawing for the opposite theme's background. Up to 3 matching cells are let
        // pass and 4 fail, so a few chance matches do not count as a surface.
        const auto patch = testing_support::findForeignBackground(drawn, other().colors.background);
        EXPECT_LT(patch.cells, 4) << screen.name << ": the other theme's background, " << patch.describe();
        // The theme's own background shows: the page is drawn in it at all
        // (a dialog's barrier shades it).
        if (!screen.open) EXPECT_GT(testing_support::findForeignBackground(drawn, shown().colors.background).cells, 40) << screen.name;
    }

    std::unique_ptr<app::dialogs::ProviderScope> scope;
    platform::ui::ThemeScope* theme = nullptr;
    platform::ui::Toaster* toaster = nullptr;
    platform::ui::OverlayHost* host = nullptr;
    std::optional<platform::state::Subscription> keepUserState;
};

QWidget* blank(platform::state::Container&) { return new QWidget; }

// Fits a page's constructor to Screen::page. The page must be constructible from the container
// alone, which is why the two account status screens, taking a further flag, have lambdas of their
// own.
template <class Page>
QWidget* make(platform::state::Container& container) {
    return new Page(container);
}

// The openers' tasks end after their routes close, so awaiting one here would hold up the scan
// with the dialog still open.
void detached(QCoro::Task<> task, const char* label) {
    platform::async::startDetached(std::move(task), QString::fromLatin1(label));
}

// Built on the first call and shared by both themes, so the entries keep no widgets: the factories
// make each page anew.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"sms_login", false, make<sign_in::SmsLoginScreen>},
        {"password_login", false, make<sign_in::PasswordLoginScreen>},
        {"password_reset", false, make<sign_in::PasswordResetScreen>},
        {"password_setup", false, make<sign_in::PasswordSetupScreen>},
        {"phone_bind", false, make<sign_in::PhoneBindPage>},
        {"account_status_checking", false,
         [](platform::state::Container& c) -> QWidget* { return new sign_in::AccountStatusCheckingScreen(c, true); }},
        {"account_status_pending", false,
         [](platform::state::Container& c) -> QWidget* { return new sign_in::AccountStatusPendingScreen(c, false); }},
        {"agreement_dialog", false, blank,
         [](QWidget* caller, platform::state::Container&) {
             detached(showAgreementDialog(caller, app::config::AppConfig{}, [](bool) {}), "agreement");
         }},
        {"help_topic_dialog", false, blank,
         [](QWidget* caller, platform::state::Container&) {
             detached(pages::showHelpTopicDialog(caller, QStringLiteral("作者与读者的区别"),
                                                 QStringLiteral("作者：可创建和编辑题谱。"), QStringLiteral(" ")),
                      "help");
         }},
        {"pick_user_type", true, make<pages::PickUserTypePage>},
        {"birth_date_calendar", true, make<pages::PickUserTypePage>,
         [](QWidget* page, platform::state::Container&) {
             auto* field = page->findChild<community::BirthDatePickerField*>();
             // A missing field returns quietly here and shows up as scan()'s failed wait for a
             // route.
             if (!field) return;
             // sendEvent delivers Return straight to each direct child, with no need for focus, so
             // the child that opens the calendar need not be known by name.
             for (auto* child : field->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                 QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                 QCoreApplication::sendEvent(child, &enter);
             }
         }},
        {"settings", true, make<pages::SettingsPage>},
        {"report_center", true, make<pages::ReportCenterPage>},
        {"me_sheet", true, blank,
         [](QWidget* caller, platform::state::Container& c) { detached(pages::showMePage(caller, c), "me"); }},
        {"about_dialog", true, blank,
         [](QWidget* caller, platform::state::Container&) { detached(pages::showAboutUsDialog(caller), "about"); }},
        {"legal_dialog", true, blank,
         [](QWidget* caller, platform::state::Container&) {
             detached(pages::showLegalStatementDialog(caller), "legal");
         }},
        {"sign_out_dialog", true, blank,
         [](QWidget* caller, platform::state::Container& c) { detached(pages::showSignOutDialog(caller, c), "out"); }},
        {"rename_dialog", true, blank,
         [](QWidget* caller, platform::state::Container& c) {
             detached(pages::showRenameDialog(caller, c, QStringLiteral("小明")), "rename");
         }},
        {"delete_account_dialog", true, blank,
         [](QWidget* caller, platform::state::Container& c) {
             detached(pages::showDeleteAccountDialog(caller, c), "delete");
         }},
    };
    return all;
}

TEST_P(ScreensRenderScan, NoScreenShowsTheOtherThemesBackground) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        scan(screen);
        for (auto* route : host->modalRoutes()) route->close();
        // The routes are gone before the caller they were opened from is taken out of the host,
        // and finishTurns lets the detached openers end before the next screen is put in.
        waitUntil([&] { return host->modalCount() == 0; });
        host->setChild(nullptr);
        account_testing::finishTurns();
    }
}

// The lambda names the two instances, so the tests end in light and dark in place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Themes, ScreensRenderScan, ::testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

}  // namespace
}  // namespace account
