#pragma once

#include "protocol/models/people.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// What the invite code page derives from the codes the server gave.
namespace commerce::invites {

namespace models = protocol::models;

using InviteCodes = std::vector<models::Ptr<models::AuthorInviteCode>>;

// A code is expired once its expiry lies before `now`; one expiring at
// `now` exactly still counts.
[[nodiscard]] bool isInviteCodeExpired(const models::AuthorInviteCode& code, const QDateTime& now);

// Newest first, the first code that has not expired; when every code has,
// the newest. None without codes.
[[nodiscard]] std::optional<QString> currentInviteCode(const InviteCodes& codes, const QDateTime& now);

// "2025-03-07" in local time.
[[nodiscard]] QString formatInviteDate(const QDateTime& time);

// What "复制邀请话术" puts on the clipboard.
[[nodiscard]] QString inviteSharePitch(const QString& code);

}  // namespace commerce::invites
