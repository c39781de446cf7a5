#pragma once

#include "protocol/models/reports_crashes.h"

#include <QString>

namespace admin {

// The status labels the list and the detail share ("新问题", …).
[[nodiscard]] QString crashIssueStatusLabel(protocol::models::CrashIssueStatus status);

// "3-7 09:05": month and day without a leading zero, in local time.
[[nodiscard]] QString formatCrashTime(const protocol::Timestamp& time);

// A fingerprint of at most 16 characters whole, a longer one cut to 16
// followed by "...".
[[nodiscard]] QString shortFingerprint(const QString& fingerprint);

// The issue id of the detail's route: a UUID in either case, in lower case;
// none for any other text.
[[nodiscard]] std::optional<protocol::Uuid> parseCrashIssueId(const QString& routeText);

}  // namespace admin
