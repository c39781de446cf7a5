/*
 * Builds the growth dashboard's sample log from loop indices, so that the shares and gaps come out
 * the same each time, with times counted back from nowMs. The invite codes are added on each call,
 * but registrations and recharges only while no log is stored, since a second pass would add the
 * same people again.
 */
#include "console_seed.h"

#include "support/server/growth_model.h"

#include <QString>

#include <cstdio>

namespace {

constexpr std::int64_t kHour = 3600LL * 1000;
constexpr std::int64_t kDay = 24 * kHour;

QString readerAuthUserId(int number) {
    return QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e8c0%1").arg(number, 4, 10, QChar(u'0'));
}

}  // namespace

void seedGrowth(testing_support::GrowthModel& growth, std::int64_t nowMs) {
    const QString codes[] = {QStringLiteral("LINXUE2025"), QStringLiteral("ZHOU-PHYS")};
    for (const auto& code : codes) growth.addInviteCode(code);
    if (growth.hasStoredLog()) return;
    int attributed = 0;
    for (int number = 1001; number <= 1060; ++number) {
        const int i = number - 1001;
        // Even i gives 30 of the 60 readers a code; for 10 of them i % 6 is 4 and they take the
        // second code, the other 20 the first.
        std::optional<QString> code;
        // About half came through a code, most of those through the author's.
        if (i % 2 == 0) code = codes[(i % 6 == 4) ? 1 : 0];
        if (code) ++attributed;
        growth.addRegistration({.authUserId = readerAuthUserId(number),
                                .inviteCode = code,
                                .registeredAtMs = nowMs - ((i * 37) % 45) * kDay - ((i * 7) % 20) * kHour});
    }
    for (int k = 0; k < 6; ++k) {
        const QString id = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e8c0%1").arg(2001 + k);
        growth.addRegistration({.authUserId = id,
                                .author = true,
                                .inviteCode = codes[k % 3 == 2 ? 1 : 0],
                                .registeredAtMs = nowMs - (3 + k * 6) * kDay - 5 * kHour});
        // One to three recharges per author, 12 in all, each later than the registration: the
        // closest is k = 2, r = 2, at 15 days 3 hours ago against 15 days 5 hours.
        for (int r = 0; r <= k % 3; ++r)
            growth.addRecharge({.authUserId = id, .points = 100 * (1 + (k + r) % 5) * 10,
                                .atMs = nowMs - (1 + k * 5 + r * 2) * kDay - 3 * kHour});
    }
    for (int k = 0; k < 3; ++k) {
        growth.addRegistration({.authUserId = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e8c0%1").arg(2101 + k),
                                .inviteCode = codes[k % 2],
                                .registeredAtMs = nowMs - (2 + k * 9) * kDay,
                                .deleted = true});
    }
    std::printf("growth dashboard: %d readers through LINXUE2025 / ZHOU-PHYS, 6 authors, 3 deleted accounts\n",
                attributed);
}
