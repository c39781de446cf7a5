#pragma once

#include "protocol/models/social.h"
#include "platform/state/async_notifier.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <set>
#include <vector>

namespace community::social {

namespace models = protocol::models;

using NotificationItems = std::vector<models::Ptr<models::AppNotification>>;

// What tells two notifications apart: "id:" and the id, else the type,
// time, title and product ("-" for none).
[[nodiscard]] QString notificationKey(const models::AppNotification& notification);

// The first notification of each key, in order.
[[nodiscard]] NotificationItems dedupeNotifications(const NotificationItems& list);

// The signed-in user's notifications, loaded in pages of 20 and kept for
// the run. Every build and refresh raises the request counter, and a reply
// applies only while the counter still has the value its request saw, so
// the newest load wins and a load-more overtaken by a refresh is dropped.
// The operations never fail: failures are logged and the list is kept.
class NotificationList final : public platform::state::AsyncNotifier<NotificationItems> {
public:
    QCoro::Task<NotificationItems> build() override;

    QCoro::Task<> refresh();
    // The new hasMore.
    QCoro::Task<bool> loadMore();
    // Marks one read at once and tells the server; a failure reverts the
    // read flag of that notification only (in the list as it is then, so
    // a refresh that landed meanwhile stays) and fetches the count again.
    QCoro::Task<> markAsRead(std::int64_t notificationId);
    QCoro::Task<> markAllAsRead();

    [[nodiscard]] bool hasMore() const { return hasMore_; }
    [[nodiscard]] bool isLoadingMore() const { return isLoadingMore_; }

private:
    [[nodiscard]] bool signedIn() const;
    // Sets read back to false on the notifications of `ids` still in the list.
    void revertRead(const std::set<std::int64_t>& ids);
    // After a failed mark: the reverted flags and the count fetched again.
    QCoro::Task<> undoMark(std::set<std::int64_t> ids);

    bool hasMore_ = false;
    bool isLoadingMore_ = false;
    std::uint64_t requestCounter_ = 0;
};

// The number of unread notifications; 0 when signed out.
class UnreadNotificationCount final : public platform::state::AsyncNotifier<std::int64_t> {
public:
    QCoro::Task<std::int64_t> build() override;
    QCoro::Task<> refresh();
    void decrement();
    void clear() { setData(0); }
};

extern const platform::state::AsyncNotifierProvider<NotificationList> notificationListProvider;
extern const platform::state::AsyncNotifierProvider<UnreadNotificationCount> unreadNotificationCountProvider;

}  // namespace community::social
