/*
 * Tests the grid that the spans of a table build. tableStructureError gives the message of the
 * first fault or nothing, validateTableGrid gives the placed slots, and tableEditAccess turns the
 * layout into what may be edited. Size limits have their own test, since they must act before
 * memory is taken for slots.
 */
#include "content/format/table_embeds.h"
#include "content/format/table_grid.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;

// Rows of cells given as (colspan, rowspan).
TableEmbedData tableOf(const std::vector<std::vector<std::pair<qint64, qint64>>>& rows) {
    TableEmbedData table;
    table.id = QStringLiteral("t");
    for (const auto& cells : rows) {
        TableRow row;
        for (const auto& [colspan, rowspan] : cells) {
            TableCell cell;
            cell.colspan = colspan;
            cell.rowspan = rowspan;
            row.cells.push_back(cell);
        }
        table.rows.push_back(row);
    }
    return table;
}

TEST(ValidateTableGrid, ReportsTheFirstFaultInItsMessage) {
    struct Case {
        const char* name;
        TableEmbedData table;
        std::optional<QString> error;
    };
    // The width is the largest sum of colspans in a row, and cells skip slots held from above.
    // With {1 x 2 rows, 1} over {colspan 2}, the width is 2 and the second row starts at column 2,
    // so its cell would end at column 3. The overlap message names the column where the cell
    // starts, 1, not the shared column 2.
    const std::vector<Case> cases = {
        {"no rows", TableEmbedData{}, QStringLiteral("表格无有效行")},
        {"1 x 1", tableOf({{{1, 1}}}), std::nullopt},
        {"a colspan covering the next row's width", tableOf({{{2, 1}}, {{1, 1}, {1, 1}}}), std::nullopt},
        {"a rowspan pushing a cell out", tableOf({{{1, 2}, {1, 1}}, {{1, 1}, {1, 1}}}),
         QStringLiteral("第 2 行单元格超出表格宽度（列数 2）")},
        {"a short row", tableOf({{{1, 1}}, {{1, 1}, {1, 1}}}), QStringLiteral("第 1 行第 2 列为空，表格网格不完整")},
        {"a rowspan past the last row makes the grid taller", tableOf({{{1, 3}}}), std::nullopt},
        {"a colspan pushed past the width by a rowspan", tableOf({{{1, 2}, {1, 1}}, {{2, 1}}}),
         QStringLiteral("第 2 行 colspan=2 越界（列数 2）")},
        {"overlap with a cell from above", tableOf({{{1, 1}, {1, 2}}, {{2, 1}}}),
         QStringLiteral("第 2 行第 1 列与已有单元格重叠")},
    };
    for (const auto& c : cases) EXPECT_EQ(tableStructureError(c.table), c.error) << c.name;

    const auto result = validateTableGrid(tableOf({{{1, 3}}}));
    const auto& grid = std::get<TableGridValid>(result).grid;
    EXPECT_EQ(grid.rowCount, 3);
    // The slot in the third row belongs to the cell that starts in row 0, so it is covered and
    // names that row as its anchor.
    EXPECT_EQ(grid.gridSlots[2][0].kind, TableEmbedGridSlotKind::covered);
    EXPECT_EQ(grid.gridSlots[2][0].anchorRow, 0);
    EXPECT_TRUE(grid.hasMergedPlacements());
}

TEST(ValidateTableGrid, RefusesHugeSpansBeforeMakingAnySlot) {
    // Stored spans are untrusted: 2000000000 rows would be billions of slots.
    const std::vector<std::pair<TableEmbedData, QString>> cases = {
        {tableOf({{{1, 2000000000}}}), QStringLiteral("表格过大（行数 2000000000，列数 1）")},
        {tableOf({{{1001, 1}}}), QStringLiteral("表格过大（行数 1，列数 1001）")},
        {tableOf({{{500, 401}}}), QStringLiteral("表格过大（行数 401，列数 500）")},
        {tableOf({{{std::numeric_limits<qint64>::max(), 1}, {std::numeric_limits<qint64>::max(), 1}}}),
         QStringLiteral("表格过大（行数 1，列数 9223372036854775807）")},
    };
    for (const auto& [table, message] : cases) EXPECT_EQ(tableStructureError(table), message);
    EXPECT_EQ(tableStructureError(tableOf({{{1000, 200}}})), std::nullopt);

    // The stored numbers stay as read.
    const auto read = TableEmbedData::parse(
        QStringLiteral(R"({"id":"t","rows":[{"cells":[{"runs":[],"rowspan":2000000000}]}]})"));
    ASSERT_TRUE(read);
    // Refusing the size is left to the grid check; clamping the span in parse would alter the
    // table when it is written back.
    EXPECT_TRUE(read->encode().contains(QLatin1String("\"rowspan\":2000000000")));
}

TEST(TableEditAccess, MergedCellsAreCheckedFirst) {
    EXPECT_EQ(tableEditAccess(tableOf({{{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}})), TableEditAccess::full);
    // This table has a merged cell and also rows of 2 and 3 columns; the merge decides. The next
    // one has the same uneven widths without a merge and is blocked.
    EXPECT_EQ(tableEditAccess(tableOf({{{2, 1}}, {{1, 1}, {1, 1}, {1, 1}}})), TableEditAccess::mergeCaptionOnly);
    EXPECT_EQ(tableEditAccess(tableOf({{{1, 1}, {1, 1}}, {{1, 1}, {1, 1}, {1, 1}}})),
              TableEditAccess::blockedNonRectangular);
}

}  // namespace
