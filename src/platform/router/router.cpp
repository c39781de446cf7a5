/*
 * Turns locations into a stack of pages and keeps that stack. resolve() follows redirects and
 * builds page entries without touching the stack; go(), push() and refreshNow() decide what to do
 * with its result. It returns at least one page, an error page if need be, with the deepest last.
 * Changes to the stack are made first and announced by pagesChanged() after, and guards of pages
 * that left are dropped in between.
 */
#include "platform/router/router.h"

#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace platform::router {
namespace {

RouteState stateFor(const Location& uri, const std::any& extra, const RouteMatch* match, const MatchedLevel* level) {
    RouteState state;
    state.uri = uri;
    state.extra = extra;
    // Each level gets the parameters of the whole match, so a parent page also sees those of its
    // children.
    if (match) state.pathParameters = match->parameters;
    if (level) {
        state.matchedLocation = level->matchedLocation;
        state.name = level->route->name;
        state.fullPath = level->fullPath;
    } else {
        // Without a level the state speaks for the whole location, as the top-level redirect and
        // the error page need.
        state.matchedLocation = uri.path;
    }
    return state;
}

}  // namespace

Router::Router(RouterConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), table_(std::move(config_.routes)) {
    // The routes were moved into table_; clearing leaves the source in a known empty state.
    config_.routes.clear();
    if (config_.refreshListenable) {
        connect(config_.refreshListenable, &RefreshListenable::changed, this, &Router::refresh);
    }
    pages_ = resolve(config_.initialLocation).pages;
}

// Pending refresh microtasks share this flag and do nothing once it is false.
Router::~Router() { *alive_ = false; }

PageEntry Router::errorPage(const QString& location, const std::any& extra, RoutingError error) const {
    PageEntry entry;
    entry.key = nextKey_++;
    entry.location = location;
    entry.state = stateFor(Location::parse(location), extra, nullptr, nullptr);
    entry.state.error = std::move(error);
    return entry;
}

Resolution Router::resolve(const QString& requested, std::any extra) const {
    Resolution resolution;
    QString location = requested;
    QStringList passed{location};

    // Follows one redirect; false when the chain must end on the error page.
    const auto follow = [&](const QString& next) -> bool {
        // Counted before the checks, so with a limit of 5 the sixth redirect ends the chain, even
        // if it would also close a loop.
        resolution.redirects.push_back(next);
        if (resolution.redirects.size() > config_.redirectLimit) {
            // Both chain errors are reported at the location first asked for, while a redirect
            // that throws is reported at the location it ran for.
            resolution.location = requested;
            resolution.pages = {errorPage(requested, extra,
                                          {RoutingError::Kind::redirectLimit,
                                           QStringLiteral("Too many redirects: %1").arg(passed.join(QStringLiteral(" => ")) +
                                                                                         QStringLiteral(" => ") + next)})};
            return false;
        }
        // The list starts with the requested location, so A to B to A is caught when A comes up
        // again. Whole texts are compared: the same path with another query is a different
        // location.
        if (passed.contains(next)) {
            resolution.location = requested;
            resolution.pages = {errorPage(requested, extra,
                                          {RoutingError::Kind::redirectLoop,
                                           QStringLiteral("Redirect loop: %1").arg(passed.join(QStringLiteral(" => ")) +
                                                                                    QStringLiteral(" => ") + next)})};
            return false;
        }
        passed.push_back(next);
        location = next;
        return true;
    };
    // Runs a redirect; a throw ends on the error page.
    const auto ask = [&](const Redirect& redirect, const RouteState& state, std::optional<QString>& next) -> bool {
        try {
            next = redirect(state);
        } catch (...) {
            const QString reason = describeException(std::current_exception());
            // The path only: a query may carry a code or a token.
            qDebug().noquote() << "Router: the redirect for" << location.section(u'?', 0, 0) << "failed:" << reason;
            resolution.location = location;
            resolution.pages = {errorPage(location, extra, {RoutingError::Kind::redirectFailed, reason})};
            return false;
        }
        // Naming the current location means staying; passed on to follow() it would count as a
        // loop.
        if (next && *next == location) next.reset();
        return true;
    };

    // Each turn starts over with the new location, top-level redirect included. It ends with pages
    // or an error, since follow() stops repeats and long chains.
    while (true) {
        const Location uri = Location::parse(location);
        const std::optional<RouteMatch> match = table_.match(uri.path);

        std::optional<QString> next;
        if (config_.redirect) {
            // Runs even when no route matches, so the top-level redirect can still send an unknown
            // path elsewhere; only after it has stayed is the path reported as not found.
            RouteState state = stateFor(uri, extra, match ? &*match : nullptr, nullptr);
            if (match) {
                state.name = match->deepest().route->name;
                state.fullPath = match->deepest().fullPath;
            }
            if (!ask(config_.redirect, state, next)) return resolution;
            if (next) {
                if (!follow(*next)) return resolution;
                continue;
            }
        }

        if (!match) {
            resolution.location = location;
            resolution.pages = {errorPage(location, extra,
                                          {RoutingError::Kind::notFound, QStringLiteral("No route for %1").arg(uri.path)})};
            return resolution;
        }

        bool redirected = false;
        // Outermost first, and the first redirect that gives a location wins: a parent can turn a
        // visitor away before its child's redirect is asked.
        for (const MatchedLevel& level : match->levels) {
            if (!level.route->redirect) continue;
            if (!ask(level.route->redirect, stateFor(uri, extra, &*match, &level), next)) return resolution;
            if (next) {
                redirected = true;
                break;
            }
        }
        if (redirected) {
            if (!follow(*next)) return resolution;
            continue;
        }

        const MatchedLevel& deepest = match->deepest();
        if (!deepest.route->builder) {
            // A redirect-only route that chose to stay has nothing to show.
            resolution.location = location;
            resolution.pages = {errorPage(location, extra,
                                          {RoutingError::Kind::notFound,
                                           QStringLiteral("Route %1 shows no page").arg(deepest.fullPath)})};
            return resolution;
        }
        resolution.location = location;
        // One page per level with a builder, so going back from a child reveals its parent. For
        // "/users/7/posts?tab=2" the lower page gets "/users/7" without the query, and only the
        // top one gets the full location.
        for (const MatchedLevel& level : match->levels) {
            if (!level.route->builder) continue;
            PageEntry entry;
            // Keys are new on each resolve, even for the same location, so a guard set for an
            // earlier page does not carry over to its successor.
            entry.key = nextKey_++;
            const bool isDeepest = &level == &deepest;
            entry.location = isDeepest ? location : level.matchedLocation;
            entry.route = level.route;
            entry.shell = level.shell;
            entry.state = stateFor(isDeepest ? uri : Location::parse(level.matchedLocation), extra, &*match, &level);
            resolution.pages.push_back(std::move(entry));
        }
        return resolution;
    }
}

void Router::replaceStack(std::vector<PageEntry> pages) {
    pages_ = std::move(pages);
    dropGuardsOfLeftPages();
    emit pagesChanged();
}

void Router::go(const QString& location, std::any extra) { replaceStack(resolve(location, std::move(extra)).pages); }

void Router::push(const QString& location, std::any extra) {
    Resolution resolution = resolve(location, std::move(extra));
    // Only the deepest page is added; the parents resolved with it are discarded, as the present
    // stack stays beneath.
    pages_.push_back(std::move(resolution.pages.back()));
    emit pagesChanged();
}

// Does not ask the guards; only maybePop() does.
void Router::pop() {
    if (!canPop()) return;
    pages_.pop_back();
    dropGuardsOfLeftPages();
    emit pagesChanged();
}

bool Router::maybePop() {
    // The guard comes before canPop(), so its callback also runs when there is no page to go back
    // to. True is returned only after a page was popped.
    if (const auto guard = popGuards_.find(top().key); guard != popGuards_.end()) {
        // A copy: the guard may remove or replace itself while it runs.
        const auto onRefused = guard->second;
        if (onRefused) onRefused();
        return false;
    }
    if (!canPop()) return false;
    pop();
    return true;
}

void Router::setPopGuard(std::uint64_t pageKey, std::function<void()> onRefused) {
    const bool inStack = std::any_of(pages_.begin(), pages_.end(),
                                     [pageKey](const PageEntry& entry) { return entry.key == pageKey; });
    // A guard for a page outside the stack would have no later change to tie its removal to, so it
    // is ignored. A page has one guard; a new one replaces it.
    if (!inStack) return;
    popGuards_[pageKey] = std::move(onRefused);
}

void Router::removePopGuard(std::uint64_t pageKey) { popGuards_.erase(pageKey); }

void Router::dropGuardsOfLeftPages() {
    for (auto it = popGuards_.begin(); it != popGuards_.end();) {
        const std::uint64_t key = it->first;
        const bool inStack =
            std::any_of(pages_.begin(), pages_.end(), [key](const PageEntry& entry) { return entry.key == key; });
        // erase() returns the following iterator, which keeps the loop valid after a removal.
        it = inStack ? std::next(it) : popGuards_.erase(it);
    }
}

void Router::refresh() {
    // Several changes before the microtask runs lead to one refresh.
    if (refreshScheduled_) return;
    refreshScheduled_ = true;
    async::scheduleMicrotask([this, alive = alive_] {
        if (!*alive) return;
        // Reset before the work, so a change raised while the redirects run schedules another
        // refresh.
        refreshScheduled_ = false;
        refreshNow();
    });
}

void Router::refreshNow() {
    // A reference into pages_, not to be used once replaceStack() has run.
    const PageEntry& current = top();
    Resolution resolution = resolve(current.location, current.state.extra);
    const bool stays = resolution.location == current.location && resolution.isError() == current.isError() &&
                       resolution.state().error == current.state.error;
    // Replacing would give new keys and drop guards, so an unchanged result leaves the stack
    // alone, pushed pages included. Otherwise the whole stack gives way to the pages resolved for
    // the top location.
    if (stays) return;
    replaceStack(std::move(resolution.pages));
}

}  // namespace platform::router
