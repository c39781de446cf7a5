#pragma once

#include "platform/state/async_value.h"
#include "protocol/models/analytics.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace commerce::analytics {

namespace models = protocol::models;

// "0ms" below 1 ms, then "999ms", "59s", "62m 5s".
[[nodiscard]] QString formatDwellTime(std::int64_t milliseconds);

// The moment in the process's local time: "3-05 09:07" in the year of
// `now`, else "2025-3-05 09:07" (the month without a leading zero).
[[nodiscard]] QString formatRecentTransactionTime(const QDateTime& moment, const QDateTime& now);

// The dashboard's label of a transaction type name; an unknown name as it is.
[[nodiscard]] QString consumptionTypeLabel(const QString& typeName);

// A summary tile's text: "..." while loading, "--" after a failure, else
// `text` of the value.
template <class T, class F>
[[nodiscard]] QString asyncValueText(const platform::state::AsyncValue<T>& value, F text) {
    if (value.hasError() && !value.isLoading()) return QStringLiteral("--");
    if (const auto* loaded = value.valueOrNull(); loaded && !value.isLoading()) return text(*loaded);
    return QStringLiteral("...");
}

// The eight colours of the type distributions, in palette order.
[[nodiscard]] QColor distributionColor(int index);

// The share of `part` in `total` as a whole percentage, halves away from
// zero, computed in integers; 0 for a total that is not above 0.
[[nodiscard]] std::int64_t roundedPercent(std::int64_t part, std::int64_t total);

// One section of a type distribution ring and its legend entry.
struct DistributionSlice {
    std::int64_t value = 0;  // the absolute amount
    QColor color;
    QString percentText;  // "75%"
    QString legendText;   // "充值 (+30)"
};

// The income rows (amount above 0) and the spending rows (below 0) of a
// breakdown, each in the server's order; rows of 0 are neither.
struct BreakdownSplit {
    std::vector<models::Ptr<models::ConsumptionByType>> income;
    std::vector<models::Ptr<models::ConsumptionByType>> spending;
};
[[nodiscard]] BreakdownSplit splitBreakdown(const std::vector<models::Ptr<models::ConsumptionByType>>& breakdown);

// The ring's sections for rows in their order; colours from the palette at
// (index + offset) mod 8. Empty when the rows' absolute total is not above 0.
[[nodiscard]] std::vector<DistributionSlice> distributionSlices(
    const std::vector<models::Ptr<models::ConsumptionByType>>& rows, int colourOffset, bool income);

// The bars of the activity chart: the first eight entries in the server's
// order, labelled "#1" … "#8", each as high as its readers active in 7 days.
struct ActivityBar {
    QString category;
    std::int64_t value = 0;
};
[[nodiscard]] std::vector<ActivityBar> topActivityBars(
    const std::vector<models::Ptr<models::SpectrumActivitySummary>>& activity);

// A recent transaction's amount: "+0" and "+12" in the primary colour, "-5"
// in the destructive one.
[[nodiscard]] QString signedAmountText(std::int64_t amount);

}  // namespace commerce::analytics
