/*
 * Judges expiry and picks the current code against a time the caller passes in, and words dates
 * and codes for display.
 */
#include "commerce/invites/invite_code_rules.h"

#include <algorithm>

namespace commerce::invites {

bool isInviteCodeExpired(const models::AuthorInviteCode& code, const QDateTime& now) {
    const auto& expiry = code.expiredAt();
    // A code without an expiry never expires.
    return expiry && expiry->toDateTime() < now;
}

std::optional<QString> currentInviteCode(const InviteCodes& codes, const QDateTime& now) {
    std::vector<const models::AuthorInviteCode*> newestFirst;
    for (const auto& code : codes)
        if (code) newestFirst.push_back(code.get());
    if (newestFirst.empty()) return std::nullopt;
    // Stable, so that codes created at the same moment keep the server's order.
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const auto* a, const auto* b) { return b->createdAt() < a->createdAt(); });
    // For example, with codes created in January (no expiry) and February (expired), February is
    // looked at first and skipped, and January's is returned; had both expired, line order would
    // give February's.
    for (const auto* code : newestFirst)
        if (!isInviteCodeExpired(*code, now)) return code->code();
    return newestFirst.front()->code();
}

QString formatInviteDate(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")); }

QString inviteSharePitch(const QString& code) {
    return QStringLiteral("我在用「途衡」做题谱教学，用我的邀请码 ") + code + QStringLiteral(" 注册");
}

}  // namespace commerce::invites
