#pragma once

#include "protocol/models/social.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace community {

enum class NotificationGroupKind { today, earlier };

struct NotificationGroup {
    NotificationGroupKind kind;
    std::vector<protocol::models::Ptr<protocol::models::AppNotification>> notifications;
};

// "今天" (at or after local midnight of `now`) first, then "更早", each in
// list order; an empty group is left out.
[[nodiscard]] std::vector<NotificationGroup> groupNotifications(
    const std::vector<protocol::models::Ptr<protocol::models::AppNotification>>& list, const QDateTime& now);

// Local midnight of the day of `now`, in milliseconds since the epoch: where
// "今天" starts.
[[nodiscard]] qint64 localMidnightMs(const QDateTime& now);

// Whether the notification belongs to "今天" of the day that starts at
// `midnight` (from `localMidnightMs`).
[[nodiscard]] bool isOfToday(const protocol::models::AppNotification& notification, qint64 midnight);

// "刚刚", "N 分钟前" or "N 小时前" for today; "M/D" earlier this year, else
// "YYYY/M/D" (local time, no leading zeros).
[[nodiscard]] QString notificationRelativeTime(const QDateTime& createdAt, const QDateTime& now);

}  // namespace community
