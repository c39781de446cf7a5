/*
 * Checks the order in which popRouteOrNavigator looks for something to close: first a router that
 * can pop, then the top modal route of the overlay around the widget. The result is a task whose
 * value tells whether anything was closed, so each test awaits it. Nothing to close is a normal
 * false, not an error.
 */
#include "app/router/pop_route.h"

#include "platform/router/page_host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "support/server/await_task.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using app::router::popRouteOrNavigator;
using platform::router::Route;
using platform::router::RouteState;

// A router with two label pages and no redirect, so that its page stack changes by push and pop
// alone.
std::unique_ptr<platform::router::Router> plainRouter() {
    platform::router::RouterConfig config;
    const auto page = [](const RouteState& state) { return new QLabel(state.uri.path); };
    config.routes = {Route::page(QStringLiteral("a"), QStringLiteral("/a"), page),
                     Route::page(QStringLiteral("b"), QStringLiteral("/b"), page)};
    config.initialLocation = QStringLiteral("/a");
    return std::make_unique<platform::router::Router>(std::move(config));
}

TEST(PopRouteTest, NeitherRouterNorNavigatorGivesFalse) {
    QWidget lone;
    // A widget outside any host and a null widget both give false; the null must not be
    // dereferenced.
    EXPECT_FALSE(testing_support::awaitTask(popRouteOrNavigator(&lone)));
    EXPECT_FALSE(testing_support::awaitTask(popRouteOrNavigator(nullptr)));
}

TEST(PopRouteTest, ThePoppableRouterPopsFirst) {
    auto router = plainRouter();
    platform::router::PageHost host(router.get());
    // With a single page the router cannot pop, since its last page has to stay. After the push
    // there are two, and the same call succeeds.
    EXPECT_FALSE(testing_support::awaitTask(popRouteOrNavigator(host.currentPage())));
    EXPECT_EQ(router->pages().size(), 1u);
    router->push(QStringLiteral("/b"));
    EXPECT_TRUE(testing_support::awaitTask(popRouteOrNavigator(host.currentPage())));
    EXPECT_EQ(router->currentLocation(), "/a");
}

TEST(PopRouteTest, OtherwiseTheNavigatorClosesItsTopRouteIfAllowed) {
    platform::ui::OverlayHost overlay;
    overlay.resize(400, 300);
    auto* child = new QWidget;
    overlay.setChild(child);
    EXPECT_FALSE(testing_support::awaitTask(popRouteOrNavigator(child)));

    platform::ui::ModalOptions fixed;
    // A modal that does not close on Escape refuses this way of closing too, so the call gives
    // false and leaves it open.
    fixed.escapeCloses = false;
    auto* stuck = new platform::ui::ModalRoute(&overlay, new QLabel(QStringLiteral("stuck")), fixed);
    EXPECT_FALSE(testing_support::awaitTask(popRouteOrNavigator(child)));
    EXPECT_FALSE(stuck->isClosing());

    // This one lies above the stuck route. The top route alone decides, so the one below does not
    // block it.
    auto* open = new platform::ui::ModalRoute(&overlay, new QLabel(QStringLiteral("open")), {});
    EXPECT_TRUE(testing_support::awaitTask(popRouteOrNavigator(child)));
    EXPECT_TRUE(open->isClosing());
}

}  // namespace
