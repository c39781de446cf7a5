/*
 * Runs the whole widget tree of the application against a temporary storage directory, an
 * in-memory secure store and a local server address. RootScope builds an AppRoot from the
 * container in the holder, and the router inside it places the registered test page. Replacing the
 * container or renewing the app key makes RootScope build a new AppRoot. Loading, routing and
 * deletion finish in the event loop, so most steps are followed by pumpUntil and not by an
 * immediate check.
 */
#include "app/config/app_config.h"
#include "app/dialogs/active_scope.h"
#include "app/dialogs/provider_scope.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/dialogs/ui_pump.h"
#include "app/palette/command_palette.h"
#include "app/palette/command_palette_host.h"
#include "app/preferences/app_preferences.h"
#include "app/root/app_key_provider.h"
#include "app/root/app_locales.h"
#include "app/root/app_root.h"
#include "app/root/root_notifier_scope.h"
#include "app/root/root_scope.h"
#include "app/router/app_router_provider.h"
#include "app/router/screen_registry.h"
#include "app/server/create_server_client.h"
#include "app/shell/app_resume_watcher.h"
#include "app/shell/shell_navigator.h"
#include "app/shell/update_required_page.h"
#include "app/version/version_policy.h"
#include "platform/json/json.h"
#include "platform/ui/label.h"
#include "app/shell/soft_update_banner.h"
#include "app/state/root_container_holder.h"
#include "platform/async/frame_scheduler.h"
#include "platform/router/page_host.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "platform/ui/text_toast_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "support/server/await_task.h"
#include "support/temp_dir.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using shell_test::pumpUntil;

// A signed-out run: every location leads to the SMS sign-in page, which the
// test registers as its own page.
class RootViewTest : public testing_support::TempDirTest {
protected:
    // The storage root is moved before the preferences are reset, so the next store opens in the
    // temporary directory. The page has to be registered before a root is shown, because the
    // router looks for it as soon as it starts.
    void SetUp() override {
        TempDirTest::SetUp();
        platform::storage::AppDirectories::setRootForTesting(path());
        app::preferences::resetAppPreferencesForTesting();
        app::router::registerScreen(app::router::screens::phoneAuth,
                                    [this](const app::router::ScreenContext&, const app::router::NoArguments&) -> QWidget* {
                                        // Counts built widgets, which lets a test wait until
                                        // pushed pages really exist and not just their router
                                        // entries.
                                        ++pagesBuilt;
                                        return new QLabel(QStringLiteral("测试页"));
                                    });
        app::server::ServerClientServices services;
        // Starts empty, which makes the run a signed-out one, and leaves nothing behind on the
        // machine.
        services.secureStore = std::make_unique<platform::storage::MemorySecureStore>();
        client = app::server::createServerClient(QStringLiteral("http://127.0.0.1:9"), std::move(services));
        holder = std::make_unique<app::state::RootContainerHolder>(app::config::AppConfig{}, *client);
    }
    // Takes things down in the reverse order of their creation: the root uses the holder, and the
    // holder uses the client. The pumping in between lets pending deletions and callbacks run
    // while the objects below them still exist.
    void TearDown() override {
        root.reset();
        shell_test::pumpFor(20);
        holder.reset();
        shell_test::pumpFor(10);
        client.reset();
        app::router::clearScreenRegistry();
        app::preferences::resetAppPreferencesForTesting();
        platform::storage::AppDirectories::setRootForTesting({});
    }

    // Returns once a page is placed. A failed wait ends just this helper and not the calling test.
    void showRoot() {
        root = std::make_unique<app::root::RootScope>(*holder);
        root->resize(1000, 700);
        root->show();
        ASSERT_TRUE(pumpUntil([&] { return currentPage() != nullptr; }));
    }
    // Any link can be missing while the tree is being built or replaced, so each step gives null
    // instead of failing. That makes it usable as a condition to poll.
    QWidget* currentPage() const {
        auto* host = root->appRoot() ? root->appRoot()->pageHost() : nullptr;
        return host ? host->currentPage() : nullptr;
    }

    int pagesBuilt = 0;
    // Declared in order of dependency, so destruction by the compiler would also run root, holder,
    // client.
    std::unique_ptr<app::server::ServerClient> client;
    std::unique_ptr<app::state::RootContainerHolder> holder;
    std::unique_ptr<app::root::RootScope> root;
};

// Counts the parent steps from a widget up to the nearest ancestor of type T, with the widget
// itself as 0. The walk stops before top, so top is not examined, and a type that is not found
// gives -1.
template <class T>
int depthOf(const QWidget* from, const QWidget* top) {
    int depth = 0;
    for (const QWidget* w = from; w && w != top; w = w->parentWidget(), ++depth) {
        if (qobject_cast<const T*>(w)) return depth;
    }
    return -1;
}

TEST_F(RootViewTest, EveryPageSitsInTheChainOfWrappersInOrder) {
    showRoot();
    auto* page = qobject_cast<QLabel*>(currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(), QStringLiteral("测试页"));
    const QWidget* top = root.get();
    // From the inside out: each wrapper stands further out than the one before.
    const std::vector<int> depths{
        depthOf<platform::router::PageHost>(page, top),
        depthOf<app::palette::CommandPaletteHost>(page, top),
        depthOf<app::shell::ShellNavigator>(page, top),
        depthOf<app::shell::SoftUpdateBanner>(page, top),
        depthOf<app::shell::AppResumeWatcher>(page, top),
        depthOf<platform::ui::Toaster>(page, top),
        depthOf<platform::ui::ThemeScope>(page, top),
        depthOf<app::root::RootNotifierScope>(page, top),
        depthOf<platform::ui::TextToastHost>(page, top),
        depthOf<app::root::AppRoot>(page, top),
        depthOf<app::dialogs::ProviderScope>(page, top),
    };
    // The first check catches a missing wrapper, whose depth is -1. The second asks for strictly
    // growing depths, so two wrappers in swapped order fail even though both are present.
    for (std::size_t i = 0; i < depths.size(); ++i) {
        EXPECT_GE(depths[i], 0) << i;
        if (i > 0) EXPECT_GT(depths[i], depths[i - 1]) << i;
    }
    // Looking upwards from the page must lead to the notifier and the container of this very root,
    // not to others.
    EXPECT_EQ(app::root::RootNotifierScope::of(page), root->appRoot()->state().rootNotifier.get());
    EXPECT_EQ(app::dialogs::ProviderScope::containerOf(page), &holder->container());
    EXPECT_TRUE(page->isVisible());
}

// Both keys are written before the root is shown, so that the load at start finds them.
TEST_F(RootViewTest, TheStoredThemeReplacesTheDarkBlueStart) {
    testing_support::awaitTask(
        testing_support::awaitTask(app::preferences::appPreferences())->setString("app_theme_palette_v1", "green"));
    testing_support::awaitTask(
        testing_support::awaitTask(app::preferences::appPreferences())->setString("app_theme_mode_v1", "light"));
    showRoot();
    const auto green = platform::ui::themePreset(platform::ui::AccentPreset::green, platform::ui::Brightness::light);
    // targetTheme() is the theme being moved to and changes first; theme() is the one shown at the
    // moment and follows during the animation, hence two waits.
    ASSERT_TRUE(pumpUntil([&] { return root->appRoot()->pageThemeScope()->targetTheme().colors.primary == green.colors.primary; }));
    // Animated over 200 ms, then drawn.
    ASSERT_TRUE(pumpUntil([&] { return root->appRoot()->pageThemeScope()->theme().colors.background == green.colors.background; }, 1000));
    EXPECT_FALSE(root->appRoot()->pageThemeScope()->theme().isDark());
    EXPECT_EQ(root->appRoot()->appThemeScope()->targetTheme().colors.primary, green.colors.primary);
}

TEST_F(RootViewTest, SystemModeFollowsThePlatformsAppearance) {
    testing_support::awaitTask(
        testing_support::awaitTask(app::preferences::appPreferences())->setString("app_theme_mode_v1", "system"));
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor("#202020"));
    QApplication::setPalette(dark);
    showRoot();
    auto* scope = root->appRoot()->pageThemeScope();
    // Waits for the stored mode first. The default is dark as well, so without this the next check
    // could pass before system mode was loaded.
    ASSERT_TRUE(pumpUntil([&] { return holder->container().read(app::root::appThemeSettingsProvider).mode ==
                                       app::root::AppThemeModeOption::system; }));
    EXPECT_TRUE(pumpUntil([&] { return scope->targetTheme().isDark(); }));
    QPalette light = original;
    // Turning light while the root is open is the part that proves following, since a theme fixed
    // at dark would fail here.
    light.setColor(QPalette::Window, QColor("#F4F4F4"));
    QApplication::setPalette(light);
    EXPECT_TRUE(pumpUntil([&] { return !scope->targetTheme().isDark(); }));
    QApplication::setPalette(original);
}

// Replaces the container while pages and a dialog still depend on it. The old tree has to go, the
// dialog's waiting caller must be released, and the new tree must begin afresh.
TEST_F(RootViewTest, ANewContainerWithFivePagesAndADialogOpenRebuildsCleanly) {
    showRoot();
    auto& router = root->appRoot()->router()->router();
    for (int i = 0; i < 5; ++i) router.push(QStringLiteral("/phone-auth?step=sms"));
    // The start page and five pushes make 6 entries. The same location is pushed each time, yet
    // every entry gets a page of its own.
    ASSERT_TRUE(pumpUntil([&] { return router.pages().size() == 6u && pagesBuilt >= 6; }));
    // Valid just until the container is replaced below, so it is not used after that point.
    auto& oldContainer = holder->container();
    // Started without waiting, because the task does not finish until the dialog closes.
    auto dialog = shell_test::start(app::dialogs::showAppDialog([] { return new QLabel("还开着"); }, currentPage()));
    ASSERT_TRUE(pumpUntil([&] { return root->appRoot()->shellNavigator()->modalCount() == 1; }));
    EXPECT_EQ(oldContainer.read(app::dialogs::activeScopeProvider).scope, app::dialogs::AppFocusScope::dialog);
    // A QPointer becomes null when the widget is deleted, which is how the test notices the end of
    // the old tree. The notifier's plain pointer below is compared later and not followed.
    const QPointer<app::root::AppRoot> oldRoot = root->appRoot();
    const auto* oldNotifier = oldRoot->state().rootNotifier.get();

    // This is the holder's own reset, which replaces the container and keeps the holder. The one
    // with a dot in TearDown destroys the holder.
    holder->reset();
    ASSERT_TRUE(pumpUntil([&] { return dialog->done && !oldRoot; }));
    // The dialog's caller gets an ordinary end with an empty value, as if nothing had been chosen,
    // and no exception.
    EXPECT_FALSE(dialog->error);
    EXPECT_FALSE(dialog->value->isValid());
    // The first build is counted too, so one replacement makes 2.
    EXPECT_EQ(root->rebuildCount(), 2);
    ASSERT_TRUE(pumpUntil([&] { return currentPage() != nullptr; }));
    // Pushed pages are not carried over: the new router stands at a single page.
    EXPECT_EQ(root->appRoot()->router()->router().pages().size(), 1u);
    EXPECT_NE(root->appRoot()->state().rootNotifier.get(), oldNotifier);
    EXPECT_EQ(holder->container().read(app::dialogs::activeScopeProvider).scope, app::dialogs::AppFocusScope::none);
    shell_test::pumpFor(50);
}

TEST_F(RootViewTest, ANewAppKeyRebuildsTheTree) {
    showRoot();
    const QPointer<app::root::AppRoot> before = root->appRoot();
    holder->container().read(app::root::appKeyProvider.notifier())->renew();
    // Checked without pumping, so the new tree must be there when renew() returns. The old one is
    // deleted later by the event loop, which is why its end is waited for.
    EXPECT_EQ(root->rebuildCount(), 2);
    EXPECT_NE(root->appRoot(), before.data());
    EXPECT_TRUE(pumpUntil([&] { return !before; }));
    ASSERT_TRUE(pumpUntil([&] { return currentPage() != nullptr; }));
}

// A minimum version of 99.0.0 stands above the running one, so the router leads to the update page
// in place of the sign-in page.
TEST_F(RootViewTest, AHardBlockShowsTheUpdatePageInsideTheWrappers) {
    app::root::installRootView();
    app::config::AppConfig config;
    config.versionPolicy = app::version::VersionPolicy::tryParse(
        platform::json::Json::parse(R"({"minSupportedVersion": "99.0.0", "message": "请先升级到最新版本"})"));
    // Replaces the holder from SetUp, which is possible here because no root refers to it yet.
    holder = std::make_unique<app::state::RootContainerHolder>(config, *client);
    showRoot();
    ASSERT_TRUE(pumpUntil([&] { return qobject_cast<app::shell::UpdateRequiredPage*>(currentPage()) != nullptr; }));
    auto* page = qobject_cast<app::shell::UpdateRequiredPage*>(currentPage());
    EXPECT_EQ(root->appRoot()->router()->router().currentLocation(), QStringLiteral("/update-required"));
    // Polled, since the page may be in place before its message is.
    ASSERT_TRUE(pumpUntil([&] { return page->messageLabel()->text() == QStringLiteral("请先升级到最新版本"); }));
    // Not found would be -1, so a positive depth means that the page really sits inside the
    // palette host and not in its place.
    EXPECT_GT(depthOf<app::palette::CommandPaletteHost>(page, root.get()), 0);
    // The banner stays out of the way of a hard block.
    EXPECT_FALSE(root->appRoot()->banner()->isStripShown());
}

// Nothing in the test asks for a repaint, so the callback must not depend on one happening by
// itself.
TEST_F(RootViewTest, PostFrameCallbacksRunWhileTheWindowIsIdle) {
    showRoot();
    bool ran = false;
    platform::async::addPostFrameCallback([&] { ran = true; });
    EXPECT_TRUE(pumpUntil([&] { return ran; }, 2000));
}

TEST_F(RootViewTest, CtrlKOpensThePaletteOverThePage) {
    showRoot();
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
    auto* paletteHost = root->appRoot()->paletteHost();
    // Without a focused widget the key goes to the page, so the test also works where the window
    // could not be activated.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : currentPage(), Qt::Key_K,
                    Qt::ControlModifier);
    EXPECT_TRUE(paletteHost->palette()->isOpen());
    // The palette counts as a modal layer of the navigator, just as a dialog does.
    EXPECT_EQ(root->appRoot()->shellNavigator()->modalCount(), 1);
}

// The first tag is also the fallback: the C locale, which names no language, resolves to zh_CN.
// German of Switzerland keeps its region, while for French of Belgium just the language is
// required.
TEST(AppLocales, ChineseOfChinaComesFirstOfTheToolkitsLocales) {
    const auto& tags = app::root::supportedLocaleTags();
    EXPECT_EQ(tags.size(), 114);
    EXPECT_EQ(tags.front(), QStringLiteral("zh-CN"));
    EXPECT_EQ(tags.at(1), QStringLiteral("en"));
    EXPECT_EQ(tags.back(), QStringLiteral("zu"));
    EXPECT_EQ(app::root::resolveAppLocale(QLocale(QLocale::German, QLocale::Switzerland)).name(), "de_CH");
    EXPECT_EQ(app::root::resolveAppLocale(QLocale(QLocale::French, QLocale::Belgium)).language(), QLocale::French);
    EXPECT_EQ(app::root::resolveAppLocale(QLocale::c()).name(), "zh_CN");
    // removeDuplicates changes the list and returns how many entries it took out, so it works on a
    // copy.
    auto unique = tags;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST(AppLocales, QtsOwnStandardTextsComeInChinese) {
    EXPECT_GE(app::root::installStandardTexts(QLocale(QLocale::Chinese, QLocale::China)), 1);
    // translate() returns the source text when no catalogue has it, so a missing translation would
    // show up here as "Cancel".
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

}  // namespace
