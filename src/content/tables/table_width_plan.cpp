/*
 * Turns a column count and an available width into a table layout, then splits that layout among
 * the columns. The plan fixes the total width; stored widths count only as proportions, expressed
 * as integer weights or as fractions of their sum. Both conversions go through usableColumnWidths,
 * so a stored list that fails its checks gives equal columns in either form.
 */
#include "content/tables/table_width_plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace content::tables {

TableWidthPlan tableWidthPlan(int columnCount, bool fit, double availableWidth) {
    if (columnCount < 1) return {false, kNaturalColumnWidth, kNaturalColumnWidth};
    const double n = columnCount;
    if (fit && std::isfinite(availableWidth) && availableWidth > 0) {
        // With 3 columns the threshold is 264: a width of 300 gives 100 each, while 200 keeps 88
        // each and a table of 264, wider than the space.
        if (availableWidth >= kMinFittedColumnWidth * n) return {true, availableWidth / n, availableWidth};
        return {true, kMinFittedColumnWidth, kMinFittedColumnWidth * n};
    }
    return {false, kNaturalColumnWidth, kNaturalColumnWidth * n};
}

// The result points into the table, so it is valid only while the table and its colWidths stay
// unchanged.
const std::vector<double>* usableColumnWidths(const content::format::TableEmbedData& table, int columnCount) {
    if (!table.colWidths || columnCount < 1 || table.colWidths->size() != std::size_t(columnCount)) return nullptr;
    const auto& widths = *table.colWidths;
    if (std::any_of(widths.begin(), widths.end(), [](double w) { return !(w > 0) || !std::isfinite(w); }))
        return nullptr;
    const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
    // Finite entries can still add up to infinity, which would turn every share into zero.
    if (!(sum > 0) || !std::isfinite(sum)) return nullptr;
    return &widths;
}

std::vector<int> tableColumnWeights(const content::format::TableEmbedData& table, int columnCount) {
    const int n = std::max(columnCount, 0);
    const auto* widths = usableColumnWidths(table, n);
    if (!widths) return std::vector<int>(std::size_t(n), 1);
    const double sum = std::accumulate(widths->begin(), widths->end(), 0.0);
    std::vector<int> weights;
    weights.reserve(widths->size());
    // Widths 100 and 200 become 333 and 667. The lower bound keeps a very narrow column from
    // rounding to weight 0.
    for (const double w : *widths)
        weights.push_back(int(std::clamp(std::round(w / sum * 1000), 1.0, 100000.0)));
    return weights;
}

std::vector<double> fixedColumnWidths(const TableWidthPlan& plan, const std::vector<int>& weights) {
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<double> widths;
    widths.reserve(weights.size());
    // Dividing by the actual sum rather than 1000 preserves the table width: three equal columns
    // weigh 333 each, 999 together.
    for (const int w : weights) widths.push_back(sum > 0 ? plan.tableWidth * w / sum : plan.cellWidth);
    return widths;
}

std::vector<double> flexibleColumnFactors(const content::format::TableEmbedData& table, int columnCount) {
    const int n = std::max(columnCount, 0);
    const auto* widths = usableColumnWidths(table, n);
    if (!widths) return std::vector<double>(std::size_t(n), 1.0);
    const double sum = std::accumulate(widths->begin(), widths->end(), 0.0);
    std::vector<double> factors;
    for (const double w : *widths) factors.push_back(w / sum);
    return factors;
}

}  // namespace content::tables
