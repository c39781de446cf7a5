/*
 * Tests the table editing logic that needs no window: planning column widths, turning stored cells
 * into editable segments and back, changing rows, columns, weights and captions, and placing the
 * insert and delete actions along the grid. Most edit tests load a stored table into a
 * TableEditState, derive a changed state from it and, where the stored form matters, save that
 * state against the same stored table. The edit functions return a new state or cell and leave
 * their argument as it was, so several results can be compared from one starting point.
 */
#include "content/tables/editable_table_cell.h"
#include "content/tables/table_edit_state.h"
#include "content/tables/table_structure_actions.h"
#include "content/tables/table_width_plan.h"

#include "table_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace content::tables;
using content::format::TableCell;
using content::format::TableInlineLatexRun;
using content::format::TableTextRun;
using tables_testing::tableOf;

TEST(TableWidthPlanTest, FittedAndNaturalPlans) {
    struct Case {
        int columns;
        bool fit;
        double width;
        TableWidthPlan plan;
    };
    // A fitted column is width / columns wide but at least 88: 200 / 3 is below that, so the plan
    // is 3 × 88 = 264, wider than the space given. Without fitting, or with an infinite or zero
    // width, a column takes 120. Zero columns still plan a total of 120, the width of one.
    const Case cases[] = {
        {0, true, 500, {false, 120, 120}},
        {3, false, 500, {false, 120, 360}},
        {3, true, 200, {true, 88, 264}},
        {3, true, 600, {true, 200, 600}},
        {3, true, 270, {true, 90, 270}},   // narrower than 120 a column, still above 88
        {3, true, std::numeric_limits<double>::infinity(), {false, 120, 360}},
        {3, true, 0, {false, 120, 360}},
    };
    for (const auto& c : cases) EXPECT_EQ(tableWidthPlan(c.columns, c.fit, c.width), c.plan) << c.columns << " " << c.width;
}

TEST(TableWidthPlanTest, WeightsComeFromUsableColumnWidthsOnly) {
    struct Case {
        const char* widths;
        std::vector<int> weights;
    };
    // Weights are thousandths of the sum, so 1 of 4 gives 250 and 3 of 4 gives 750, and none falls
    // below 1, which keeps a tiny column from vanishing. A zero width, or three widths for two
    // columns, makes the weights equal instead.
    const Case cases[] = {
        {"[1,3]", {250, 750}},
        {"[1,0]", {1, 1}},
        {"[1,2,3]", {1, 1}},
        {"[0.00001,1000]", {1, 1000}},
    };
    for (const auto& c : cases) {
        const std::string json = std::string(R"({"id":"t","rows":[{"cells":[{"runs":[]},{"runs":[]}]}],"colWidths":)") +
                                 c.widths + "}";
        const auto table = tableOf(json.c_str());
        EXPECT_EQ(tableColumnWeights(table, 2), c.weights) << c.widths;
    }
    const auto table = tableOf(R"({"id":"t","rows":[{"cells":[{"runs":[]},{"runs":[]}]}],"colWidths":[1,3]})");
    // The plan's 400 is shared out by the weights 250 and 750. The factors below are the same
    // shares as fractions of 1.
    EXPECT_EQ(fixedColumnWidths({true, 100, 400}, tableColumnWeights(table, 2)), (std::vector<double>{100, 300}));
    EXPECT_EQ(flexibleColumnFactors(table, 2), (std::vector<double>{0.25, 0.75}));
}

// A bold text, a plain text, an inline formula and a plain text.
TableCell mixedCell() {
    return tableOf(R"({"id":"t","rows":[{"cells":[{"runs":[
        {"type":"text","text":"粗","attributes":{"bold":true}},{"type":"text","text":"体"},
        {"type":"latexInline","latex":"x^2"},{"type":"text","text":"尾"}]}]}]})")
        .rows[0]
        .cells[0];
}

TEST(EditableTableCellTest, AdjacentTextsEditAsOneAndUntouchedCellsStayAsStored) {
    const auto stored = mixedCell();
    const auto cell = EditableTableCell::fromStoredCell(stored);
    // Four runs give three segments, because "粗" and "体" join although only the first is bold.
    ASSERT_EQ(cell.segments.size(), 3u);
    EXPECT_EQ(std::get<TableCellText>(cell.segments[0]).text, "粗体");
    // The join must not leak into a cell nobody edited: it saves its four original runs.
    EXPECT_EQ(cell.toStoredCell(), stored);

    // Editing the joined text writes it as one run with the attributes of its first run, so "体"
    // becomes bold too.
    const auto changed = replaceCellText(cell, 0, QStringLiteral("粗体!")).toStoredCell();
    ASSERT_EQ(changed.runs.size(), 3u);
    const auto& first = std::get<TableTextRun>(changed.runs[0]);
    EXPECT_EQ(first.text, "粗体!");
    EXPECT_EQ(first.attributes, (content::format::Json{{"bold", true}}));
    EXPECT_EQ(std::get<TableInlineLatexRun>(changed.runs[1]).latex, "x^2");
}

TEST(EditableTableCellTest, SavingDropsEmptyTextsAndBlankFormulasAndTrimsTheRest) {
    const auto cell = EditableTableCell::fromStoredCell(mixedCell());
    // Texts and formulas are each counted by their own kind: text 1 is "尾", the last segment, and
    // formula 0 is the segment before it. With both blanked only the joined "粗体" is left, as a
    // single run.
    auto edited = replaceInlineFormula(replaceCellText(cell, 1, QString()), 0, QStringLiteral("  "));
    EXPECT_EQ(edited.toStoredCell().runs.size(), 1u);
    edited = replaceInlineFormula(cell, 0, QStringLiteral("  y \n"));
    EXPECT_EQ(std::get<TableInlineLatexRun>(edited.toStoredCell().runs[1]).latex, "y");
    EXPECT_EQ(std::get<TableCellInlineFormula>(edited.segments[1]).latex, "  y \n");  // untrimmed until saved
    EXPECT_EQ(replaceDisplayFormula(cell, 0, QStringLiteral("z")).segments.size(), 3u);  // no display formula
}

TEST(EditableTableCellTest, TextTypedIntoACellWithoutTextGoesAfterItsImage) {
    const auto stored = tableOf(R"({"id":"t","rows":[{"cells":[{"runs":[{"type":"image","alt":"图"}]}]}]})").rows[0].cells[0];
    const auto cell = EditableTableCell::fromStoredCell(stored);
    // An empty text adds no segment to a cell that has none, while typing "a" appends one after
    // the image, without attributes.
    EXPECT_EQ(replaceCellText(cell, 0, QString()).segments.size(), 1u);
    const auto typed = replaceCellText(cell, 0, QStringLiteral("a")).toStoredCell();
    ASSERT_EQ(typed.runs.size(), 2u);
    EXPECT_EQ(std::get<TableTextRun>(typed.runs[1]), (TableTextRun{"a", std::nullopt}));
    content::format::TableImageRun withAlt;
    withAlt.alt = QStringLiteral("x");
    // Image segments compare equal here although just one of them has an alt text.
    EXPECT_TRUE(segmentsEqual({TableCellImage{}}, {TableCellImage{withAlt}}));
    EXPECT_TRUE(cellHasContent(cell));
    // A lone space is no content, whereas the image above counts as content without any text.
    EditableTableCell blank;
    blank.segments = {TableCellText{QStringLiteral(" "), {}}};
    EXPECT_FALSE(cellHasContent(blank));
}

TEST(TableEditStateTest, NormalizeColumnWidths) {
    using W = std::optional<std::vector<double>>;
    struct Case {
        W widths;
        int n;
        W result;
    };
    // Extra widths are cut off. If a column has no positive width, every column takes the mean of
    // the usable ones: {1, 0, 3} gives (1 + 3) / 2 = 2 each, and a single 4 for two columns gives
    // 4 twice. With no usable width, or no columns, the result is empty.
    const Case cases[] = {
        {std::nullopt, 2, std::nullopt},
        {std::vector<double>{}, 2, std::nullopt},
        {std::vector<double>{1, 2}, 0, std::nullopt},
        {std::vector<double>{0, -1}, 2, std::nullopt},
        {std::vector<double>{1, 2}, 2, std::vector<double>{1, 2}},
        {std::vector<double>{1, 2, 3}, 2, std::vector<double>{1, 2}},
        {std::vector<double>{1, 0, 3}, 3, std::vector<double>{2, 2, 2}},
        {std::vector<double>{4}, 2, std::vector<double>{4, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizeColumnWidths(c.widths, c.n), c.result);
}

// Backgrounds, an alignment and a border sit on different cells, with plain cells between them, so
// a style that lands on the wrong cell shows up in a comparison.
const char* kStyledTable = R"J({"id":"s","version":3,"rows":[
    {"cells":[{"runs":[{"type":"text","text":"x"}],"background":"#FF0000"},{"runs":[{"type":"text","text":"x"}],"blockAttributes":{"align":"center"}},{"runs":[{"type":"text","text":"x"}]}]},
    {"cells":[{"runs":[{"type":"text","text":"x"}],"background":"#00FF00"},{"runs":[{"type":"text","text":"x"}],"borders":{"top":{"color":"#000000","widthPt":2}}},{"runs":[{"type":"text","text":"x"}]}]},
    {"cells":[{"runs":[{"type":"text","text":"x"}]},{"runs":[{"type":"text","text":"x"}]},{"runs":[{"type":"text","text":"x"}],"background":"rgb(0,0,255)"}]}]})J";

// Every cell reads "x", so a cell matched with the stored cell now at its
// position would take over that cell's styles after the shift; each cell
// keeps its own.
TEST(TableEditStateTest, CellsKeepTheirOwnStylesAcrossRowAndColumnInserts) {
    const auto stored = tableOf(kStyledTable);
    auto state = TableEditState::fromTable(stored);
    // The row goes in at 0 and then the column at 0, so the stored cell (r, c) has to end up at (r
    // + 1, c + 1).
    state = insertTableColumn(insertTableRow(state, 0), 0);
    const auto saved = tableToSave(state, stored);
    ASSERT_EQ(saved.rows.size(), 4u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(saved.rows[std::size_t(r + 1)].cells[std::size_t(c + 1)], stored.rows[std::size_t(r)].cells[std::size_t(c)])
                << r << "," << c;
    // The new row copies row 0's styles, the new column its right neighbour's (column 0).
    EXPECT_TRUE(saved.rows[0].cells[1].runs.empty());
    // Column 0 of the saved row is the inserted column, so the styles copied from stored cells 0
    // and 1 are found at 1 and 2.
    EXPECT_EQ(saved.rows[0].cells[1].background, QStringLiteral("#FF0000"));
    EXPECT_EQ(saved.rows[0].cells[2].blockAttributes, stored.rows[0].cells[1].blockAttributes);
    // Saved row 2 is stored row 1. Its new first cell takes the background of the cell on its
    // right but not the text.
    EXPECT_EQ(saved.rows[2].cells[0].background, QStringLiteral("#00FF00"));
    EXPECT_TRUE(saved.rows[2].cells[0].runs.empty());
    EXPECT_EQ(saved.id, "s");
    EXPECT_EQ(saved.version, 3);
}

TEST(TableEditStateTest, UntouchedSaveWritesTheStoredTableBackByteForByte) {
    const auto stored = tableOf(kStyledTable);
    // The encoded strings are compared, so a difference in how the table is written out fails as
    // well.
    EXPECT_EQ(tableToSave(TableEditState::fromTable(stored), stored).encode(), stored.encode());
}

TEST(TableEditStateTest, CaptionsAreTrimmedAndBlankOnesDropped) {
    const auto stored = tables_testing::gridTable(2, 2);
    auto state = TableEditState::fromTable(stored);
    state.caption = QStringLiteral("  表 1 ");
    EXPECT_EQ(tableToSave(state, stored).caption, QStringLiteral("表 1"));
    state.caption = QStringLiteral("   ");
    EXPECT_EQ(tableToSave(state, stored).caption, std::nullopt);
    // tableWithCaption works straight on a stored table, without an edit state, and trims in the
    // same way.
    EXPECT_EQ(tableWithCaption(tables_testing::gridTable(2, 2, true), QStringLiteral(" x ")).caption, QStringLiteral("x"));
}

TEST(TableEditStateTest, InsertedColumnWeights) {
    auto state = TableEditState::fromTable(tables_testing::gridTable(1, 2));
    state.weights = std::vector<double>{1, 3};
    // The old weights keep their values. A column inserted at 0 gets 1, the weight of the column
    // then on its right; one inserted in the middle or at the end gets 2, the mean of 1 and 3.
    EXPECT_EQ(insertTableColumn(state, 0).weights, (std::vector<double>{1, 1, 3}));
    EXPECT_EQ(insertTableColumn(state, 1).weights, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(insertTableColumn(state, 2).weights, (std::vector<double>{1, 3, 2}));
    state.weights.reset();
    // A table without weights must not gain any from an insert.
    EXPECT_EQ(insertTableColumn(state, 1).weights, std::nullopt);
}

TEST(TableEditStateTest, SelectionFollowsStructureChanges) {
    auto state = TableEditState::fromTable(tables_testing::gridTable(3, 2));
    state = selectTableCell(state, 2, 1);
    // Row 1 is above the selected row 2, so the selection moves to row 3 and stays on the same
    // cell. The column inserted at 0 shifts it to the right likewise.
    EXPECT_EQ(insertTableRow(state, 1).selection, (TableCellPosition{3, 1}));
    EXPECT_EQ(insertTableColumn(state, 0).selection, (TableCellPosition{2, 2}));
    EXPECT_EQ(deleteTableRow(state, 2).selection, (TableCellPosition{1, 1}));  // the last row went
    // The selected row moves up by one when a row above it goes, so the selection follows it from
    // 2 to 1.
    EXPECT_EQ(deleteTableRow(state, 0).selection, (TableCellPosition{1, 1}));
    // With a fourth row below, deleting the selected row 2 leaves the selection at 2, now on the
    // row that moved up into its place.
    auto four = insertTableRow(state, 3);
    EXPECT_EQ(deleteTableRow(four, 2).selection, (TableCellPosition{2, 1}));
    EXPECT_EQ(deleteTableColumn(state, 1).selection, (TableCellPosition{2, 0}));
    // The column count comes before the row count: 2 columns and 3 rows pull {9, 9} back to row 2,
    // column 1. Without columns there is no cell to select, hence no position.
    EXPECT_EQ(clampTableSelection(TableCellPosition{9, 9}, 2, 3), (TableCellPosition{2, 1}));
    EXPECT_EQ(clampTableSelection(TableCellPosition{0, 0}, 0, 3), std::nullopt);
}

TEST(TableEditStateTest, TheLastRowOrColumnIsNeverDeletedAndContentIsAskedAbout) {
    auto single = TableEditState::fromTable(tables_testing::gridTable(1, 1));
    EXPECT_EQ(deleteTableRow(single, 0).rowCount(), 1);
    EXPECT_EQ(deleteTableColumn(single, 0).columnCount(), 1);
    // Inserting at 2, the row count, appends a row, and that row has no content.
    auto state = insertTableRow(TableEditState::fromTable(tables_testing::gridTable(2, 2)), 2);
    EXPECT_TRUE(rowHasContent(state, 0));
    EXPECT_FALSE(rowHasContent(state, 2));
    // A typed space turns the cell into a text segment, yet the row still counts as empty.
    state = setTableCell(state, 2, 0, replaceCellText(state.rows[2][0], 0, QStringLiteral(" ")));
    EXPECT_FALSE(rowHasContent(state, 2));
    EXPECT_TRUE(columnHasContent(state, 1));
    state.weights = std::vector<double>{1, 3};
    // The deleted column takes its weight with it, and the remaining 3 is not rescaled.
    EXPECT_EQ(deleteTableColumn(state, 0).weights, (std::vector<double>{3}));
}

TEST(TableEditStateTest, ColumnWeightsAcceptOnlyOnePositiveFiniteWidthPerColumn) {
    const auto state = TableEditState::fromTable(tables_testing::gridTable(1, 2));
    // Accepted widths are stored as shares of their sum: 100 / 400 and 300 / 400.
    EXPECT_EQ(setColumnWeights(state, {100, 300}).weights, (std::vector<double>{0.25, 0.75}));
    // One bad width, or a list of the wrong length, refuses the whole list instead of being
    // repaired as normalizeColumnWidths does.
    for (const auto& bad : std::vector<std::vector<double>>{{100}, {100, 0}, {100, -1}, {100, NAN}, {100, INFINITY}})
        EXPECT_EQ(setColumnWeights(state, bad).weights, std::nullopt);
}

TEST(TableEditStateTest, StylingAndCaptionOnlyAccess) {
    EXPECT_TRUE(hasCellStyling(tableOf(kStyledTable)));
    EXPECT_FALSE(hasCellStyling(tables_testing::gridTable(2, 2)));
    // A border entry on the table is enough, even an empty one on a table whose cells have no
    // style.
    EXPECT_TRUE(hasCellStyling(tableOf(R"({"id":"t","rows":[{"cells":[{"runs":[]}]}],"tableBorders":{"top":{}}})")));
    EXPECT_TRUE(canEditCaptionOnly(tables_testing::gridTable(2, 2, true)));
    EXPECT_FALSE(canEditCaptionOnly(tables_testing::gridTable(2, 2)));
    // Merged, but its spans overlap: no valid grid.
    EXPECT_FALSE(canEditCaptionOnly(tableOf(
        R"({"id":"t","rows":[{"cells":[{"runs":[],"rowspan":2},{"runs":[]}]},{"cells":[{"runs":[]},{"runs":[]}]}]})")));
}

TEST(TableStructureActionsTest, RowAndColumnStrips) {
    // One row, 56 high: insert above at 0, delete at the middle, 28, and insert below. Indexes
    // count from 0 and tooltips from 1, so index 1 reads as row 2.
    const auto row = rowStructureActions(1, 0, 56);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0].offset, QPointF(14, 0));
    EXPECT_EQ(row[1].offset, QPointF(14, 28));
    EXPECT_FALSE(row[1].enabled);  // the only row
    EXPECT_EQ(row[2].index, 1);
    EXPECT_EQ(row[2].tooltip, QStringLiteral("插入第 2 行位置"));
    EXPECT_EQ(row[1].tooltip, QStringLiteral("删除第 1 行"));

    const auto columns = columnStructureActions({100, 60, 40});
    // Three columns give 2 × 3 + 1 = 7 actions, inserts and deletes by turns. Entry 3 deletes
    // column 1 at its middle, 100 + 60 / 2 = 130, and entry 6 inserts at the right edge, 100 + 60
    // + 40 = 200.
    ASSERT_EQ(columns.size(), 7u);
    EXPECT_EQ(columns[3].offset, QPointF(130, 14));
    EXPECT_EQ(columns[6].offset, QPointF(200, 14));
    EXPECT_EQ(structureActionKey(columns[3]), QStringLiteral("table-edit-delete-col-1"));
    EXPECT_EQ(structureActionHoverKey(columns[6]), QStringLiteral("table-edit-insert-col-hover-3"));
    EXPECT_FALSE(columnStructureActions({100})[1].enabled);

    // Near a row's bottom edge the strip offers the next row's top "+".
    const auto near = nearestStructureAction(StripAxis::vertical, {14, 50}, rowStructureActions(3, 0, 56));
    // From y = 50 the insert at the row's bottom, 56, is 6 away and the delete at 28 is 22 away.
    ASSERT_TRUE(near);
    EXPECT_TRUE(near->sameAction(rowStructureActions(3, 1, 56)[0]));
    EXPECT_FALSE(nearestStructureAction(StripAxis::horizontal, {0, 0}, {}));
    // Equally near: the first wins.
    EXPECT_EQ(nearestStructureAction(StripAxis::horizontal, {50, 0}, columnStructureActions({100}))->index, 0);
}

TEST(TableStructureActionsTest, ColumnPairResize) {
    // The pair keeps its sum of 160 and neither side goes below 48: a drag of -80 asks for 20,
    // gets 48 and leaves 112 to the other column.
    EXPECT_EQ(draggedColumnPair(100, 60, -80), std::make_pair(48.0, 112.0));
    EXPECT_EQ(draggedColumnPair(100, 60, 100), std::make_pair(112.0, 48.0));
    // 50 + 45 = 95 is less than 2 × 48, so no split can satisfy the minimum and the drag gives
    // nothing.
    EXPECT_EQ(draggedColumnPair(50, 45, 10), std::nullopt);
    // The index names the left column of the pair, so columns 1 and 2 change and column 0 stays.
    EXPECT_EQ(resizeColumnPair({100, 60, 40}, 1, 50, 50), (std::vector<double>{100, 50, 50}));
    // The column count changed during the drag: boundary 2 is gone.
    EXPECT_EQ(resizeColumnPair({100, 60, 40}, 2, 50, 50), std::nullopt);
    EXPECT_EQ(resizeColumnPair({100, 60}, -1, 50, 50), std::nullopt);
}

}  // namespace
