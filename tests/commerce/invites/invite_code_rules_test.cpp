/*
 * Checks the pure rules for invite codes: which code is current, when a code counts as expired,
 * and how dates and the sharing text are written. The moment is passed in as a fixed value, so
 * expiry can be tested to the millisecond without waiting.
 */
#include "commerce/invites/invite_code_rules.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace commerce::invites {
namespace {

const QDateTime kNow = QDateTime(QDate(2026, 3, 7), QTime(9, 5), Qt::UTC);

// Expiry is given in milliseconds relative to kNow: -1 has just expired, 0 expires at this moment,
// and nullopt never does.
models::Ptr<models::AuthorInviteCode> code(const char* text, int createdDaysAgo, std::optional<qint64> expiresInMs) {
    std::optional<protocol::Timestamp> expiry;
    if (expiresInMs) expiry = protocol::Timestamp::fromDateTime(kNow.addMSecs(*expiresInMs));
    return models::AuthorInviteCode::create({.id = createdDaysAgo,
                                             .authorId = protocol::Uuid::parse(QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8")),
                                             .code = QString::fromLatin1(text),
                                             .createdAt = protocol::Timestamp::fromDateTime(kNow.addDays(-createdDaysAgo)),
                                             .expiredAt = expiry,
                                             .usedCount = 0});
}

TEST(CurrentInviteCode, IsTheNewestLivingCodeElseTheNewest) {
    const struct {
        const char* what;
        InviteCodes codes;
        std::optional<QString> current;
    } cases[] = {
        {"no codes", {}, std::nullopt},
        {"the newer expired, the older without expiry", {code("OLD", 30, std::nullopt), code("NEW", 2, -1)}, "OLD"},
        {"all expired: the newest", {code("A", 30, -5000), code("B", 2, -1), code("C", 10, -1)}, "B"},
        {"expiring this very moment still counts", {code("OLD", 30, std::nullopt), code("EDGE", 1, 0)}, "EDGE"},
        {"the newest living one of several", {code("X", 9, std::nullopt), code("Y", 3, 86'400'000), code("Z", 1, -1)}, "Y"},
    };
    // Creation time decides and not list order: among A, B and C, all expired, B wins as the one
    // made 2 days ago although it stands in the middle.
    for (const auto& c : cases) EXPECT_EQ(currentInviteCode(c.codes, kNow), c.current) << c.what;
}

TEST(CurrentInviteCode, ExpiryIsStrictlyBeforeNow) {
    EXPECT_FALSE(isInviteCodeExpired(*code("A", 1, std::nullopt), kNow));
    EXPECT_FALSE(isInviteCodeExpired(*code("A", 1, 0), kNow));
    EXPECT_TRUE(isInviteCodeExpired(*code("A", 1, -1), kNow));
}

TEST(InviteTexts, DatesAreLocalAndThePitchNamesTheCode) {
    const QByteArray zone = qgetenv("TZ");
    // The C library keeps its zone until tzset() is called, so each change of TZ is followed by
    // one.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    // 20:30 UTC on 6 March is the 7th in Shanghai.
    EXPECT_EQ(formatInviteDate(QDateTime(QDate(2026, 3, 6), QTime(20, 30), Qt::UTC)), QStringLiteral("2026-03-07"));
    // 01:00 UTC is 09:00 in Shanghai, so the date stays; month and day keep their leading zeros.
    EXPECT_EQ(formatInviteDate(QDateTime(QDate(2026, 1, 2), QTime(1, 0), Qt::UTC)), QStringLiteral("2026-01-02"));
    // Puts the process's zone back for later tests; an empty TZ is treated as unset.
    if (zone.isEmpty()) qunsetenv("TZ");
    else qputenv("TZ", zone);
    tzset();
    EXPECT_EQ(inviteSharePitch(QStringLiteral("LINXUE2025")),
              QStringLiteral("我在用「途衡」做题谱教学，用我的邀请码 LINXUE2025 注册"));
}

}  // namespace
}  // namespace commerce::invites
