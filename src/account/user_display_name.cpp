/*
 * Picks the text shown as a user's name, falling through to fixed texts when the profile offers
 * none.
 */
#include "account/user_display_name.h"

namespace account {

QString profileDisplayName(const protocol::models::Ptr<protocol::models::UserProfileModel>& profile) {
    if (!profile) return QStringLiteral("该用户已注销");
    // A user name of two spaces trims to empty, so the full name is tried next.
    if (const auto name = profile->userName().value_or(QString()).trimmed(); !name.isEmpty()) return name;
    if (const auto name = profile->fullName().value_or(QString()).trimmed(); !name.isEmpty()) return name;
    return QStringLiteral("未命名用户");
}

QString userDisplayName(const protocol::models::Ptr<protocol::models::User>& user) {
    return profileDisplayName(user ? user->userProfile() : nullptr);
}

}  // namespace account
