#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace admin {

inline constexpr char kPinnedInviteCodeKey[] = "admin.growthDashboard.pinnedInviteCode";

// The growth dashboard's pin in the preference store: a stored blank is no
// pin; the value read is trimmed.
[[nodiscard]] QCoro::Task<std::optional<QString>> readPinnedInviteCode();
[[nodiscard]] QCoro::Task<> savePinnedInviteCode(QString code);
[[nodiscard]] QCoro::Task<> clearPinnedInviteCode();

}  // namespace admin
