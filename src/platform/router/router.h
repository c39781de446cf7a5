#pragma once

#include "platform/router/refresh_listenable.h"
#include "platform/router/route_table.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform::router {

struct RouterConfig {
    std::vector<Route> routes;
    QString initialLocation = QStringLiteral("/");
    // Asked first, for every location the router is about to show.
    Redirect redirect;
    // Builds the page shown for a routing failure; it gets the state of the
    // location that failed with `error` set.
    PageBuilder errorBuilder;
    // Redirects allowed in a row; one more shows the error page.
    int redirectLimit = 5;
    // Each change makes the router run the redirect again for its current
    // location. The router does not own it.
    RefreshListenable* refreshListenable = nullptr;
};

// One page of the router's stack.
struct PageEntry {
    // Unique for the router's life: the page host keeps one widget per key.
    std::uint64_t key = 0;
    QString location;
    // nullptr for the error page.
    const Route* route = nullptr;
    const Route* shell = nullptr;
    RouteState state;

    [[nodiscard]] bool isError() const { return state.error.has_value(); }
};

// Where a location ends after the redirects.
struct Resolution {
    // The location finally shown (the one that failed, for the error page).
    QString location;
    // The locations the redirects led to, in order.
    QStringList redirects;
    // One page per page-building route from the table's top to the match,
    // or the error page alone.
    std::vector<PageEntry> pages;

    [[nodiscard]] bool isError() const { return pages.size() == 1 && pages.front().isError(); }
    [[nodiscard]] const RouteState& state() const { return pages.back().state; }
};

// The declarative router: a route table, redirects run before a location is
// shown, and a stack of pages.
//
// Before any location is shown the top-level redirect runs, then the
// redirects of the matched routes from the outside in. A redirect that
// answers its own location counts as staying. A redirect loop, a redirect
// past the limit, a throwing redirect and an unmatched path all end on the
// error page, so a bad location never reaches a screen builder.
//
// Navigation is synchronous: the stack has changed when go, push or pop
// return, and pagesChanged() has been emitted. Refreshes are gathered into
// one run at the next microtask, so several changes noticed in one event
// redirect once, and never in the middle of the code that noticed them.
class Router : public QObject {
    Q_OBJECT

public:
    // Throws platform::ArgumentError for a route table that cannot work.
    explicit Router(RouterConfig config, QObject* parent = nullptr);
    ~Router() override;

    // Replaces the whole stack with the pages of the location.
    void go(const QString& location, std::any extra = {});
    // Puts the location's page on top of the stack.
    void push(const QString& location, std::any extra = {});
    // Removes the top page; does nothing with a single page. A pop the
    // program decided on itself: it passes any pop guard.
    void pop();
    [[nodiscard]] bool canPop() const { return pages_.size() > 1; }
    // A back gesture (a back button, a key): pops like pop() unless the top
    // page guards itself, in which case nothing pops and the page's guard is
    // told of the attempt (it may then decide to leave, with pop()). True
    // when a page was popped.
    bool maybePop();

    // Lets the page with `pageKey` refuse back gestures while it is in the
    // stack: maybePop() calls `onRefused` instead of popping it. A second
    // guard for the same page replaces the first; the guard goes with its
    // page when the page leaves the stack.
    void setPopGuard(std::uint64_t pageKey, std::function<void()> onRefused);
    void removePopGuard(std::uint64_t pageKey);
    [[nodiscard]] bool isPopGuarded(std::uint64_t pageKey) const { return popGuards_.count(pageKey) > 0; }

    // Runs the redirect again for the current location at the next
    // microtask (coalesced); refreshNow() runs it at once.
    void refresh();
    void refreshNow();

    [[nodiscard]] const std::vector<PageEntry>& pages() const { return pages_; }
    [[nodiscard]] const PageEntry& top() const { return pages_.back(); }
    [[nodiscard]] QString currentLocation() const { return pages_.back().location; }

    // Where the location would end, without navigating.
    [[nodiscard]] Resolution resolve(const QString& location, std::any extra = {}) const;

    [[nodiscard]] const RouteTable& table() const { return table_; }
    [[nodiscard]] const RouterConfig& config() const { return config_; }

signals:
    // The stack changed: a page came, went or was replaced.
    void pagesChanged();

private:
    [[nodiscard]] PageEntry errorPage(const QString& location, const std::any& extra, RoutingError error) const;
    void replaceStack(std::vector<PageEntry> pages);

    RouterConfig config_;
    RouteTable table_;
    std::vector<PageEntry> pages_;
    void dropGuardsOfLeftPages();

    mutable std::uint64_t nextKey_ = 1;
    std::map<std::uint64_t, std::function<void()>> popGuards_;
    bool refreshScheduled_ = false;
    // Lets a scheduled refresh tell whether the router still lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::router
