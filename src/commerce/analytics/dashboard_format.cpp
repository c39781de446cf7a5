/*
 * Turns the dashboard's raw numbers, times and type names into the texts, colours and chart slices
 * it shows. splitBreakdown() separates income from spending and drops null rows, which
 * distributionSlices() relies on, as it reads its rows unchecked. The slices then take their
 * colour, share and label from the smaller helpers. Nothing is kept between calls apart from
 * constant tables.
 */
#include "commerce/analytics/dashboard_format.h"

#include <QHash>

#include <cstdlib>

namespace commerce::analytics {

// Fractions are cut, not rounded: 59999 gives "59s" and 125000 gives "2m 5s". Minutes are the
// largest unit, so an hour reads "60m 0s"; zero and negative times read "0ms".
QString formatDwellTime(std::int64_t milliseconds) {
    if (milliseconds < 1) return QStringLiteral("0ms");
    if (milliseconds < 1000) return QString::number(milliseconds) + QStringLiteral("ms");
    const std::int64_t seconds = milliseconds / 1000;
    if (seconds < 60) return QString::number(seconds) + QStringLiteral("s");
    return QString::number(milliseconds / 60000) + QStringLiteral("m ") + QString::number(seconds % 60) +
           QStringLiteral("s");
}

// Both moments are turned into local time before their years are compared, so the year appears or
// disappears at local midnight. The month has no leading zero but the day has: "3-05 09:07", or
// "2023-3-05 09:07" when `now` is in another year.
QString formatRecentTransactionTime(const QDateTime& moment, const QDateTime& now) {
    const QDateTime local = moment.toLocalTime();
    const QString monthDay = QString::number(local.date().month()) + u'-' + local.toString(QStringLiteral("dd HH:mm"));
    if (local.date().year() == now.toLocalTime().date().year()) return monthDay;
    return QString::number(local.date().year()) + u'-' + monthDay;
}

QString consumptionTypeLabel(const QString& typeName) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("recharge"), QStringLiteral("充值")},
        {QStringLiteral("monthlyFee"), QStringLiteral("月费")},
        {QStringLiteral("seatFee"), QStringLiteral("学习能量")},
        {QStringLiteral("readerAccessSlot"), QStringLiteral("历史读者开通（已停）")},
        {QStringLiteral("creationFee"), QStringLiteral("制作费")},
        {QStringLiteral("aiGenerateSpectrumFee"), QStringLiteral("AI 建谱费")},
        {QStringLiteral("welcomeBonus"), QStringLiteral("新手赠送")},
        {QStringLiteral("publishFee"), QStringLiteral("发布费")},
        {QStringLiteral("rebate"), QStringLiteral("返利")},
        {QStringLiteral("uploadFee"), QStringLiteral("上传存储费")},
        {QStringLiteral("uploadRefund"), QStringLiteral("删除退还")},
        {QStringLiteral("firstRechargeBonus"), QStringLiteral("首充赠送")},
        {QStringLiteral("inviteRebate"), QStringLiteral("邀请返利")},
    };
    // A type name without an entry is shown as it came, so a new type still gets a legend text.
    return labels.value(typeName, typeName);
}

QColor distributionColor(int index) {
    static const QColor palette[] = {QColor(0x4C, 0x6F, 0xFF), QColor(0x00, 0xB8, 0xA9), QColor(0xFF, 0x8F, 0x3D),
                                     QColor(0xEE, 0x52, 0x53), QColor(0x9B, 0x59, 0xB6), QColor(0x22, 0xA6, 0xB3),
                                     QColor(0x6A, 0xB0, 0x4C), QColor(0xF0, 0x93, 0x2B)};
    // The remainder of a negative number is negative in C++, so 8 is added before the second one:
    // -1 gives 7, and 9 gives 1. Colours repeat from the ninth slice on.
    return palette[((index % 8) + 8) % 8];
}

std::int64_t roundedPercent(std::int64_t part, std::int64_t total) {
    if (total <= 0) return 0;
    // round(part × 100 / total) with halves away from zero, without floats.
    const std::int64_t scaled = std::abs(part) * 200;
    // Adding `total` before dividing by twice the total rounds halves up: 1 of 8 is (200 + 8) / 16
    // = 13 for 12.5%. The sign is put back afterwards, so -1 of 8 gives -13.
    const std::int64_t rounded = (scaled + total) / (2 * total);
    return part < 0 ? -rounded : rounded;
}

BreakdownSplit splitBreakdown(const std::vector<models::Ptr<models::ConsumptionByType>>& breakdown) {
    BreakdownSplit split;
    for (const auto& row : breakdown) {
        if (!row) continue;
        // Rows that add up to zero go to neither side, as they would make empty slices.
        if (row->totalAmount() > 0) split.income.push_back(row);
        else if (row->totalAmount() < 0) split.spending.push_back(row);
    }
    return split;
}

// Shares are taken of the absolute amounts, so spending rows of -300 and -100 become 75% and 25%.
// Each is rounded by itself, and three equal rows show 33% each, 99% together. `colourOffset`
// shifts where the palette starts.
std::vector<DistributionSlice> distributionSlices(const std::vector<models::Ptr<models::ConsumptionByType>>& rows,
                                                  int colourOffset, bool income) {
    std::int64_t total = 0;
    for (const auto& row : rows) total += std::abs(row->totalAmount());
    std::vector<DistributionSlice> slices;
    // With no rows, or only zero amounts, there is no whole to take shares of, and the list stays
    // empty.
    if (total <= 0) return slices;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int64_t amount = rows[i]->totalAmount();
        const std::int64_t absolute = std::abs(amount);
        const QString shown = income && amount > 0 ? u'+' + QString::number(amount) : QString::number(absolute);
        slices.push_back({.value = absolute,
                          .color = distributionColor(int(i) + colourOffset),
                          .percentText = QString::number(roundedPercent(absolute, total)) + u'%',
                          .legendText = consumptionTypeLabel(rows[i]->typeName()) + QStringLiteral(" (") + shown +
                                        u')'});
    }
    return slices;
}

// Takes the first eight entries in the order given and does not sort them, so the ranking "#1" to
// "#8" is only as good as the caller's order.
std::vector<ActivityBar> topActivityBars(const std::vector<models::Ptr<models::SpectrumActivitySummary>>& activity) {
    std::vector<ActivityBar> bars;
    for (std::size_t i = 0; i < activity.size() && i < 8; ++i)
        bars.push_back({.category = u'#' + QString::number(i + 1), .value = activity[i]->activeStudents7d()});
    return bars;
}

QString signedAmountText(std::int64_t amount) {
    // Zero takes the plus sign as well and reads "+0"; a negative number brings its own minus.
    return amount < 0 ? QString::number(amount) : u'+' + QString::number(amount);
}

}  // namespace commerce::analytics
