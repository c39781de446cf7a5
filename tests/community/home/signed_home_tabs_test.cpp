/*
 * Checks the signed-in home by signing in a test user, showing the widget through the page fixture
 * and comparing the widget tree with the state container. The selected tab is held in
 * signedHomePageIndexProvider and the author or reader view in isAuthorProvider, so taps, links
 * and direct writes can each be followed from one side to the other. Work that the home puts off
 * until after a frame is run by hand with runPostFrameCallbacks, which lets a test look at the
 * state before and after it. Hooks and the manifesto dialog are registered from outside the home,
 * so those tests set them up before opening it. The last test needs no widget and checks the
 * location strings behind the published link.
 */
#include "account/pages/user_type_providers.h"
#include "app/shared_views/role_view_switch.h"
#include "app/shared_views/shared_view_factories.h"
#include "app/shared_views/small_shared_views.h"
#include "account/pages/first_use_manifesto_schedule.h"
#include "community/home/first_use_manifesto_dialog.h"
#include "community/home/home_hooks.h"
#include "community/home/signed_home_page_index.h"
#include "app/dialogs/page_context.h"
#include "community/home/signed_home_tabs.h"
#include "library/pages/author_home_tabs.h"
#include "library/pages/spectra_home_tab.h"
#include "platform/async/frame_scheduler.h"
#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/views/library/find_spectrum_button.h"

#include "../../account/pages/pages_fixture.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace community::home {
namespace {

using account_pages_testing::render;

// Searches the whole subtree but keeps only labels that would show if root itself were shown. Text
// in a hidden view is therefore left out, while a root that is not on screen yet still gives its
// texts.
QStringList labelTexts(const QWidget* root) {
    QStringList texts;
    for (const auto* label : root->findChildren<platform::ui::Label*>()) {
        if (label->isVisibleTo(root)) texts << label->text();
    }
    return texts;
}

class SignedHomeTabsTest : public account_pages_testing::PagesTest {
protected:
    // Sets exactly one of the two role ids, so a user is either an author or a reader, never both.
    // The ASSERT inside returns only from this helper; the calling test goes on after a failure.
    void signInWithRole(bool author) {
        auto& user = signInUser(QStringLiteral("tok-home"), account_testing::kUserA);
        user.userId = QStringLiteral("44444444-4444-4444-8444-444444444444");
        (author ? user.authorId : user.viewerId) = QStringLiteral("55555555-5555-4555-8555-555555555555");
        // The record was changed in place through a reference, which the provider cannot notice,
        // so it has to be told to load the user again.
        container->invalidate(account::userStateProvider);
        // Two levels are checked: the state must have loaded, and the loaded value must hold a
        // user. A finished load with nobody signed in does not end the wait.
        ASSERT_TRUE(waitUntil([&] {
            const auto state = container->read(account::userStateProvider);
            return state.valueOrNull() && *state.valueOrNull();
        }));
    }
    SignedHomeTabs* openHome(const QString& location = QStringLiteral("/")) {
        auto* home = show(new SignedHomeTabs(*container, platform::router::Location::parse(location)));
        QCoreApplication::processEvents();
        return home;
    }
    void TearDown() override {
        settleUserState();
        PagesTest::TearDown();
    }
};

// The tab order is data 0, spectra 1, social 2, and the home opens on the middle one.
TEST_F(SignedHomeTabsTest, OpensOnTheSpectraTabWithTheReadersViewAndSwitchesTabs) {
    signInWithRole(/*author=*/true);
    auto* home = openHome();
    ASSERT_EQ(home->shownTab(), spectraTab);
    auto* bar = home->tabBar();
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(bar->tooltip(0)->text(), QStringLiteral("查看题谱数据与读者访问、进展统计。"));
    // An author starts on the reader's view: its title, the find button and the role switch.
    auto* tab = qobject_cast<library::pages::SpectraHomeTab*>(home->currentPage());
    ASSERT_TRUE(tab);
    EXPECT_TRUE(labelTexts(tab).contains(QStringLiteral("我的题谱")));
    EXPECT_TRUE(tab->findChild<spectrum_editor::views::library::FindSpectrumButton*>());
    EXPECT_TRUE(tab->findChild<QWidget*>(QStringLiteral("account-menu-button")));
    ASSERT_TRUE(tab->findChild<app::shared_views::RoleViewSwitch*>());
    EXPECT_TRUE(tab->findChild<QWidget*>(QStringLiteral("coming-soon-readerSpectraView")));
    render(*scope, QStringLiteral("home_spectra_reader_view"));

    // The empty slots say so, with the tab's name.
    struct Case {
        int index;
        const char* slot;
        QString title;
    };
    // Emits the bar's signal instead of clicking. The provider and the shown page are checked with
    // no event processing in between, so both must change within the signal. For index 0 the
    // provider reads 0 and the page is named coming-soon-homeDataTab.
    for (const auto& c : {Case{0, "homeDataTab", QStringLiteral("数据界面")}, Case{2, "homeSocialTab", QStringLiteral("社交")}}) {
        emit bar->tabActivated(c.index);
        EXPECT_EQ(container->read(signedHomePageIndexProvider), c.index);
        EXPECT_EQ(home->shownTab(), c.index);
        auto* empty = home->currentPage();
        EXPECT_EQ(empty->objectName(), QStringLiteral("coming-soon-") + QString::fromLatin1(c.slot));
        const auto texts = labelTexts(empty);
        EXPECT_TRUE(texts.contains(c.title)) << texts.join(u',').toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(app::shared_views::kComesLaterText)));
        QCoreApplication::processEvents();
        render(*scope, QStringLiteral("home_tab_") + QString::number(c.index));
    }
}

TEST_F(SignedHomeTabsTest, TheRoleSwitchShowsTheAuthorsTabs) {
    signInWithRole(/*author=*/true);
    auto* home = openHome();
    auto* tab = qobject_cast<library::pages::SpectraHomeTab*>(home->currentPage());
    ASSERT_TRUE(tab);
    tab->findChild<app::shared_views::RoleViewSwitch*>()->control()->click();
    EXPECT_TRUE(container->read(account::pages::isAuthorProvider));
    // Widgets released with deleteLater stay in the object tree until this event reaches them.
    // Without this line findChild could still find the find button of the view that was just
    // replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(tab->authorTabs());
    EXPECT_EQ(tab->authorTabs()->currentTab(), 0);
    EXPECT_FALSE(labelTexts(tab).contains(QStringLiteral("我的题谱")));
    EXPECT_FALSE(tab->findChild<spectrum_editor::views::library::FindSpectrumButton*>());
    QCoreApplication::processEvents();
    render(*scope, QStringLiteral("home_spectra_author_view"));
}

// With only a viewer id the user gets the same titled view that an author starts on, but no way to
// switch it.
TEST_F(SignedHomeTabsTest, AReaderHasNoRoleSwitch) {
    signInWithRole(/*author=*/false);
    auto* home = openHome();
    auto* tab = qobject_cast<library::pages::SpectraHomeTab*>(home->currentPage());
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->findChild<app::shared_views::RoleViewSwitch*>());
    EXPECT_TRUE(labelTexts(tab).contains(QStringLiteral("我的题谱")));
}

TEST_F(SignedHomeTabsTest, APublishedLinkOpensTheAuthorsPublishedTabAfterTheFrame) {
    signInWithRole(/*author=*/true);
    // Starts away from the spectra tab, since that is the default and a link that did nothing
    // would otherwise pass.
    container->read(signedHomePageIndexProvider.notifier())->set(dataTab);
    auto* home = openHome(QStringLiteral("/?authorTab=published&x=1"));
    EXPECT_EQ(home->shownTab(), dataTab);
    // Shows that the link was queued and not applied while the home was being built, when the data
    // tab was still shown. Running the callbacks then moves the index from data to spectra and
    // selects author tab 1, the published one.
    ASSERT_TRUE(platform::async::hasPostFrameCallbacks());
    platform::async::runPostFrameCallbacks();
    QCoreApplication::processEvents();
    EXPECT_EQ(container->read(signedHomePageIndexProvider), spectraTab);
    EXPECT_TRUE(container->read(account::pages::isAuthorProvider));
    auto* tab = qobject_cast<library::pages::SpectraHomeTab*>(home->currentPage());
    ASSERT_TRUE(tab);
    ASSERT_TRUE(tab->authorTabs());
    EXPECT_EQ(tab->authorTabs()->currentTab(), 1);
    // Handled once: a later change back does not bring the link round again.
    container->read(signedHomePageIndexProvider.notifier())->set(dataTab);
    // If the change of index had queued the link again, this run would move the home back to the
    // spectra tab.
    platform::async::runPostFrameCallbacks();
    EXPECT_EQ(container->read(signedHomePageIndexProvider), dataTab);
}

TEST_F(SignedHomeTabsTest, TheManifestoShowsOncePerAuthorAndDevice) {
    account::pages::registerFirstUseManifestoDialog([] { return new FirstUseManifestoDialog; });
    // The home asks on a change of the user after its first build: the
    // record gains its id and author role while the home is open.
    auto& user = signInUser(QStringLiteral("tok-home"), account_testing::kUserA);
    openHome();
    user.userId = QStringLiteral("44444444-4444-4444-8444-444444444444");
    user.authorId = QStringLiteral("55555555-5555-4555-8555-555555555555");
    container->invalidate(account::userStateProvider);
    // Skips a route that is closing, so a dismissed dialog counts as gone even while its route is
    // still in the list.
    const auto manifesto = [&]() -> FirstUseManifestoDialog* {
        for (auto* route : host->modalRoutes())
            if (auto* dialog = qobject_cast<FirstUseManifestoDialog*>(route->content()); dialog && !route->isClosing())
                return dialog;
        return nullptr;
    };
    // The callbacks are run on every poll because the request may be queued only after the
    // invalidated user has loaded.
    ASSERT_TRUE(waitUntil([&] {
        platform::async::runPostFrameCallbacks();
        return manifesto() != nullptr;
    }));
    auto* dialog = manifesto();
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("欢迎使用 途衡"));
    ASSERT_EQ(dialog->actions().size(), 1);
    // Neither Escape nor a tap outside closes it.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(host->topModal(), Qt::LeftButton, {}, QPoint(4, 4));
    // Leaves time for a wrongly accepted key or tap to take effect. Comparing the pointer
    // afterwards also catches a dialog that closed and was replaced by a new one.
    QTest::qWait(300);
    ASSERT_EQ(manifesto(), dialog);
    render(*scope, QStringLiteral("home_first_use_manifesto"));
    static_cast<QAbstractButton*>(dialog->actions().front())->click();
    ASSERT_TRUE(waitUntil([&] { return host->modalCount() == 0; }));
    // The pending state may clear later than the dialog closes. The second request below must come
    // after that, or it would not test a manifesto already seen.
    ASSERT_TRUE(waitUntil([] { return !account::pages::firstUseManifestoPending(
                                          QStringLiteral("44444444-4444-4444-8444-444444444444")); }));
    // The same author on this device does not see it again.
    account::pages::scheduleFirstUseManifesto(openHome(), **container->read(account::userStateProvider).valueOrNull());
    // An absence cannot be waited for, so the frames are run ten times over about 200 ms, enough
    // for a late dialog to appear.
    for (int i = 0; i < 10; ++i) {
        platform::async::runPostFrameCallbacks();
        QTest::qWait(20);
    }
    EXPECT_EQ(manifesto(), nullptr);
}

TEST_F(SignedHomeTabsTest, TheHooksPutTheUnreadDotOnTheSocialTabAndEndWithTheHome) {
    signInWithRole(/*author=*/false);
    std::function<void(int)> tell;
    // The hooks return the only lasting strong reference to each subscription, so these weak
    // pointers expire exactly when the home lets go of it.
    std::weak_ptr<void> unread;
    std::weak_ptr<void> events;
    bool contextShown = false;
    registerHomeHooks({.unreadNotificationCount =
                           [&](platform::state::Container&, std::function<void(int)> changed) {
                               tell = changed;
                               // Reports a count before the hook has returned its subscription, so
                               // the home must accept a call that early.
                               changed(0);
                               auto subscription = std::make_shared<int>(1);
                               unread = subscription;
                               return std::shared_ptr<void>(subscription);
                           },
                       .subscribeContactEvents =
                           [&](app::dialogs::PageContext& page, platform::state::Container&) {
                               contextShown = page.isShown();
                               auto subscription = std::make_shared<int>(2);
                               events = subscription;
                               return std::shared_ptr<void>(subscription);
                           }});
    auto* home = openHome();
    EXPECT_TRUE(contextShown);
    EXPECT_EQ(home->tabBar()->badge(2), nullptr);
    // The dot follows the count at once: 3 creates it, and 0 below takes the badge away again.
    tell(3);
    ASSERT_NE(home->tabBar()->badge(2), nullptr);
    EXPECT_EQ(home->tabBar()->badge(2)->objectName(), QStringLiteral("home-social-unread-dot"));
    // A dot, not an empty badge's wide bar.
    EXPECT_EQ(home->tabBar()->badge(2)->size(), QSize(8, 8));
    render(*scope, QStringLiteral("home_unread_dot"));
    tell(0);
    EXPECT_EQ(home->tabBar()->badge(2), nullptr);
    EXPECT_FALSE(unread.expired());
    // Replacing the child ends the old home, so its pointer must not be used until it is assigned
    // again below. The subscriptions must be gone at once, with no event processing.
    host->setChild(new QWidget);
    EXPECT_TRUE(unread.expired());
    EXPECT_TRUE(events.expired());
    // The registered lambdas refer to this test's locals, so they must be replaced before the test
    // returns.
    registerHomeHooks({});
    // Without hooks: no dot, nothing subscribed.
    home = openHome();
    EXPECT_EQ(home->tabBar()->badge(2), nullptr);
}

// Tab 1 adds authorTab=published once, without doubling it, and tab 0 removes it. Other parameters
// stay: "/?authorTab=published&x=1" with tab 0 gives "/?x=1".
TEST(AuthorTabLocation, SetsAndClearsOnlyThePublishedParameter) {
    using library::pages::locationForAuthorTab;
    EXPECT_EQ(locationForAuthorTab(QStringLiteral("/?x=1"), 1), QStringLiteral("/?x=1&authorTab=published"));
    EXPECT_EQ(locationForAuthorTab(QStringLiteral("/?authorTab=published"), 1), QStringLiteral("/?authorTab=published"));
    EXPECT_EQ(locationForAuthorTab(QStringLiteral("/?authorTab=published&x=1"), 0), QStringLiteral("/?x=1"));
    EXPECT_EQ(locationForAuthorTab(QStringLiteral("/?x=1"), 0), QStringLiteral("/?x=1"));
}

}  // namespace
}  // namespace community::home
