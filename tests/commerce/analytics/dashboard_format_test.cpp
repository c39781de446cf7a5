/*
 * Checks the dashboard's pure formatting functions against literal inputs and exact expected
 * texts. Two small builders supply the model rows, and each test feeds them or plain numbers
 * straight into the function under test. Chart data is covered from the sign split through slices
 * to the activity bars, then labels, times and amounts. The tests share no fixture, but the last
 * one changes the process-wide TZ variable and has to put it back.
 */
#include "commerce/analytics/dashboard_format.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace commerce::analytics {
namespace {

// Only the type name and the signed amount vary between tests. The name goes through fromLatin1,
// so it must stay within Latin-1.
models::Ptr<models::ConsumptionByType> row(const char* type, std::int64_t amount) {
    return models::ConsumptionByType::create({.typeName = QString::fromLatin1(type), .totalAmount = amount, .count = 1});
}

// Visits are set to twice the active students so that a bar built from the wrong field shows up:
// 12 active students come with 24 visits.
models::Ptr<models::SpectrumActivitySummary> activity(std::int64_t product, std::int64_t active) {
    return models::SpectrumActivitySummary::create({.spectrumProductId = product,
                                                    .spectrumName = QStringLiteral("题谱 %1").arg(product),
                                                    .activeStudents7d = active,
                                                    .totalVisits7d = active * 2,
                                                    .avgDwellTimeMs = 1000});
}

// Units are cut off, not rounded, so 59'999 ms reads 59s. Minutes never carry into hours: 62 *
// 60'000 + 5'000 ms stays 62m 5s. Negative input reads as 0ms.
TEST(DashboardFormat, DwellTimeAcrossItsFourForms) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {-5, "0ms"},        {0, "0ms"},     {1, "1ms"},          {999, "999ms"},
        {1000, "1s"},       {59'999, "59s"}, {60'000, "1m 0s"},  {62 * 60'000 + 5'000, "62m 5s"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(formatDwellTime(ms), QString::fromLatin1(text)) << ms;
}

// 5/8 = 62.5 % tells the two rounding rules apart, as ties-to-even would give 62. 1/200 is exactly
// 0.5 % and goes up to 1, while 1/201 falls just short and gives 0. A total of 0 yields 0 instead
// of dividing.
TEST(DashboardFormat, PercentRoundsHalvesAwayFromZeroInIntegers) {
    // 1/8 = 12.5 % and 3/8 = 37.5 % are ties; printf's ties-to-even would give 12 and 38.
    const std::tuple<std::int64_t, std::int64_t, std::int64_t> cases[] = {
        {1, 8, 13}, {3, 8, 38}, {5, 8, 63}, {1, 3, 33}, {2, 3, 67}, {30, 40, 75}, {0, 5, 0}, {5, 5, 100}, {1, 0, 0},
        {1, 200, 1}, {1, 201, 0},
    };
    for (const auto& [part, total, percent] : cases) EXPECT_EQ(roundedPercent(part, total), percent) << part << "/" << total;
}

TEST(DashboardFormat, BreakdownSplitsByTheSignAndDropsZeros) {
    const auto split = splitBreakdown({row("recharge", 30), row("seatFee", -5), row("rebate", 0), row("inviteRebate", 10)});
    // ASSERT stops the test here on a wrong size, since the next lines index into the vector.
    ASSERT_EQ(split.income.size(), 2u);
    EXPECT_EQ(split.income[0]->typeName(), QStringLiteral("recharge"));
    EXPECT_EQ(split.income[1]->typeName(), QStringLiteral("inviteRebate"));
    ASSERT_EQ(split.spending.size(), 1u);
    EXPECT_TRUE(splitBreakdown({row("rebate", 0)}).income.empty());
}

TEST(DashboardFormat, RingSlicesCarryAbsoluteValuesPaletteColoursPercentagesAndLegends) {
    // The percentages are shares of this list's own sum: 30 of 40 is 75%. Passing true puts the
    // plus sign in the legends.
    const auto income = distributionSlices({row("recharge", 30), row("inviteRebate", 10)}, 0, true);
    ASSERT_EQ(income.size(), 2u);
    EXPECT_EQ(income[0].value, 30);
    EXPECT_EQ(income[0].percentText, QStringLiteral("75%"));
    EXPECT_EQ(income[1].percentText, QStringLiteral("25%"));
    EXPECT_EQ(income[0].legendText, QStringLiteral("充值 (+30)"));
    EXPECT_EQ(income[1].legendText, QStringLiteral("邀请返利 (+10)"));
    EXPECT_EQ(income[0].color, QColor(0x4C, 0x6F, 0xFF));
    EXPECT_EQ(income[1].color, QColor(0x00, 0xB8, 0xA9));

    // Offset 4 starts the spending ring at a later palette entry than the income ring. Values lose
    // their sign, and with false the legend shows the bare amount.
    const auto spending = distributionSlices({row("seatFee", -5), row("creationFee", -15)}, 4, false);
    ASSERT_EQ(spending.size(), 2u);
    EXPECT_EQ(spending[0].value, 5);
    EXPECT_EQ(spending[0].legendText, QStringLiteral("学习能量 (5)"));
    EXPECT_EQ(spending[1].legendText, QStringLiteral("制作费 (15)"));
    EXPECT_EQ(spending[0].color, QColor(0x9B, 0x59, 0xB6));
    // The palette wraps: offset 4 + index 4 is palette entry 0.
    EXPECT_EQ(distributionColor(8), QColor(0x4C, 0x6F, 0xFF));
    EXPECT_TRUE(distributionSlices({row("rebate", 0)}, 0, true).empty());
}

TEST(DashboardFormat, TheBarsAreTheFirstEightInServerOrder) {
    std::vector<models::Ptr<models::SpectrumActivitySummary>> entries;
    // Active counts run from 12 down to 1, so the eighth bar holds 12 - 7 = 5. Categories are
    // ranks from #1, not the product ids from 100.
    for (int i = 0; i < 12; ++i) entries.push_back(activity(100 + i, 12 - i));
    const auto bars = topActivityBars(entries);
    ASSERT_EQ(bars.size(), 8u);
    EXPECT_EQ(bars.front().category, QStringLiteral("#1"));
    EXPECT_EQ(bars.front().value, 12);
    EXPECT_EQ(bars.back().category, QStringLiteral("#8"));
    EXPECT_EQ(bars.back().value, 5);
    EXPECT_EQ(topActivityBars({activity(1, 3)}).size(), 1u);
}

TEST(DashboardFormat, LabelsTimesAmountsAndAsyncTexts) {
    EXPECT_EQ(consumptionTypeLabel(QStringLiteral("uploadRefund")), QStringLiteral("删除退还"));
    EXPECT_EQ(consumptionTypeLabel(QStringLiteral("readerAccessSlot")), QStringLiteral("历史读者开通（已停）"));
    // The dashboard has no row for it: shown by its name.
    EXPECT_EQ(consumptionTypeLabel(QStringLiteral("adminGrant")), QStringLiteral("adminGrant"));

    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Shanghai");
    // The C library keeps its own copy of the zone, so tzset must follow each change of TZ.
    tzset();
    // The year is left out when the time falls in the same local year as this reference, 2026.
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    // 01:07 UTC is 09:07 in Shanghai.
    EXPECT_EQ(formatRecentTransactionTime(QDateTime(QDate(2026, 3, 5), QTime(1, 7), Qt::UTC), now),
              QStringLiteral("3-05 09:07"));
    EXPECT_EQ(formatRecentTransactionTime(QDateTime(QDate(2025, 3, 5), QTime(1, 7), Qt::UTC), now),
              QStringLiteral("2025-3-05 09:07"));
    // Late on 31 December in UTC is already the next year locally.
    EXPECT_EQ(formatRecentTransactionTime(QDateTime(QDate(2025, 12, 31), QTime(20, 0), Qt::UTC), now),
              QStringLiteral("1-01 04:00"));
    // The checks above use EXPECT, which does not return on failure, so a mismatch still reaches
    // this restore.
    if (zone.isEmpty()) qunsetenv("TZ");
    else qputenv("TZ", zone);
    tzset();

    // Zero counts as non-negative and takes a plus sign.
    EXPECT_EQ(signedAmountText(0), QStringLiteral("+0"));
    EXPECT_EQ(signedAmountText(12), QStringLiteral("+12"));
    EXPECT_EQ(signedAmountText(-5), QStringLiteral("-5"));

    using Value = platform::state::AsyncValue<int>;
    const auto text = [](int v) { return QString::number(v); };
    EXPECT_EQ(asyncValueText(Value::loading(), text), QStringLiteral("..."));
    EXPECT_EQ(asyncValueText(Value::data(7), text), QStringLiteral("7"));
    // The error's own message does not reach the text; a failed value shows only the placeholder.
    EXPECT_EQ(asyncValueText(Value::fromError(std::make_exception_ptr(std::runtime_error("x"))), text),
              QStringLiteral("--"));
}

}  // namespace
}  // namespace commerce::analytics
