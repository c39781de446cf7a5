/*
 * Converts between typed days, UTC instants and the Shanghai calendar days shown on the dashboard.
 */
#include "admin/growth/growth_window.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace admin {

namespace {

// Adding these 8 hours to a UTC instant and reading the result as a UTC date gives the Shanghai
// date, whatever the machine's own time zone.
constexpr std::int64_t kShanghaiMs = 8LL * 3600 * 1000;
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

QString utcDate(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).date().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

std::optional<protocol::Timestamp> parseCustomWindowDay(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    try {
        (void)protocol::Timestamp::parse(trimmed);
    } catch (...) {
        return std::nullopt;
    }
    // The date as written, whatever time or zone follows it.
    static const QRegularExpression leadingDate(QStringLiteral("^([+-]?\\d{4,6})-?(\\d{2})-?(\\d{2})"));
    const auto match = leadingDate.match(trimmed);
    if (!match.hasMatch()) return std::nullopt;
    // The pattern checks digits only; QDate rejects impossible days such as 2025-02-30.
    // "2025-03-05T23:00:00-05:00" gives 2025-03-05 00:00 UTC, although that instant falls on March
    // 6 in UTC.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    return protocol::Timestamp::fromDateTime(QDateTime(date, QTime(0, 0), QTimeZone::utc()));
}

QString formatGrowthWindowDays(const protocol::models::AdminGrowthDashboardResponse& summary) {
    const std::int64_t start = summary.windowStartUtc().millisecondsSinceEpoch() + kShanghaiMs;
    // The end is exclusive, hence the day taken off: an end of 2025-03-07T16:00Z is March 8, 00:00
    // in Shanghai and is shown as 2025-03-07.
    const std::int64_t end = summary.windowEndUtcExclusive().millisecondsSinceEpoch() + kShanghaiMs - kDayMs;
    return utcDate(start) + QStringLiteral(" ~ ") + utcDate(end);
}

}  // namespace admin
