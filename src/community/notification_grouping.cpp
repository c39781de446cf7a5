/*
 * Sorts notifications into today's and earlier ones and words their age, with local midnight of
 * the caller's `now` as the border for both. The clock is not read here, so groups and time texts
 * agree when they get the same `now`. `groupNotifications` works out midnight once and then
 * compares plain milliseconds per record.
 */
#include "community/notification_grouping.h"

namespace community {

namespace {

QDateTime localMidnightOf(const QDateTime& now) {
    const auto local = now.toLocalTime();
    return QDateTime(local.date(), QTime(0, 0), Qt::LocalTime);
}

}  // namespace

qint64 localMidnightMs(const QDateTime& now) { return localMidnightOf(now).toMSecsSinceEpoch(); }

bool isOfToday(const protocol::models::AppNotification& notification, qint64 midnight) {
    return notification.createdAt().millisecondsSinceEpoch() >= midnight;
}

std::vector<NotificationGroup> groupNotifications(
    const std::vector<protocol::models::Ptr<protocol::models::AppNotification>>& list, const QDateTime& now) {
    NotificationGroup today{NotificationGroupKind::today, {}};
    NotificationGroup earlier{NotificationGroupKind::earlier, {}};
    // One conversion to local time for the whole list, not one per notification.
    const auto midnight = localMidnightMs(now);
    for (const auto& notification : list) {
        // A null record lands in no group.
        if (!notification) continue;
        (isOfToday(*notification, midnight) ? today : earlier).notifications.push_back(notification);
    }
    std::vector<NotificationGroup> groups;
    if (!today.notifications.empty()) groups.push_back(std::move(today));
    if (!earlier.notifications.empty()) groups.push_back(std::move(earlier));
    return groups;
}

QString notificationRelativeTime(const QDateTime& createdAt, const QDateTime& now) {
    const auto local = createdAt.toLocalTime();
    // The day is tested before the age: at 00:01 a record from 23:59 shows its date, not minutes.
    if (local >= localMidnightOf(now)) {
        // A time ahead of `now` would give negative seconds; it counts as 0 and reads "刚刚".
        const qint64 seconds = std::max<qint64>(0, local.secsTo(now));
        if (seconds < 60) return QStringLiteral("刚刚");
        if (seconds < 3600) return QStringLiteral("%1 分钟前").arg(seconds / 60);
        return QStringLiteral("%1 小时前").arg(seconds / 3600);
    }
    const auto date = local.date();
    if (date.year() == now.toLocalTime().date().year()) return QStringLiteral("%1/%2").arg(date.month()).arg(date.day());
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

}  // namespace community
