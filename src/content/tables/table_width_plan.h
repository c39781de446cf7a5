#pragma once

#include "content/format/table_embed_data.h"

#include <vector>

namespace content::tables {

// How wide a table is laid out: fitted into a width (columns never
// narrower than 88) or at its natural 120 per column.
struct TableWidthPlan {
    bool fit = false;
    double cellWidth = 120;
    double tableWidth = 120;
    friend bool operator==(const TableWidthPlan&, const TableWidthPlan&) = default;
};

inline constexpr double kNaturalColumnWidth = 120;
inline constexpr double kMinFittedColumnWidth = 88;

[[nodiscard]] TableWidthPlan tableWidthPlan(int columnCount, bool fit, double availableWidth);

// The stored colWidths when there is one positive entry per column, else none.
[[nodiscard]] const std::vector<double>* usableColumnWidths(const content::format::TableEmbedData& table,
                                                            int columnCount);

// Integer weights (per mille of the stored widths, 1 to 100000), or all 1.
[[nodiscard]] std::vector<int> tableColumnWeights(const content::format::TableEmbedData& table, int columnCount);

// tableWidth split by the weights.
[[nodiscard]] std::vector<double> fixedColumnWidths(const TableWidthPlan& plan, const std::vector<int>& weights);

// The flexible factors of an unfitted plain or fallback grid: the stored
// widths over their sum, else 1 each.
[[nodiscard]] std::vector<double> flexibleColumnFactors(const content::format::TableEmbedData& table,
                                                        int columnCount);

}  // namespace content::tables
