#pragma once

#include "protocol/models/admin_console.h"
#include "protocol/timestamp.h"

#include <QString>

#include <optional>

namespace admin {

// A custom day as typed: an ISO 8601 date or date-time, of which only the
// calendar date as written counts, sent as that date's UTC midnight. Blank
// or unreadable text ("2025-13-01", "abc") is no day.
[[nodiscard]] std::optional<protocol::Timestamp> parseCustomWindowDay(const QString& text);

// The window's Shanghai calendar days, end included: the dates of
// (start + 8 h) and (end + 8 h − 1 day), "yyyy-MM-dd ~ yyyy-MM-dd".
[[nodiscard]] QString formatGrowthWindowDays(const protocol::models::AdminGrowthDashboardResponse& summary);

}  // namespace admin
