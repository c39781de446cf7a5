#include "invite_seed.h"

#include "support/server/invite_model.h"

#include <QDateTime>
#include <QString>

#include <cstdio>

namespace {

constexpr std::int64_t kHour = 60LL * 60 * 1000;
constexpr std::int64_t kDay = 24 * kHour;
constexpr int kFirstGenerated = 1001;
constexpr int kLastGenerated = 1060;

const QString kAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
const QString kSecondAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3306");

QString namedAccount(int last) { return QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c33%1").arg(last, 2, 10, QChar(u'0')); }
QString generatedReader(int number) { return QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e8c0%1").arg(number); }

}  // namespace

void seedInvites(testing_support::InviteModel& invites) {
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    invites.addCode(kAuthor, QStringLiteral("LINXUE2025"), now - 120 * kDay, std::nullopt);
    invites.addCode(kAuthor, QStringLiteral("LINXUE-SPRING"), now - 90 * kDay, now - 60 * kDay);
    invites.addCode(kAuthor, QStringLiteral("LINXUE-SUMMER"), now - 50 * kDay, now - 20 * kDay);
    invites.addCode(kSecondAuthor, QStringLiteral("ZHOU-PHYS"), now - 2 * kDay + kHour, std::nullopt);

    // The named accounts: long-standing ones, and the second author, who
    // registered two days ago and may still bind a code.
    const struct {
        int last;
        std::int64_t daysAgo;
    } named[] = {{1, 400}, {2, 90}, {3, 200}, {4, 210}, {5, 180}, {6, 2}, {7, 30}, {8, 12}, {66, 60}, {88, 300}};
    for (const auto& account : named) invites.setRegisteredAt(namedAccount(account.last), now - account.daysAgo * kDay);

    // The generated readers: every other one through a code, a third of
    // those through the second author's (which is only two days old, so
    // they are the newest ones).
    for (int number = kFirstGenerated; number <= kLastGenerated; ++number) {
        const int i = number - kFirstGenerated;
        const bool viaSecond = i % 6 == 0;
        const std::int64_t registered =
            now - (viaSecond ? ((i / 6) * 4 + 1) * kHour + (i * 7 % 50) * 60'000 : ((i * 17) % 44 + 1) * kDay + (i * 37 % 600) * 60'000);
        invites.setRegisteredAt(generatedReader(number), registered);
        if (i % 2 != 0) continue;
        invites.seedBinding(generatedReader(number), viaSecond ? QStringLiteral("ZHOU-PHYS") : QStringLiteral("LINXUE2025"),
                            registered + 4 * 60'000);
        // A few of the author's friends earned a rebate already.
        if (!viaSecond && i % 8 == 2) invites.seedRebate(generatedReader(number), 30 + (i % 5) * 15, registered + 3 * kDay);
    }
    std::printf("invite codes: LINXUE2025 (13800000000, no expiry), ZHOU-PHYS (13800000005); %d users bound\n",
                static_cast<int>(invites.bindings().size()));
}
