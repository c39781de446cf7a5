/*
 * Loads the signed-in user's notifications page by page, marks them read and keeps the unread
 * count beside them. build() and refresh() fetch the first page and each take a new number from
 * requestCounter_; an answer whose number is no longer current gives way to the list already held.
 * loadMore() takes none, so a reload started meanwhile discards its page. Marking changes the rows
 * and the count first and calls the server afterwards, with undoMark() for a failed call. Failed
 * calls are logged here, except those of the two build() methods, which pass to their caller.
 */
#include "community/social/notification_list.h"

#include "app/server/failure_log.h"
#include "app/server/server_client.h"
#include "platform/rpc/auth_session_manager.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "community/social/social_calls.h"
#include "protocol/wire_enum.h"

#include <unordered_set>

namespace community::social {

const platform::state::AsyncNotifierProvider<NotificationList> notificationListProvider{
    QStringLiteral("notificationListProvider"), app::state::catalogueOptions("notificationListProvider")};
const platform::state::AsyncNotifierProvider<UnreadNotificationCount> unreadNotificationCountProvider{
    QStringLiteral("unreadNotificationCountProvider"), app::state::catalogueOptions("unreadNotificationCountProvider")};

namespace {

constexpr std::size_t kFullPage = calls::kNotificationPageSize;

bool isSignedIn(const app::server::ServerClient& client) { return client.authSessionManager().isSignedIn(); }

}  // namespace

// A row with id 7 gives "id:7". Without an id, the type, creation time, title and product stand
// in, with "-" for no product; the prefixes keep the two kinds of key apart.
QString notificationKey(const models::AppNotification& notification) {
    if (const auto id = notification.id()) return QStringLiteral("id:") + QString::number(*id);
    const auto product = notification.relatedProductId();
    return QStringLiteral("fallback:") + protocol::enumName(notification.type()) + u':' +
           notification.createdAt().toIsoString() + u':' + notification.title() + u':' +
           (product ? QString::number(*product) : QStringLiteral("-"));
}

// Drops null entries and keeps the first copy of each key in its place.
NotificationItems dedupeNotifications(const NotificationItems& list) {
    NotificationItems kept;
    kept.reserve(list.size());
    std::unordered_set<QString> seen;
    seen.reserve(list.size());
    for (const auto& notification : list)
        if (notification && seen.insert(notificationKey(*notification)).second) kept.push_back(notification);
    return kept;
}

bool NotificationList::signedIn() const { return isSignedIn(*ref().read(app::state::clientProvider)); }

QCoro::Task<NotificationItems> NotificationList::build() {
    auto self = selfGuard();
    isLoadingMore_ = false;
    const auto mine = ++requestCounter_;
    if (!signedIn()) {
        hasMore_ = false;
        co_return NotificationItems{};
    }
    auto page = co_await calls::getNotifications(*ref().read(app::state::clientProvider), 0);
    if (mine == requestCounter_) {
        // A full page is taken to mean more may follow. If the list ends exactly there, the next
        // load comes back empty and clears this.
        hasMore_ = page.size() >= kFullPage;
        co_return page;
    }
    // A refresh overtook this build: returning the current data keeps the older page from
    // replacing the newer list. With no data yet, for instance after the refresh failed, the page
    // fetched here is used.
    if (const auto current = state(); current.hasValue()) co_return current.value();
    co_return page;
}

QCoro::Task<> NotificationList::refresh() {
    auto self = selfGuard();
    if (!isMounted()) co_return;
    if (!signedIn()) {
        // Taking a number here makes an answer still under way stale, so it can't refill the list
        // after sign-out.
        ++requestCounter_;
        hasMore_ = false;
        setData({});
        co_return;
    }
    const auto mine = ++requestCounter_;
    try {
        auto page = co_await calls::getNotifications(*ref().read(app::state::clientProvider), 0);
        if (mine != requestCounter_ || !isMounted()) co_return;
        hasMore_ = page.size() >= kFullPage;
        setData(std::move(page));
    } catch (...) {
        app::server::logFailureWithTrace(QStringLiteral("notification refresh failed: "), std::current_exception());
    }
}

QCoro::Task<bool> NotificationList::loadMore() {
    auto self = selfGuard();
    if (!isMounted()) co_return hasMore_;
    if (!signedIn()) {
        hasMore_ = false;
        co_return false;
    }
    const auto current = state();
    if (!current.hasValue() || isLoadingMore_ || !hasMore_) co_return hasMore_;
    // Read, not raised: loading more must not make a running refresh stale.
    const auto mine = requestCounter_;
    isLoadingMore_ = true;
    try {
        // The count of rows held serves as the offset. If rows shift on the server meanwhile, the
        // page can repeat some of them, which is why the joined list is deduplicated.
        auto page = co_await calls::getNotifications(*ref().read(app::state::clientProvider),
                                                     static_cast<std::int64_t>(current.value().size()));
        if (mine == requestCounter_ && isMounted()) {
            hasMore_ = page.size() >= kFullPage;
            if (!page.empty()) {
                // Read again after the wait, so rows marked read meanwhile keep their mark.
                auto joined = state().value();
                joined.insert(joined.end(), page.begin(), page.end());
                setData(dedupeNotifications(joined));
            }
        }
    } catch (...) {
        app::server::logFailureWithTrace(QStringLiteral("notification loadMore failed: "), std::current_exception());
    }
    isLoadingMore_ = false;
    co_return hasMore_;
}

// Works on the list as it is now and not on a saved one, so pages added or rows changed during the
// failed call survive.
void NotificationList::revertRead(const std::set<std::int64_t>& ids) {
    const auto current = state();
    if (ids.empty() || !current.hasValue() || !isMounted()) return;
    auto next = current.value();
    bool changed = false;
    for (auto& notification : next) {
        if (notification && notification->id() && ids.contains(*notification->id()) && notification->read()) {
            notification = notification->copyWith({.read = false});
            changed = true;
        }
    }
    if (changed) setData(std::move(next));
}

QCoro::Task<> NotificationList::undoMark(std::set<std::int64_t> ids) {
    if (!isMounted()) co_return;
    revertRead(ids);
    // Asks the server for the count, as adding back could be wrong after other changes during the
    // call.
    co_await ref().read(unreadNotificationCountProvider.notifier())->refresh();
}

QCoro::Task<> NotificationList::markAsRead(std::int64_t notificationId) {
    auto self = selfGuard();
    if (!isMounted() || !signedIn()) co_return;
    const auto current = state();
    if (!current.hasValue() || current.value().empty()) co_return;
    auto next = current.value();
    std::set<std::int64_t> changed;
    bool failed = false;
    for (auto& notification : next) {
        if (notification && notification->id() == notificationId && !notification->read()) {
            notification = notification->copyWith({.read = true});
            changed.insert(notificationId);
        }
    }
    if (!changed.empty()) {
        setData(std::move(next));
        ref().read(unreadNotificationCountProvider.notifier())->decrement();
    }
    // Also reached when the row isn't listed or is already read; `changed` is then empty, and a
    // failure only refetches the count.
    try {
        co_await calls::markAsRead(*ref().read(app::state::clientProvider), notificationId);
    } catch (...) {
        app::server::logFailureWithTrace(QStringLiteral("notification markAsRead failed: "), std::current_exception());
        failed = true;
    }
    // Done outside the handler because C++ forbids co_await in a catch block.
    if (failed) co_await undoMark(changed);
}

QCoro::Task<> NotificationList::markAllAsRead() {
    auto self = selfGuard();
    if (!isMounted() || !signedIn()) co_return;
    std::set<std::int64_t> changed;
    // Without a loaded list no row changes, yet the server is still asked.
    if (const auto current = state(); current.hasValue()) {
        auto next = current.value();
        bool any = false;
        for (auto& notification : next) {
            if (notification && !notification->read()) {
                // Rows already read are left out, so a failure doesn't turn them unread.
                if (notification->id()) changed.insert(*notification->id());
                notification = notification->copyWith({.read = true});
                any = true;
            }
        }
        if (any) {
            setData(std::move(next));
            ref().read(unreadNotificationCountProvider.notifier())->clear();
        }
    }
    bool failed = false;
    try {
        co_await calls::markAllAsRead(*ref().read(app::state::clientProvider));
    } catch (...) {
        app::server::logFailureWithTrace(QStringLiteral("notification markAllAsRead failed: "),
                                         std::current_exception());
        failed = true;
    }
    if (failed) co_await undoMark(changed);
}

QCoro::Task<std::int64_t> UnreadNotificationCount::build() {
    auto self = selfGuard();
    if (!isSignedIn(*ref().read(app::state::clientProvider))) co_return 0;
    co_return co_await calls::getUnreadCount(*ref().read(app::state::clientProvider));
}

QCoro::Task<> UnreadNotificationCount::refresh() {
    auto self = selfGuard();
    if (!isMounted()) co_return;
    if (!isSignedIn(*ref().read(app::state::clientProvider))) {
        setData(0);
        co_return;
    }
    try {
        const auto count = co_await calls::getUnreadCount(*ref().read(app::state::clientProvider));
        if (isMounted()) setData(count);
    } catch (...) {
        app::server::logFailureWithTrace(QStringLiteral("notification unread refresh failed: "),
                                         std::current_exception());
    }
}

// 3 becomes 2, 0 stays 0, and a count not yet loaded is left to its own build.
void UnreadNotificationCount::decrement() {
    const auto current = state();
    if (current.hasValue() && current.value() > 0) setData(current.value() - 1);
}

}  // namespace community::social
