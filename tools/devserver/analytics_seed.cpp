/*
 * Fills the server models with generated readers whose ids, names and habits follow from a number
 * by plain arithmetic, so a restart gives the same people and just the times move with the clock.
 * The number ties the steps together: accounts get their sign-in id from it, and the learning
 * history and the anomaly mark reach the same readers by building that id again. The learners are
 * the first 51 of the 59 readers, so their range must stay within that of the accounts.
 */
#include "analytics_seed.h"

#include "spectrum_seed.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/account_model.h"
#include "support/server/analytics_model.h"
#include "support/server/learning_model.h"
#include "support/server/sms_model.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFirstGenerated = 1002;
constexpr int kLastGenerated = 1060;
constexpr int kLearners = 51;
constexpr std::int64_t kFirstAccess = 8201;
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

// The padding to four digits completes the 12 digits of the last UUID group: 1002 gives
// 0305e8c01002.
QString authUserIdOf(int number) { return QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e8c0%1").arg(number, 4, 10, QChar(u'0')); }

// A few readers never set a name; the others get a plain Chinese one.
std::optional<QString> nameOf(int number) {
    if (number % 13 == 0) return std::nullopt;
    static const QString surnames = QStringLiteral("王李张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗");
    static const QString given = QStringLiteral("子涵浩然欣怡宇轩梓萱俊杰思远雨桐嘉怡明轩");
    // Reader 1003 has i = 1 and takes surname 1 and given characters 3 and 8; the modulo keeps
    // each index inside its string.
    const int i = number - kFirstGenerated;
    return QString(surnames.at(i % surnames.size())) + given.at((i * 3) % given.size()) +
           given.at((i * 7 + 1) % given.size());
}

}  // namespace

void seedGeneratedReaders(testing_support::AccountModel& accounts, testing_support::SmsModel& sms) {
    for (int number = kFirstGenerated; number <= kLastGenerated; ++number) {
        const QString phone = QStringLiteral("1380000%1").arg(number);
        auto& account = sms.addAccount(phone, std::nullopt, QStringLiteral("dev-reader%1-token").arg(number), authUserIdOf(number));
        auto* user = accounts.userOfToken(account.accessToken);
        user->userId = QStringLiteral("6ba7b820-9dad-41d1-80b4-00c04fd4%1").arg(number);
        user->viewerId = QStringLiteral("6ba7b821-9dad-41d1-80b4-00c04fd4%1").arg(number);
        user->userName = nameOf(number);
    }
    std::printf("  13800001002 … 13800001060  generated readers (SMS sign-in)\n");
}

void seedReaderActivity(testing_support::LearningModel& learning) {
    const auto physics = testing_support::buildPhysicsSpectrum(
        {.spectrumId = 1001, .editSpectrumId = 5001,
         .ownerId = protocol::Uuid::parse(QString::fromLatin1(kAuthorAuthUserId))});
    const auto published = physics.editSpectrum->spectrum();
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < kLearners; ++i) {
        const int number = kFirstGenerated + i;
        const std::int64_t accessId = kFirstAccess + i;
        learning.addAccess(accessId, authUserIdOf(number), published);
        // A spread of habits: some came this week, some last month, a few
        // not since they started; dwell times from 3 to 41 minutes.
        std::vector<std::pair<std::int64_t, std::int64_t>> visits;
        std::vector<std::int64_t> drills;
        const int count = 1 + (i * 7) % 9;
        const std::int64_t lastDaysAgo = (i * 5) % 23;
        for (int v = 0; v < count; ++v) {
            // For i = 1 there are 8 visits, the latest about 5 days ago and the others in steps of
            // 2 days. The minute offset stays under 10 hours, less than the smallest step of one
            // day, so a higher v is always an earlier visit.
            const std::int64_t start = now - (lastDaysAgo + v * (1 + i % 4)) * kDay - ((i * 37 + v * 11) % 600) * kMinute;
            const std::int64_t dwell = (3 + (i * 13 + v * 5) % 39) * kMinute;
            visits.emplace_back(start, start + dwell);
            if ((i + v) % 3 == 0) drills.push_back(start + dwell / 2);
        }
        // The loop made the visits newest first; this puts the oldest first.
        std::reverse(visits.begin(), visits.end());
        learning.seedHistory(accessId, (i * 3) % 12, std::move(visits), std::move(drills));
    }
    std::printf("seeded %d generated readers learning the physics product (accesses %lld … %lld)\n", kLearners,
                static_cast<long long>(kFirstAccess), static_cast<long long>(kFirstAccess + kLearners - 1));
}

void markAnomalousReader(testing_support::AnalyticsModel& analytics) {
    // Index 7 is reader 1009, one of the 51 learners.
    analytics.markAnomalous(authUserIdOf(kFirstGenerated + 7));
}
