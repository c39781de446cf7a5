/*
 * Lays the cells of a table on a grid of slots, left to right and top to bottom, and stops at the
 * first fault. The size is worked out and bounded before any slot is made; then each cell takes
 * the next free slot of its row and marks the block its spans cover. A last scan refuses a grid
 * with holes. tableStructureError runs the same layout and keeps only the message.
 */
#include "content/format/table_grid.h"

namespace content::format {

namespace {

TableGridInvalid invalid(QString message) { return TableGridInvalid{TableGridError{std::move(message)}}; }

}  // namespace

bool TableGrid::hasMergedPlacements() const {
    for (const auto& placement : placements)
        if (placement.colspan > 1 || placement.rowspan > 1) return true;
    return false;
}

TableGridResult validateTableGrid(const TableEmbedData& table) {
    if (table.rows.empty()) return invalid(QStringLiteral("表格无有效行"));
    const qint64 columns = table.columnCount();
    if (columns < 1) return invalid(QStringLiteral("无法推断表格列数"));
    // Each count is compared with its own limit before the product is formed, so the product
    // cannot overflow. At 1000 columns the slot limit leaves room for 200 rows.
    const qint64 rows = table.rowCount();
    // Spans are stored numbers: a rowspan of 2000000000 must not become
    // billions of slots.
    if (columns > kMaxTableGridColumns || rows > kMaxTableGridRows || rows * columns > kMaxTableGridSlots)
        return invalid(QStringLiteral("表格过大（行数 %1，列数 %2）").arg(rows).arg(columns));

    TableGrid grid;
    grid.columnCount = int(columns);
    grid.rowCount = int(rows);
    grid.gridSlots.assign(std::size_t(rows), std::vector<TableGridSlot>(std::size_t(columns)));
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const int row = int(r);
        auto& line = grid.gridSlots[r];
        // Slots taken by a rowspan from above are skipped. With A (rowspan 2) and B in row 1, the
        // only cell of row 2 starts at column index 1.
        int c = 0;
        for (const auto& cell : table.rows[r].cells) {
            while (c < grid.columnCount && line[std::size_t(c)].kind != TableEmbedGridSlotKind::empty) ++c;
            if (c >= grid.columnCount)
                return invalid(QStringLiteral("第 %1 行单元格超出表格宽度（列数 %2）").arg(row + 1).arg(columns));
            // A span below 1 is taken as 1, so a cell fills at least its own slot.
            const qint64 f = std::max<qint64>(cell.colspan, 1);
            const qint64 g = std::max<qint64>(cell.rowspan, 1);
            // Skipped slots can push a cell over the edge: in a grid of 2 columns, a colspan of 2
            // starting at index 1 gives 3 > 2.
            if (c + f > columns)
                return invalid(
                    QStringLiteral("第 %1 行 colspan=%2 越界（列数 %3）").arg(row + 1).arg(f).arg(columns));
            // rowCount already reaches every rowspan, so rows row .. row+g-1 exist.
            for (qint64 y = row; y < row + g; ++y)
                for (qint64 x = c; x < c + f; ++x)
                    if (grid.gridSlots[std::size_t(y)][std::size_t(x)].kind != TableEmbedGridSlotKind::empty)
                        return invalid(QStringLiteral("第 %1 行第 %2 列与已有单元格重叠").arg(row + 1).arg(c + 1));
            // The whole block was found free above, so the marks below overwrite no other cell.
            // The index is read before the push_back that fills it.
            const int placement = int(grid.placements.size());
            for (qint64 y = row; y < row + g; ++y) {
                for (qint64 x = c; x < c + f; ++x) {
                    auto& slot = grid.gridSlots[std::size_t(y)][std::size_t(x)];
                    slot.kind = TableEmbedGridSlotKind::covered;
                    slot.anchorRow = row;
                    slot.anchorColumn = c;
                }
            }
            // This must follow the loop, which marks the first slot as covered too. Covered slots
            // keep placement -1 and lead to the cell through anchorRow and anchorColumn.
            line[std::size_t(c)].kind = TableEmbedGridSlotKind::anchor;
            line[std::size_t(c)].placement = placement;
            grid.placements.push_back({row, c, cell, int(f), int(g)});
            c += int(f);
        }
    }
    // Short rows show up here: under a cell of colspan 2, a row with one plain cell leaves row 2,
    // column 2 empty.
    for (int l = 0; l < grid.rowCount; ++l)
        for (int k = 0; k < grid.columnCount; ++k)
            if (grid.gridSlots[std::size_t(l)][std::size_t(k)].kind == TableEmbedGridSlotKind::empty)
                return invalid(QStringLiteral("第 %1 行第 %2 列为空，表格网格不完整").arg(l + 1).arg(k + 1));
    return TableGridValid{std::move(grid)};
}

std::optional<QString> tableStructureError(const TableEmbedData& table) {
    auto result = validateTableGrid(table);
    if (auto* failure = std::get_if<TableGridInvalid>(&result)) return failure->error.message;
    return std::nullopt;
}

}  // namespace content::format
