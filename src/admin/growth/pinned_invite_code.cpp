/*
 * Keeps the pinned invite code under one preference key; each coroutine first awaits the
 * preferences, then reads, writes or removes that key.
 */
#include "admin/growth/pinned_invite_code.h"

#include "app/preferences/app_preferences.h"

namespace admin {

QCoro::Task<std::optional<QString>> readPinnedInviteCode() {
    auto* preferences = co_await app::preferences::appPreferences();
    const auto stored = preferences->getString(QString::fromLatin1(kPinnedInviteCodeKey));
    if (!stored || stored->trimmed().isEmpty()) co_return std::nullopt;
    co_return stored->trimmed();
}

// Stores the code as given; the dashboard trims it and turns a blank into an unpin before calling.
QCoro::Task<> savePinnedInviteCode(QString code) {
    auto* preferences = co_await app::preferences::appPreferences();
    co_await preferences->setString(QString::fromLatin1(kPinnedInviteCodeKey), std::move(code));
}

QCoro::Task<> clearPinnedInviteCode() {
    auto* preferences = co_await app::preferences::appPreferences();
    co_await preferences->remove(QString::fromLatin1(kPinnedInviteCodeKey));
}

}  // namespace admin
