/*
 * Runs a real PageHost against a real Router and checks which widget is shown, which stay alive
 * and when they are destroyed. Navigation calls on the router change the host's widgets
 * synchronously, so the tests look at the current page right after them. Removed pages are deleted
 * later through Qt's deferred delete, which the tests flush by hand because no event loop runs
 * between their steps. The fixture's route table counts builds and updates, so a test can tell a
 * kept widget from a rebuilt one. Errors that reach the unhandled-error sink are collected for
 * comparison.
 */
#include "support/qt_printers.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/page_pop_guard.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace router_testing {
namespace {

using namespace platform::router;

// A page that shows its location, so tests can tell pages apart.
QWidget* labelPage(const RouteState& state) {
    // The text is the full location and the object name is the route's name, or "error" when the
    // state carries an error. Tests read the name to learn which page is up and the text to learn
    // for which location it was built.
    auto* label = new QLabel(state.uri.toString());
    label->setObjectName(state.error ? QString("error") : state.name);
    return label;
}

// The shell's frame: a title above the stack of pages.
class Frame : public QWidget {
public:
    // Adding the child to the layout makes this frame its parent, so deleting the frame deletes
    // the hosted pages with it.
    Frame(const RouteState& state, QWidget* child) {
        auto* layout = new QVBoxLayout(this);
        title = new QLabel(state.name);
        layout->addWidget(title);
        layout->addWidget(child);
    }
    QLabel* title;
};

class RouterPageHost : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is global and captures this fixture, so TearDown has to replace it before the
        // fixture is destroyed; otherwise a later report would write into a dead list.
        platform::async::setUnhandledErrorSink([this](std::exception_ptr, const QString& context) {
            reports.push_back(context);
        });
    }
    void TearDown() override { platform::async::setUnhandledErrorSink({}); }

    RouterConfig config() {
        RouterConfig config;
        config.routes = {
            Route::page("home", "/", [this](const RouteState& state) {
                // Stays at 1 as long as the host reuses the home widget; a second build would mean
                // that the page's state was lost.
                ++homeBuilds;
                return labelPage(state);
            }),
            Route::page("throws", "/throws", [](const RouteState&) -> QWidget* { throw std::runtime_error("no"); }),
            Route::page("leave", "/leave", [](const RouteState& state) {
                // A page whose button navigates away from the page itself.
                auto* button = new QPushButton("leave");
                button->setObjectName(state.name);
                return button;
            }),
            Route::shell([this](const RouteState& state, QWidget* child) {
                ++shellBuilds;
                return new Frame(state, child);
            },
                         {Route::page("admin", "/admin", labelPage),
                          Route::page("adminCrash", "/admin/crash", labelPage,
                                      {Route::page("adminCrashDetail", ":id", labelPage)})},
                         [this](QWidget* frame, const RouteState& state) {
                             // The cast is unchecked and holds because the shell's builder above
                             // returns a Frame. A builder that returned another type would have to
                             // change this callback too.
                             static_cast<Frame*>(frame)->title->setText(state.name);
                             ++shellUpdates;
                         }),
        };
        config.errorBuilder = labelPage;
        return config;
    }

    int homeBuilds = 0;
    int shellBuilds = 0;
    int shellUpdates = 0;
    QStringList reports;
};

TEST_F(RouterPageHost, ShowsTheTopPageAndKeepsThePagesBelowAliveUntilTheyLeave) {
    Router router(config());
    PageHost host(&router);
    host.resize(400, 300);
    host.show();
    ASSERT_NE(host.currentPage(), nullptr);
    EXPECT_EQ(host.currentPage()->objectName(), "home");
    // QPointer turns null when the widget is destroyed, so it can be tested after the deletion,
    // where a plain pointer would dangle.
    QPointer<QWidget> home = host.currentPage();

    router.push("/admin");
    EXPECT_EQ(host.currentPage()->objectName(), "admin");
    EXPECT_TRUE(home);
    EXPECT_FALSE(home->isVisible());

    router.pop();
    EXPECT_EQ(host.currentPage(), home.data());  // the same widget, with its state
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(homeBuilds, 1);

    // Unlike the push above, go replaces the stack, so home is hidden at once and is due for
    // deletion.
    router.go("/admin");
    EXPECT_FALSE(home->isVisible());
    // Delivers the pending deleteLater calls. Without this step the widget would still exist and
    // the next check would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(home);
    EXPECT_EQ(PageHost::routerOf(host.currentPage()), &router);
    EXPECT_EQ(PageHost::routerOf(&host), &router);
    QWidget outside;
    EXPECT_EQ(PageHost::routerOf(&outside), nullptr);
}

TEST_F(RouterPageHost, KeepsTheShellFrameWhileThePageOnTopStaysUnderIt) {
    Router router(config());
    PageHost host(&router);
    host.show();

    router.go("/admin/crash/7");
    ASSERT_EQ(shellBuilds, 1);
    // The page's parent is the widget that was handed to the shell builder as child, and that
    // widget's parent is the frame, hence two steps up. Frame has no Q_OBJECT macro, so the cast
    // to Frame below has to be static.
    auto* frame = qobject_cast<QWidget*>(host.currentPage()->parentWidget()->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(static_cast<Frame*>(frame)->title->text(), "adminCrashDetail");
    EXPECT_EQ(host.currentPage()->objectName(), "adminCrashDetail");

    router.pop();
    EXPECT_EQ(host.currentPage()->objectName(), "adminCrash");
    EXPECT_EQ(shellBuilds, 1);
    // The frame was built for the detail page without an update; going back to its parent page
    // makes the one update, which sets the title from "adminCrashDetail" to "adminCrash".
    EXPECT_EQ(shellUpdates, 1);
    EXPECT_EQ(static_cast<Frame*>(frame)->title->text(), "adminCrash");

    QPointer<QWidget> keptFrame = frame;
    router.go("/");
    EXPECT_FALSE(keptFrame->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(keptFrame);
    router.go("/admin");
    // The first frame was destroyed above, so coming back under the shell needs a second build.
    EXPECT_EQ(shellBuilds, 2);
}

TEST_F(RouterPageHost, ABuilderThatThrowsShowsTheErrorPageAndIsReported) {
    Router router(config());
    PageHost host(&router);
    router.go("/throws");
    ASSERT_NE(host.currentPage(), nullptr);
    EXPECT_EQ(host.currentPage()->objectName(), "error");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("/throws"));

    router.go("/nope");
    // An unknown location gets its error page from the same labelPage builder, so the cast to
    // QLabel holds and the text is the location asked for.
    EXPECT_EQ(qobject_cast<QLabel*>(host.currentPage())->text(), "/nope");
}

TEST_F(RouterPageHost, APageMayNavigateAwayFromInsideItsOwnHandler) {
    Router router(config());
    PageHost host(&router);
    host.show();
    router.go("/leave");
    auto* button = qobject_cast<QPushButton*>(host.currentPage());
    ASSERT_NE(button, nullptr);
    // The click is delivered synchronously, so go runs while the button is still emitting its
    // signal. Deleting the page at that moment would destroy the sender in the middle of its own
    // handler.
    QObject::connect(button, &QPushButton::clicked, [&] { router.go("/"); });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(host.currentPage()->objectName(), "home");
    // The handler has returned by now, so the button's deferred deletion can run within the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// A guarded page refuses back gestures and is told of each; the program's
// own pop passes; the guard goes with its page and with its owner.
TEST_F(RouterPageHost, APopGuardRefusesBackGesturesAndTellsThePage) {
    Router router(config());
    PageHost host(&router);
    host.resize(400, 300);
    host.show();
    router.push("/admin");
    QWidget* admin = host.currentPage();
    // Taken while the page is on top, since the key is needed later to ask about a page that is
    // already gone.
    const auto adminKey = router.top().key;
    int refused = 0;
    auto* guard = new PagePopGuard(admin, [&refused] { ++refused; });
    ASSERT_TRUE(guard->isBound());
    EXPECT_TRUE(PageHost::isInCurrentPage(admin));

    EXPECT_FALSE(router.maybePop());
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(router.currentLocation(), "/admin");

    // Disabled, the guard stays in place while /leave covers its page. The maybePop below removes
    // /leave and leaves the count at 1; enabled again, the guard refuses the next one and the
    // count becomes 2.
    guard->setEnabled(false);
    router.push("/leave");
    EXPECT_FALSE(PageHost::isInCurrentPage(admin));
    EXPECT_TRUE(router.maybePop());  // the unguarded page on top goes
    guard->setEnabled(true);
    EXPECT_FALSE(router.maybePop());
    EXPECT_EQ(refused, 2);

    router.pop();  // decided by the program: passes the guard
    EXPECT_EQ(router.currentLocation(), "/");
    EXPECT_FALSE(router.isPopGuarded(adminKey));
    EXPECT_FALSE(router.maybePop());  // nothing left to pop, no guard to tell
    EXPECT_EQ(refused, 2);

    // A guard built before its page is hosted binds when it is shown, and
    // lets go when destroyed.
    router.push("/admin");
    // The label has no parent yet, so there is no hosted page for its guard to bind to. Adding it
    // to the current page's layout and showing it provides one.
    auto* late = new QLabel("late");
    auto* lateGuard = new PagePopGuard(late, [&refused] { ++refused; });
    EXPECT_FALSE(lateGuard->isBound());
    auto* layout = new QVBoxLayout(host.currentPage());
    layout->addWidget(late);
    late->show();
    EXPECT_TRUE(lateGuard->isBound());
    delete lateGuard;
    EXPECT_TRUE(router.maybePop());
}

}  // namespace
}  // namespace router_testing
