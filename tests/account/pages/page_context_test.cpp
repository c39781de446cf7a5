/*
 * Builds a window whose overlay host has the router's page host as its child, and checks that
 * navigation works from both places. A dialog's content lies outside the page host, so its context
 * must find the router below the overlay host, while a routed page lies inside it. The second test
 * follows a task that stays suspended for as long as the page it pushed is open.
 */
#include "app/dialogs/page_context.h"
#include "account/pages/open_report_submit.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "../transitions.h"

#include <QTest>

#include <gtest/gtest.h>

namespace account::pages {
namespace {

using platform::router::Route;
using platform::router::RouteState;

QWidget* blank(const RouteState&) {
    return new QWidget;
}

// The window's order: the overlay host (dialogs and sheets) around the
// router's pages.
class PageContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::router::RouterConfig config;
        config.routes = {Route::page("home", "/", blank), Route::page("phoneAuth", "/phone-auth", blank),
                         Route::page("reportSubmit", "/report/submit", blank)};
        config.errorBuilder = blank;
        router = std::make_unique<platform::router::Router>(std::move(config));
        host = new platform::ui::OverlayHost;
        host->setChild(new platform::router::PageHost(router.get()));
        window.setChild(host);
        window.resize(400, 600);
        window.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        for (auto* route : host->modalRoutes()) route->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return host->modalCount() == 0; }));
        // The openers finish after their routes have gone.
        account_testing::finishTurns();
    }
    QWidget* page() const { return host->findChild<platform::router::PageHost*>()->currentPage(); }

    // The page host keeps a plain pointer to the router. Members are destroyed in reverse order,
    // so the router must stay declared before `window`, which owns the widgets.
    std::unique_ptr<platform::router::Router> router;
    platform::ui::OverlayHost window;
    platform::ui::OverlayHost* host = nullptr;
};

TEST_F(PageContextTest, ADialogFindsTheRouterBelowItsHostAndClosesRoutesTopFirst) {
    // The builders fill these pointers when the routes are built, so they can be used only after
    // both modals are counted. QPointer turns null when the widget is deleted.
    QPointer<QWidget> sheetContent;
    QPointer<QWidget> dialogContent;
    platform::async::startDetached(platform::ui::showSheet(host->child(), platform::ui::SheetSide::left, [&] {
        sheetContent = new QWidget;
        return sheetContent.data();
    }));
    platform::async::startDetached(platform::ui::showDialog(host->child(), [&] {
        dialogContent = new platform::ui::Dialog(QStringLiteral("退出登录"));
        return dialogContent.data();
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->modalCount() == 2; }));
    app::dialogs::WidgetPageContext dialog(dialogContent);
    dialog.go(QStringLiteral("/phone-auth?step=sms"));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/phone-auth?step=sms"));
    EXPECT_TRUE(dialog.pop());
    EXPECT_TRUE(dialog.pop());
    // Two modals allow two pops. The third comes before the closed ones are known to have left the
    // host, so a route on its way out must not count again.
    EXPECT_FALSE(dialog.pop());
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->modalCount() == 0; }));
}

TEST_F(PageContextTest, TheReportFormOfARoutedPageGoesThroughTheRouterAndEndsWithIt) {
    bool closed = false;
    // The page and the flag are passed as parameters because the lambda is a temporary: a
    // coroutine's parameters are kept in its frame, while captures would be gone with the lambda
    // after this statement. `closed` is held by reference and outlives the task, as the test waits
    // for it.
    platform::async::startDetached([](QWidget* context, bool& done) -> QCoro::Task<> {
        co_await openReportSubmit(context, app::router::UgcReportTarget::general());
        done = true;
    }(page(), closed));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/report/submit?type=general"));
    // A turn of the event loop gives the task a chance to end too early; it must still be waiting,
    // and only the pop may finish it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(closed);
    router->pop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }));
}

}  // namespace
}  // namespace account::pages
