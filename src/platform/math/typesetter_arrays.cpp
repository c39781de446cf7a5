/*
 * Lays out matrices, cases, aligned equations and ruled arrays as one grid box. The cells are set
 * first, because column widths and row extents depend on all of them; then columns get x positions
 * and rows get baselines, and the rules' positions are collected on the way. Only then are cells
 * and rules placed, with the grid centred on the math axis. Delimiters come last, since their size
 * follows from the finished grid.
 */
#include "platform/math/typesetter.h"

#include <algorithm>

namespace platform::math {
namespace {

// LaTeX's array parameters against a 10 pt design size: \arraycolsep 5 pt,
// \arrayrulewidth 0.4 pt, \doublerulesep 2 pt, and a 12 pt baseline skip
// whose strut is 0.7 above and 0.3 below the baseline.
constexpr double kColumnPaddingEm = 0.5;
constexpr double kRuleEm = 0.04;
constexpr double kDoubleRuleGapEm = 0.2;
constexpr double kBaselineSkipEm = 1.2;
// On the same 10 pt basis, \jot is 3 pt and \lineskip 1 pt.
constexpr double kJotEm = 0.3;
constexpr double kLineSkipEm = 0.1;

// Lengths are in em. The strut fields count only when `struts` is set, the other three only when
// it is not. The initialisers below go by position, so the order of the fields matters.
struct RowSpacing {
    bool struts = true;         // rows stack on struts (arrays) or on a baseline skip (display alignments)
    double strutHeight = 0;
    double strutDepth = 0;
    double baselineSkip = 0;
    double lineSkip = 0;
    double lineSkipLimit = 0;
};

// An ordinary row is at least 0.84 + 0.36 = 1.2 em high, a cases row 1.008 + 0.432 = 1.44 em.
// Display alignments put baselines 1.5 em apart.
RowSpacing rowSpacingOf(ArrayKind kind) {
    switch (kind) {
    case ArrayKind::cases:
    case ArrayKind::rcases:
        // amsmath sets cases with \arraystretch 1.2.
        return {true, 0.7 * 1.2 * kBaselineSkipEm, 0.3 * 1.2 * kBaselineSkipEm};
    case ArrayKind::aligned:
    case ArrayKind::gathered:
        // Display alignments open their lines up by \jot.
        return {false, 0, 0, kBaselineSkipEm + kJotEm, kLineSkipEm + kJotEm, kJotEm};
    case ArrayKind::smallMatrix:
        return {false, 0, 0, 0.6, 0.15, 0.15};
    default:
        return {true, 0.7 * kBaselineSkipEm, 0.3 * kBaselineSkipEm};
    }
}

// Aligned columns alternate right and left, so the two halves of a pair meet at their common edge.
// Array columns beyond the given alignments are centred.
ColumnAlign alignOf(const ArrayNucleus& array, std::size_t column) {
    switch (array.kind) {
    case ArrayKind::cases:
    case ArrayKind::rcases: return ColumnAlign::left;
    case ArrayKind::aligned: return column % 2 == 0 ? ColumnAlign::right : ColumnAlign::left;
    case ArrayKind::array: return column < array.columns.size() ? array.columns[column] : ColumnAlign::center;
    default: return ColumnAlign::center;
    }
}

// The space after column `column` of a borderless environment, in em.
double columnGapEm(ArrayKind kind, std::size_t column) {
    switch (kind) {
    case ArrayKind::matrix: return 2 * kColumnPaddingEm;
    case ArrayKind::smallMatrix: return 0.55;
    case ArrayKind::cases:
    case ArrayKind::rcases: return 1;  // \quad
    // Columns 0 and 1 touch, and 1 em follows column 1 before the next pair.
    case ArrayKind::aligned: return column % 2 == 1 ? 1 : 0;  // \minalignsep between column pairs
    default: return 2 * kColumnPaddingEm;
    }
}

}  // namespace

MathBox Typesetter::array(const ArrayNucleus& array, Style style) {
    // Cells start uncramped whatever the surrounding style. Alignments open up to display style,
    // and other arrays to text, unless the array itself stands in a script.
    Style cellStyle;
    switch (array.kind) {
    case ArrayKind::aligned:
    case ArrayKind::gathered:
        cellStyle = {style.script() ? style.level : MathLevel::display, false};
        break;
    case ArrayKind::smallMatrix:
        cellStyle = {style.level == MathLevel::scriptScript ? MathLevel::scriptScript : MathLevel::script, false};
        break;
    default:
        cellStyle = {style.script() ? style.level : MathLevel::text, false};
        break;
    }
    // Spacing follows the surrounding style and not the cells', so a small matrix in text style
    // has script cells but text-size gaps.
    const double unit = em(style);
    const auto spacing = rowSpacingOf(array.kind);

    // A declared column counts even if no row fills it, so its padding and rules still appear.
    // Rows may be shorter than the widest one.
    std::size_t columns = array.kind == ArrayKind::array ? array.columns.size() : 0;
    for (const auto& row : array.rows) columns = std::max(columns, row.size());
    std::vector<std::vector<MathBox>> cells(array.rows.size());
    std::vector<double> widths(columns, 0);
    std::vector<double> heights(array.rows.size(), 0);
    std::vector<double> depths(array.rows.size(), 0);
    for (std::size_t r = 0; r < array.rows.size(); ++r) {
        for (std::size_t c = 0; c < array.rows[r].size(); ++c) {
            auto cell = list(array.rows[r][c], cellStyle);
            cell.role = BoxRole::cell;
            widths[c] = std::max(widths[c], cell.width);
            heights[r] = std::max(heights[r], cell.height);
            depths[r] = std::max(depths[r], cell.depth);
            cells[r].push_back(std::move(cell));
        }
        // The strut is a minimum, so an empty row keeps its height and a tall cell can still
        // enlarge it.
        if (spacing.struts) {
            heights[r] = std::max(heights[r], spacing.strutHeight * unit);
            depths[r] = std::max(depths[r], spacing.strutDepth * unit);
        }
    }

    // Columns, left to right.
    const double rule = kRuleEm * unit;
    const double ruleGap = kDoubleRuleGapEm * unit;
    // Two rules take 2 * 0.04 + 0.2 = 0.28 em. Zero needs its own case, or the gap term would turn
    // negative.
    const auto rulesWidth = [&](int count) { return count > 0 ? count * rule + (count - 1) * ruleGap : 0.0; };
    std::vector<double> columnX(columns, 0);
    std::vector<double> ruleX;
    double x = 0;
    const bool padded = array.kind == ArrayKind::array;
    for (std::size_t c = 0; c < columns; ++c) {
        if (padded) {
            const int before = c < array.verticalRules.size() ? array.verticalRules[c] : 0;
            for (int i = 0; i < before; ++i) ruleX.push_back(x + i * (rule + ruleGap));
            // Each column has 0.5 em on both sides, so neighbours without rules are 1 em apart and
            // the outer edges keep half of that.
            x += rulesWidth(before) + kColumnPaddingEm * unit;
        }
        columnX[c] = x;
        x += widths[c];
        if (padded) {
            x += kColumnPaddingEm * unit;
        } else if (c + 1 < columns) {
            x += columnGapEm(array.kind, c) * unit;
        }
    }
    // Entry c holds the rules before column c, so the entry after the last column is the right
    // border.
    if (padded && array.verticalRules.size() > columns) {
        const int after = array.verticalRules[columns];
        for (int i = 0; i < after; ++i) ruleX.push_back(x + i * (rule + ruleGap));
        x += rulesWidth(after);
    }
    const double width = x;

    // Rows, top to bottom, with y = 0 at the top edge and growing downwards.
    const auto rulesAt = [&](std::size_t boundary) {
        // Boundary r lies above row r, and the boundary equal to the row count lies below the last
        // row.
        return boundary < array.horizontalRules.size() ? array.horizontalRules[boundary] : 0;
    };
    std::vector<double> baselines(array.rows.size(), 0);
    std::vector<double> ruleY;
    double y = 0;
    for (std::size_t r = 0; r < array.rows.size(); ++r) {
        const int rules = rulesAt(r);
        for (int i = 0; i < rules; ++i) ruleY.push_back(y + i * (rule + ruleGap));
        y += rulesWidth(rules);
        // The first row, and a row just below a rule, has no previous baseline to measure from, so
        // it starts at its own top edge.
        if (r == 0 || spacing.struts || rules > 0) {
            y += heights[r];
        } else {
            double distance = spacing.baselineSkip * unit;
            // In an alignment, depth 0.4 and height 0.6 leave 0.5 em of the 1.5 em skip, which is
            // enough. Depth 0.6 and height 0.8 leave 0.1, under the limit of 0.3, so the distance
            // becomes 1.4 + 0.4 = 1.8 em.
            if (distance - depths[r - 1] - heights[r] < spacing.lineSkipLimit * unit) {
                distance = depths[r - 1] + heights[r] + spacing.lineSkip * unit;
            }
            // y already lies below the previous row's depth and any extra row gap, so that depth
            // comes off the distance while the gap stays added.
            y += distance - depths[r - 1];
        }
        baselines[r] = y;
        y += depths[r];
        // A negative row gap counts as 0, so it cannot pull rows together.
        if (r < array.rowGaps.size()) y += std::max(0.0, array.rowGaps[r] * unit);
    }
    const int bottomRules = rulesAt(array.rows.size());
    for (int i = 0; i < bottomRules; ++i) ruleY.push_back(y + i * (rule + ruleGap));
    y += rulesWidth(bottomRules);
    const double total = y;

    // Centred on the axis.
    const double top = constants_.axisHeight * scale(style) + total / 2;
    MathBox grid;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            auto& cell = cells[r][c];
            double cellX = columnX[c];
            switch (alignOf(array, c)) {
            case ColumnAlign::right: cellX += widths[c] - cell.width; break;
            case ColumnAlign::center: cellX += (widths[c] - cell.width) / 2; break;
            case ColumnAlign::left: break;
            }
            grid.add(std::move(cell), cellX, top - baselines[r]);
        }
    }
    // The stored positions are upper and left edges. Horizontal rules span the full width and
    // vertical ones the full height, so they meet at the corners.
    for (const double ry : ruleY) grid.add(ruleBox(width, top - ry - rule, top - ry, BoxRole::arrayRule), 0, 0);
    for (const double rx : ruleX) grid.add(ruleBox(rule, top - total, top, BoxRole::arrayRule), rx, 0);
    grid.width = width;
    // Struts, row gaps and padding hold no ink, so the extents are set here; the delimiters are
    // sized from them.
    grid.height = std::max(grid.height, top);
    grid.depth = std::max(grid.depth, total - top);

    // One side with a code is enough to build both delimiters; with neither, the bare grid is
    // returned.
    if (!array.left.code && !array.right.code) return grid;
    const double size = delimiterSize(grid.height, grid.depth, style);
    std::vector<Item> items;
    items.push_back(Item{delimiterBox(array.left, size, style), true, AtomType::open, AtomType::open, style});
    // The size was computed above because the grid is moved here. As an ord between an open and a
    // close, it gets its spacing from pack() like any other atom.
    items.push_back(Item{std::move(grid), true, AtomType::ord, AtomType::ord, style});
    items.push_back(Item{delimiterBox(array.right, size, style), true, AtomType::close, AtomType::close, style});
    return pack(items);
}

}  // namespace platform::math
