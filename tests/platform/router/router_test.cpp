/*
 * Drives the Router without any widgets and checks how locations turn into a stack of pages. Each
 * location passes the top-level redirect and then the redirect of the matched route, and this
 * repeats until it settles or ends as an error page. go replaces the stack, push and pop change
 * its top, and a refresh resolves the current location again from a microtask. The fixture records
 * the locations that the top-level redirect sees, so tests can check both the result and the way
 * to it.
 */
#include "support/qt_printers.h"
#include "platform/async/microtask.h"
#include "platform/router/router.h"

#include <gtest/gtest.h>

namespace router_testing {
namespace {

using namespace platform::router;

// The router keeps states and locations here and no host asks for widgets, so a null page is
// enough.
PageBuilder noPage() {
    return [](const RouteState&) -> QWidget* { return nullptr; };
}

// A small table with the shapes the program's table has: plain pages, a
// parameter, child routes, a redirect-only route and a route redirect.
class RouterTest : public ::testing::Test {
protected:
    // The redirect and the refresh pointer refer to members of the fixture, so a router made from
    // this config must not be used after the fixture is gone. The tests keep their routers local,
    // which ends them first.
    RouterConfig config() {
        RouterConfig config;
        config.routes = {
            Route::page("home", "/", noPage()),
            Route::page("signIn", "/sign-in", noPage()),
            Route::redirectOnly("auth", "/auth", [](const RouteState&) { return QString("/sign-in"); }),
            Route::page("crash", "/crash", noPage(), {Route::page("crashDetail", ":issueId", noPage())}),
            Route::page("learning", "/learning/:accessId", noPage()),
        };
        // Loops through a chain of numbered locations: /hop/N goes to /hop/N-1
        // until /hop/0, which goes home.
        config.routes.push_back(Route::page("hop", "/hop/:n", noPage()));
        // One step of the chain: "/hop/3" gives "/hop/2", and "/hop/0" gives "/". A segment that
        // is not a number reads as 0 and goes home as well.
        config.routes.back().redirect = [](const RouteState& state) -> std::optional<QString> {
            const int n = state.pathParameter(u"n")->toInt();
            return n == 0 ? QString("/") : QString("/hop/%1").arg(n - 1);
        };
        config.initialLocation = "/sign-in";
        // The location is recorded before the decision, so those that stay where they are appear
        // in seen too. topLevel is looked up on every call, so a test can leave it empty to have
        // no top-level redirect.
        config.redirect = [this](const RouteState& state) -> std::optional<QString> {
            seen.push_back(state.uri.toString());
            return topLevel ? topLevel(state) : std::nullopt;
        };
        config.errorBuilder = noPage();
        config.refreshListenable = &refreshListenable;
        return config;
    }

    std::function<std::optional<QString>(const RouteState&)> topLevel;
    QStringList seen;
    RefreshListenable refreshListenable;
};

TEST_F(RouterTest, RunsTheTopLevelRedirectThenTheRouteRedirectsOnEveryLocation) {
    topLevel = [](const RouteState& state) -> std::optional<QString> {
        if (state.uri.path == "/old") return QString("/auth?from=old");
        return std::nullopt;
    };
    Router router(config());
    EXPECT_EQ(router.currentLocation(), "/sign-in");

    // Drops whatever was recorded while the router opened its initial location.
    seen.clear();
    router.go("/old");
    EXPECT_EQ(router.currentLocation(), "/sign-in");
    // The top-level redirect sees every location of the chain.
    EXPECT_EQ(seen, QStringList({"/old", "/auth?from=old", "/sign-in"}));
    // The list holds the targets of the redirects, so "/old" itself, the starting point, is not in
    // it.
    EXPECT_EQ(router.resolve("/old").redirects, QStringList({"/auth?from=old", "/sign-in"}));
}

TEST_F(RouterTest, TheTopLevelRedirectSeesThePathAndTheMatchedRoute) {
    RouteState captured;
    topLevel = [&](const RouteState& state) -> std::optional<QString> {
        // Every call overwrites the copy, so after a navigation it holds the state of the last
        // location looked at.
        captured = state;
        return std::nullopt;
    };
    Router router(config());
    router.go("/learning/3?x=1", QString("extra"));
    EXPECT_EQ(captured.matchedLocation, "/learning/3");
    EXPECT_EQ(captured.name, "learning");
    EXPECT_EQ(captured.pathParameter(u"accessId"), "3");
    EXPECT_EQ(captured.queryValue(u"x"), "1");
    ASSERT_NE(captured.extraAs<QString>(), nullptr);
    EXPECT_EQ(*captured.extraAs<QString>(), "extra");
    // Asking for a type other than the stored one gives null and no conversion, so callers have to
    // check the pointer.
    EXPECT_EQ(captured.extraAs<int>(), nullptr);

    router.go("/nope?x=1");
    EXPECT_EQ(captured.matchedLocation, "/nope");
    // The redirect also runs for a location that no route matches; the empty name is how it can
    // tell.
    EXPECT_TRUE(captured.name.isEmpty());
}

TEST_F(RouterTest, FiveRedirectsInARowAreFollowedAndTheSixthShowsTheErrorPage) {
    Router router(config());
    const Resolution five = router.resolve("/hop/3");  // hop/2, hop/1, hop/0, "/"
    EXPECT_FALSE(five.isError());
    EXPECT_EQ(five.location, "/");
    EXPECT_EQ(five.redirects.size(), 4);

    // The targets are hop/3, hop/2, hop/1, hop/0 and "/", which just fits the limit.
    EXPECT_FALSE(router.resolve("/hop/4").isError());  // exactly five
    // Starting one higher makes "/" the sixth target, so the chain is given up although it would
    // have ended.
    const Resolution six = router.resolve("/hop/5");
    ASSERT_TRUE(six.isError());
    EXPECT_EQ(six.state().error->kind, RoutingError::Kind::redirectLimit);
    EXPECT_EQ(six.location, "/hop/5");  // the error page names the location asked for
    EXPECT_EQ(six.state().uri.path, "/hop/5");
}

TEST_F(RouterTest, ALoopEndsOnTheErrorPageAndARedirectToItselfStays) {
    // "/a" leads to "/b" and back to "/a" after two redirects. That is below the limit of five, so
    // the error must come from noticing the repeated location.
    topLevel = [](const RouteState& state) -> std::optional<QString> {
        if (state.uri.path == "/a") return QString("/b");
        if (state.uri.path == "/b") return QString("/a");
        if (state.uri.path == "/sign-in") return state.uri.toString();  // its own location: stay
        return std::nullopt;
    };
    Router router(config());
    // The initial "/sign-in" redirects to itself, and that must count as settled and not as a
    // loop.
    EXPECT_FALSE(router.top().isError());
    EXPECT_EQ(router.currentLocation(), "/sign-in");

    router.go("/a");
    ASSERT_TRUE(router.top().isError());
    EXPECT_EQ(router.top().state.error->kind, RoutingError::Kind::redirectLoop);
    EXPECT_EQ(router.top().location, "/a");
}

TEST_F(RouterTest, UnknownLocationsAndThrowingRedirectsShowTheErrorPage) {
    topLevel = [](const RouteState& state) -> std::optional<QString> {
        // The exception must not leave go: the router turns it into an error page of kind
        // redirectFailed that carries the exception's text.
        if (state.uri.path == "/throws") throw std::runtime_error("boom");
        return std::nullopt;
    };
    Router router(config());
    router.go("/nope?x=1");
    ASSERT_TRUE(router.top().isError());
    EXPECT_EQ(router.top().state.error->kind, RoutingError::Kind::notFound);
    EXPECT_EQ(router.top().state.uri.path, "/nope");
    // The query is kept in the current location, while uri.path above has the path alone.
    EXPECT_EQ(router.currentLocation(), "/nope?x=1");

    router.go("/throws");
    ASSERT_TRUE(router.top().isError());
    EXPECT_EQ(router.top().state.error->kind, RoutingError::Kind::redirectFailed);
    EXPECT_TRUE(router.top().state.error->message.contains("boom"));
}

TEST_F(RouterTest, GoReplacesPushAndPopWorkTheStack) {
    Router router(config());
    int changes = 0;
    // Connected after the router is made, so opening the initial location is not counted.
    QObject::connect(&router, &Router::pagesChanged, [&] { ++changes; });

    router.go("/crash/7");
    // A child route stands on its parent's page, so back leads to the list.
    ASSERT_EQ(router.pages().size(), 2u);
    EXPECT_EQ(router.pages()[0].location, "/crash");
    EXPECT_EQ(router.pages()[0].state.name, "crash");
    EXPECT_EQ(router.pages()[1].state.pathParameter(u"issueId"), "7");
    EXPECT_TRUE(router.canPop());

    // The integer travels with the page as its extra and is read back by type below.
    router.push("/learning/1", 42);
    ASSERT_EQ(router.pages().size(), 3u);
    EXPECT_EQ(*router.top().state.extraAs<int>(), 42);
    // Pages have distinct keys, which identify them apart from their location.
    EXPECT_NE(router.pages()[1].key, router.pages()[2].key);

    router.pop();
    router.pop();
    EXPECT_EQ(router.currentLocation(), "/crash");
    EXPECT_FALSE(router.canPop());
    router.pop();  // the last page stays
    EXPECT_EQ(router.pages().size(), 1u);
    // One go, one push and two pops make four changes; the pop on the last page changed nothing
    // and must not signal.
    EXPECT_EQ(changes, 4);

    router.go("/learning/2");
    EXPECT_EQ(router.pages().size(), 1u);
    EXPECT_EQ(router.currentLocation(), "/learning/2");
}

TEST_F(RouterTest, ARefreshRunsTheRedirectAgainForTheCurrentLocationOnce) {
    // Captured by reference, so flipping it later changes what the redirect answers without the
    // router knowing until a refresh.
    bool signedIn = false;
    topLevel = [&](const RouteState& state) -> std::optional<QString> {
        if (!signedIn && state.uri.path != "/sign-in") return QString("/sign-in?returnTo=%1").arg(state.uri.path);
        if (signedIn && state.uri.path == "/sign-in") return QString("/");
        return std::nullopt;
    };
    Router router(config());
    router.go("/learning/3");
    EXPECT_EQ(router.currentLocation(), "/sign-in?returnTo=/learning/3");
    // The key tells whether the page was kept: a page replaced by another for the same location
    // would show a different key.
    const auto keyBefore = router.top().key;

    // Nothing that the redirect reads changed: the page is kept as it is.
    refreshListenable.notifyListeners();
    // The refresh is queued as a microtask, so nothing is resolved until the queue is drained
    // here.
    platform::async::drainMicrotasks();
    EXPECT_EQ(router.top().key, keyBefore);

    signedIn = true;
    int changes = 0;
    QObject::connect(&router, &Router::pagesChanged, [&] { ++changes; });
    // Both notifications arrive before the queue is drained, and together they may cause one
    // change at most.
    refreshListenable.notifyListeners();
    refreshListenable.notifyListeners();
    EXPECT_EQ(router.currentLocation(), "/sign-in?returnTo=/learning/3");  // not in the notifier's stack
    platform::async::drainMicrotasks();
    EXPECT_EQ(router.currentLocation(), "/");
    EXPECT_EQ(changes, 1);
}

TEST_F(RouterTest, ARefreshScheduledBeforeTheRouterIsDestroyedDoesNothing) {
    // Held by pointer so that the test can destroy the router halfway through.
    auto router = std::make_unique<Router>(config());
    const auto redirects = seen.size();
    // The order matters: the refresh has to be waiting in the queue when the router goes, and the
    // drain after that runs it.
    refreshListenable.notifyListeners();
    router.reset();
    platform::async::drainMicrotasks();
    // The refresh found the router gone and ran no redirect (the sanitizer
    // reports any touch of the freed router), nor does a later notification
    // reach it.
    EXPECT_EQ(seen.size(), redirects);
    // This notification starts after the router's end, so it also checks that the listenable,
    // which outlives the router, no longer calls it.
    refreshListenable.notifyListeners();
    platform::async::drainMicrotasks();
    EXPECT_EQ(seen.size(), redirects);
}

}  // namespace
}  // namespace router_testing
