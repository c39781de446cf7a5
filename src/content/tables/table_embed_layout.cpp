/*
 * Computes where the cells of a table go and paints them. The constructor validates the grid and
 * picks one of three ways: plain and fallback tables measure their cells first and size columns
 * and rows from that, while merged tables get estimated row heights and weighted columns. Each way
 * fills the column widths, row heights, cell boxes and total size, which paint() and cellAt() then
 * read without changing them. The boxes point at cells of the table the layout owns, so that table
 * must stay unchanged while they are in use.
 */
#include "content/tables/table_embed_layout.h"

#include "content/format/table_grid.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

namespace content::tables {

namespace format = content::format;

namespace {

constexpr double kMergedRowHeight = 36;
constexpr double kMergedFormulaHeight = 56;
constexpr double kMergedImageHeight = 72;
constexpr double kMergedMaxRowHeight = 512;

double estimatedCellHeight(const format::TableCell& cell) {
    const auto any = [&](auto predicate) { return std::any_of(cell.runs.begin(), cell.runs.end(), predicate); };
    // The tallest kind is asked for first: a cell with both an image and a formula is estimated at
    // 72, not 56.
    if (any([](const auto& run) { return std::holds_alternative<format::TableImageRun>(run); })) return kMergedImageHeight;
    if (any([](const auto& run) { return std::holds_alternative<format::TableDisplayLatexRun>(run); }))
        return kMergedFormulaHeight;
    return kMergedRowHeight;
}

std::vector<double> prefixSums(const std::vector<double>& values) {
    // One entry more than the values: {100, 50} gives {0, 100, 150}. Entry i is where column or
    // row i starts, entry i + 1 where it ends, and back() is the total, which is 0 for no values.
    std::vector<double> sums(values.size() + 1, 0);
    for (std::size_t i = 0; i < values.size(); ++i) sums[i + 1] = sums[i] + values[i];
    return sums;
}

const format::Json* sideOf(const std::optional<format::Json>& map, const char* key) {
    if (!map || !map->is_object()) return nullptr;
    const auto it = map->find(key);
    // The pointer leads into `map`, so the map has to outlive its use. A missing key and a value
    // that is no object both give null.
    return it != map->end() && it->is_object() ? &*it : nullptr;
}

void drawLine(QPainter& painter, QPointF from, QPointF to, const LineSide& side) {
    // A zero width has to stop here: Qt draws a pen of width 0 as a one-pixel line.
    if (side.color.alpha() == 0 || side.width <= 0) return;
    QPen pen(side.color, side.width);
    // Square caps reach half a pen width past the ends, which closes the corners where two lines
    // meet.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

}  // namespace

TableEmbedLayout::TableEmbedLayout(format::TableEmbedData table, TableRenderStyle style, TableWidthMode mode,
                                   std::shared_ptr<TableCellContentCache> cache)
    : table_(std::move(table)), style_(std::move(style)), mode_(mode),
      cache_(cache ? std::move(cache) : std::make_shared<TableCellContentCache>()) {
    // Reads table_, since the parameter has been moved from. The grid lives in `result` and ends
    // with the constructor, so boxes must not keep pointers into it.
    const auto result = format::validateTableGrid(table_);
    if (const auto* valid = std::get_if<format::TableGridValid>(&result)) {
        if (valid->grid.hasMergedPlacements()) layoutMerged(valid->grid);
        else layoutPlain(valid->grid);
    } else {
        error_ = std::get<format::TableGridInvalid>(result).error.message;
        layoutFallback();
    }
}

void TableEmbedLayout::sizeFlexibleColumns(int columns, const std::vector<double>& needs) {
    // A fitted table keeps its planned width whatever the cells need, so `needs` plays no part.
    if (plan_.fit) {
        columnWidths_ = fixedColumnWidths(plan_, tableColumnWeights(table_, columns));
        return;
    }
    // Flexible columns keep their factors; the table grows until every
    // column's content fits, and is never narrower than its plan.
    const auto factors = flexibleColumnFactors(table_, columns);
    const double factorSum = std::accumulate(factors.begin(), factors.end(), 0.0);
    // A column gets width * factor / factorSum, so its need asks for a table of need * factorSum /
    // factor. With factors 1 and 3, needs 100 and 150 and a plan of 240, the columns ask for 400
    // and 200; the width becomes 400 and the columns 100 and 300. A factor of 0 is skipped, as it
    // would divide by zero.
    double width = plan_.tableWidth;
    for (int c = 0; c < columns; ++c)
        if (factors[std::size_t(c)] > 0) width = std::max(width, needs[std::size_t(c)] * factorSum / factors[std::size_t(c)]);
    columnWidths_.clear();
    for (int c = 0; c < columns; ++c) columnWidths_.push_back(width * factors[std::size_t(c)] / factorSum);
}

void TableEmbedLayout::placeRows(std::vector<CellBox> boxes) {
    // Needs columnWidths_ to be final and rowHeights_ to have one entry per row. Two passes are
    // required: a row's top depends on the finished heights of the rows above it.
    const auto lefts = prefixSums(columnWidths_);
    for (auto& box : boxes) {
        // A filler without content still gives its row the height of the padding.
        const double height = box.content ? box.content->size().height() + 2 * kCellPadding : 2 * kCellPadding;
        rowHeights_[std::size_t(box.row)] = std::max(rowHeights_[std::size_t(box.row)], height);
    }
    const auto tops = prefixSums(rowHeights_);
    for (auto& box : boxes)
        box.rect = QRectF(lefts[std::size_t(box.column)], tops[std::size_t(box.row)],
                          columnWidths_[std::size_t(box.column)], rowHeights_[std::size_t(box.row)]);
    cells_ = std::move(boxes);
    size_ = {lefts.back(), tops.back()};
}

void TableEmbedLayout::layoutPlain(const format::TableGrid& grid) {
    kind_ = TableGridKind::plain;
    plan_ = tableWidthPlan(grid.columnCount, mode_.fitToWidth, mode_.availableWidth.value_or(0));
    // These widths are known before measuring and serve as wrapping widths for constrained cells;
    // the final ones come from sizeFlexibleColumns() once the needs are collected.
    const auto fixed = fixedColumnWidths(plan_, tableColumnWeights(table_, grid.columnCount));
    std::vector<CellBox> boxes;
    boxes.reserve(grid.placements.size());
    cache_->reserve(grid.placements.size());
    std::vector<double> needs(std::size_t(grid.columnCount), 0);
    for (const auto& placement : grid.placements) {
        std::optional<double> width;
        // Without the constraint `width` stays empty and the content is measured with no width
        // limit from here. With it, the padding comes off both sides, and at least 1 is left for a
        // very narrow column.
        if (mode_.constrainCellContent) {
            const double w = fixed[std::size_t(placement.column)];
            width = std::max((w > 0 ? w : plan_.cellWidth) - 2 * kCellPadding, 1.0);
        }
        CellBox box{placement.row, placement.column, {}, &placement.cell, cache_->get(placement.cell, style_, width)};
        // A column needs its widest content plus the padding on both sides.
        needs[std::size_t(placement.column)] =
            std::max(needs[std::size_t(placement.column)], box.content->size().width() + 2 * kCellPadding);
        boxes.push_back(std::move(box));
    }
    sizeFlexibleColumns(grid.columnCount, needs);
    rowHeights_.assign(std::size_t(grid.rowCount), 0);
    placeRows(std::move(boxes));
    // The placements live in the grid, which goes away: point at the table.
    for (auto& box : cells_) box.cell = &table_.rows[std::size_t(box.row)].cells[std::size_t(box.column)];
}

void TableEmbedLayout::layoutMerged(const format::TableGrid& grid) {
    kind_ = TableGridKind::merged;
    plan_ = tableWidthPlan(grid.columnCount, mode_.fitToWidth, mode_.availableWidth.value_or(0));
    // Merged rows are not measured: they start at the minimum and grow by estimates, so the
    // heights are settled before any content is built.
    rowHeights_.assign(std::size_t(grid.rowCount), kMergedRowHeight);
    for (const auto& placement : grid.placements) {
        // The estimate is shared among the spanned rows and kept within 36 and 512. An image cell
        // in one row gives 72; over two rows it gives 36 each; over three, 24 is raised to 36.
        const double estimate =
            std::clamp(estimatedCellHeight(placement.cell) / placement.rowspan, kMergedRowHeight, kMergedMaxRowHeight);
        for (int r = placement.row; r < placement.row + placement.rowspan; ++r)
            rowHeights_[std::size_t(r)] = std::max(rowHeights_[std::size_t(r)], estimate);
    }
    // A fitted plan wins, then a usable available width, then the planned width. The finite and
    // positive checks keep infinity, NaN and 0 out of the column widths.
    const double width = plan_.fit ? plan_.tableWidth
                                   : (mode_.availableWidth && std::isfinite(*mode_.availableWidth) && *mode_.availableWidth > 0
                                          ? *mode_.availableWidth
                                          : plan_.tableWidth);
    const auto weights = tableColumnWeights(table_, grid.columnCount);
    const double weightSum = std::accumulate(weights.begin(), weights.end(), 0.0);
    columnWidths_.clear();
    // Content does not widen merged columns: weights 1 and 3 in a width of 400 give 100 and 300.
    for (const int w : weights) columnWidths_.push_back(w * width / weightSum);
    const auto lefts = prefixSums(columnWidths_);
    const auto tops = prefixSums(rowHeights_);
    // Each placement keeps a pointer to its cell in the table, which the
    // layout owns: the row and the index among the row's listed cells.
    std::vector<int> listed(std::size_t(grid.rowCount), 0);
    cells_.reserve(grid.placements.size());
    cache_->reserve(grid.placements.size());
    for (const auto& placement : grid.placements) {
        // A span's size is the distance between two prefix sums: with lefts {0, 100, 150, 250}, a
        // cell at column 1 spanning 2 is 250 - 100 = 150 wide. The extra last entry lets a span
        // end at the table's edge.
        const QRectF rect(lefts[std::size_t(placement.column)], tops[std::size_t(placement.row)],
                          lefts[std::size_t(placement.column + placement.colspan)] - lefts[std::size_t(placement.column)],
                          tops[std::size_t(placement.row + placement.rowspan)] - tops[std::size_t(placement.row)]);
        // The index counts the cells taken from the row so far, not columns: where a span from
        // above covers column 0, the row's first listed cell stands at column 1 but has index 0.
        // This relies on the placements of a row coming in listed order.
        const auto* cell = &table_.rows[std::size_t(placement.row)].cells[std::size_t(listed[std::size_t(placement.row)]++)];
        std::optional<double> contentWidth;
        if (mode_.constrainCellContent) contentWidth = std::max(rect.width() - 2 * kCellPadding, 1.0);
        // Merged boxes carry overrideLines, which makes paintCell() centre their content and draw
        // the default lines.
        CellBox box{placement.row, placement.column, rect, cell, cache_->get(*cell, style_, contentWidth), false, true};
        cells_.push_back(std::move(box));
    }
    size_ = {lefts.back(), tops.back()};
}

void TableEmbedLayout::layoutFallback() {
    kind_ = TableGridKind::fallback;
    // Short rows are completed with empty cells up to the table's column
    // count, so every stored cell is drawn; spans past the grid's caps do
    // not make thousands of fillers.
    std::size_t longest = 0;
    for (const auto& row : table_.rows) longest = std::max(longest, row.cells.size());
    // For example, a longest row of 3 with a column count of 5 gives 5 columns, and a table
    // without cells still gets 1, so the width calculations have a column to work on.
    const int columns = int(std::max<qint64>(
        {qint64(longest), std::min<qint64>(table_.columnCount(), format::kMaxTableGridColumns), 1}));
    plan_ = tableWidthPlan(columns, mode_.fitToWidth, mode_.availableWidth.value_or(0));
    const auto fixed = fixedColumnWidths(plan_, tableColumnWeights(table_, columns));
    std::vector<CellBox> boxes;
    std::vector<double> needs(std::size_t(columns), 0);
    for (std::size_t r = 0; r < table_.rows.size(); ++r) {
        const auto& row = table_.rows[r];
        for (int c = 0; c < columns; ++c) {
            // Spans are ignored here: a cell takes one column at its index in the row. A null cell
            // marks a filler, which has no content and adds nothing to the column's needs.
            const format::TableCell* cell = std::size_t(c) < row.cells.size() ? &row.cells[std::size_t(c)] : nullptr;
            std::optional<double> width;
            if (mode_.constrainCellContent) width = std::max(fixed[std::size_t(c)] - 2 * kCellPadding, 1.0);
            CellBox box{int(r), c, {}, cell, cell ? cache_->get(*cell, style_, width) : nullptr};
            if (box.content)
                needs[std::size_t(c)] = std::max(needs[std::size_t(c)], box.content->size().width() + 2 * kCellPadding);
            boxes.push_back(std::move(box));
        }
    }
    sizeFlexibleColumns(columns, needs);
    rowHeights_.assign(table_.rows.size(), 0);
    placeRows(std::move(boxes));
}

void TableEmbedLayout::paint(QPainter& painter, QPointF origin, const QRectF& clip) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& box : cells_) {
        // Boxes are stored relative to the table, so they are shifted by the origin before the
        // test; cells outside the clip are skipped.
        const QRectF rect = box.rect.translated(origin);
        if (rect.intersects(clip)) paintCell(painter, box, origin, clip);
    }
    // The table's lines come after the cells, whose backgrounds would otherwise cover them. Merged
    // boxes have already drawn their own lines.
    if (kind_ != TableGridKind::merged) paintTableLines(painter, origin);
    painter.restore();
}

void TableEmbedLayout::paintCell(QPainter& painter, const CellBox& box, QPointF origin, const QRectF& clip,
                                 bool linesOnly) const {
    const QRectF rect = box.rect.translated(origin);
    // The fill goes first, then the content, then the lines. A colour that cannot be parsed leaves
    // the cell without a fill.
    if (!linesOnly && box.cell && box.cell->background)
        if (const auto fill = parseColor(*box.cell->background)) painter.fillRect(rect, *fill);
    if (!linesOnly && box.content) {
        const QSizeF size = box.content->size();
        double x = rect.left() + kCellPadding;
        const double inner = rect.width() - 2 * kCellPadding;
        // In an inner width of 100, content of 60 moves by 20 when centred and by 40 at the end.
        // Content wider than the box does not move, so its start stays visible.
        if (box.content->align() == CellAlign::center) x += std::max(0.0, (inner - size.width()) / 2);
        else if (box.content->align() == CellAlign::end) x += std::max(0.0, inner - size.width());
        // Plain and fallback cells sit at the top of their row; merged cells
        // are centred in their box.
        const double y = box.overrideLines ? rect.top() + std::max(kCellPadding, (rect.height() - size.height()) / 2)
                                           : rect.top() + kCellPadding;
        // The clip is narrowed to the box inside its padding, so that content too large for its
        // cell does not run into the neighbours.
        box.content->paint(painter, {x, y}, clip.intersected(rect.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding)));
    }
    // The cell's own lines win; the merged grid draws right and bottom of
    // every box, top and left only at the table's edges.
    const auto* borders = box.cell && box.cell->borders && box.cell->borders->is_object() && !box.cell->borders->empty()
                              ? &*box.cell->borders
                              : nullptr;
    const QColor& defaultColor = style_.borderColor;
    if (borders) {
        // sideOf() takes an optional and returns pointers into it, so this copy is named and lives
        // until the four lines are drawn.
        const std::optional<format::Json> map = *borders;
        drawLine(painter, rect.topLeft(), rect.topRight(), lineSideOf(sideOf(map, "top"), defaultColor));
        drawLine(painter, rect.topLeft(), rect.bottomLeft(), lineSideOf(sideOf(map, "left"), defaultColor));
        drawLine(painter, rect.bottomLeft(), rect.bottomRight(), lineSideOf(sideOf(map, "bottom"), defaultColor));
        drawLine(painter, rect.topRight(), rect.bottomRight(), lineSideOf(sideOf(map, "right"), defaultColor));
    } else if (box.overrideLines) {
        const LineSide side{defaultColor, 1};
        if (box.row == 0) drawLine(painter, rect.topLeft(), rect.topRight(), side);
        if (box.column == 0) drawLine(painter, rect.topLeft(), rect.bottomLeft(), side);
        drawLine(painter, rect.topRight(), rect.bottomRight(), side);
        drawLine(painter, rect.bottomLeft(), rect.bottomRight(), side);
    }
}

void TableEmbedLayout::paintTableLines(QPainter& painter, QPointF origin) const {
    const auto& borders = table_.tableBorders;
    const QColor& color = style_.borderColor;
    const auto side = [&](const char* key) { return lineSideOf(sideOf(borders, key), color); };
    const QRectF outer(origin, size_);
    const auto lefts = prefixSums(columnWidths_);
    const auto tops = prefixSums(rowHeights_);
    const LineSide insideH = side("insideH");
    const LineSide insideV = side("insideV");
    // The first and last entries are the outer edges, drawn below: three rows have four tops, and
    // inside lines fall on entries 1 and 2.
    for (std::size_t r = 1; r + 1 < tops.size(); ++r)
        drawLine(painter, {outer.left(), origin.y() + tops[r]}, {outer.right(), origin.y() + tops[r]}, insideH);
    for (std::size_t c = 1; c + 1 < lefts.size(); ++c)
        drawLine(painter, {origin.x() + lefts[c], outer.top()}, {origin.x() + lefts[c], outer.bottom()}, insideV);
    // The outer lines follow the inside ones, so they lie on top where the two meet.
    drawLine(painter, outer.topLeft(), outer.topRight(), side("top"));
    drawLine(painter, outer.topLeft(), outer.bottomLeft(), side("left"));
    drawLine(painter, outer.bottomLeft(), outer.bottomRight(), side("bottom"));
    drawLine(painter, outer.topRight(), outer.bottomRight(), side("right"));
    // Cells with their own lines draw them over the table's.
    for (const auto& box : cells_)
        if (box.cell && box.cell->borders && box.cell->borders->is_object() && !box.cell->borders->empty())
            paintCell(painter, box, origin, box.rect.translated(origin), true);
}

const TableEmbedLayout::CellBox* TableEmbedLayout::cellAt(QPointF point) const {
    // The point is relative to the table's top left, without the paint origin. QRectF::contains()
    // includes the edges, so a point on a shared edge gives the earlier box. In a fallback table
    // the box found may be a filler with a null cell. The pointer is valid as long as the layout
    // lives.
    for (const auto& box : cells_)
        if (box.rect.contains(point)) return &box;
    return nullptr;
}

}  // namespace content::tables
