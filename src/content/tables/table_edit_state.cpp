/*
 * Implements the edit dialog's table state as plain values: each operation takes a state by const
 * reference, copies it, changes the copy and returns it, so a refused edit can hand back the input
 * unchanged. A stored table enters through fromTable and leaves through tableToSave, which settles
 * the column weights before buildWorkingTable writes the cells. Row and column edits first change
 * the cells (and weights), then move the selection, then clamp it against the new counts. The
 * column count is read from the first row, so code that walks other rows tests each row's own
 * length.
 */
#include "content/tables/table_edit_state.h"

#include "content/format/table_grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace content::tables {

namespace format = content::format;

TableEditState TableEditState::fromTable(const format::TableEmbedData& table) {
    TableEditState state;
    state.caption = table.caption.value_or(QString());
    // The selection is not set here, so a freshly loaded state has no selected cell.
    for (const auto& row : table.rows) {
        std::vector<EditableTableCell> cells;
        cells.reserve(row.cells.size());
        for (const auto& cell : row.cells) cells.push_back(EditableTableCell::fromStoredCell(cell));
        state.rows.push_back(std::move(cells));
    }
    // The weights are fitted to the first row because columnCount() uses the same measure; an
    // empty table passes 0 and gets no weights.
    const int firstRowCells = table.rows.empty() ? 0 : int(table.rows.front().cells.size());
    state.weights = normalizeColumnWidths(table.colWidths, firstRowCells);
    return state;
}

int TableEditState::columnCount() const { return rows.empty() ? 0 : int(rows.front().size()); }

// Zero, negative and NaN entries fail the w > 0 test and so don't count towards the mean. For
// example, {2, 0, 4} with n = 3 becomes {3, 3, 3}, {1, 2, 3} with n = 2 becomes {1, 2}, and {1, 3}
// with n = 3 becomes {2, 2, 2}.
std::optional<std::vector<double>> normalizeColumnWidths(const std::optional<std::vector<double>>& widths, int n) {
    if (n < 1 || !widths || widths->empty()) return std::nullopt;
    std::vector<double> positive;
    for (const double w : *widths)
        if (w > 0) positive.push_back(w);
    if (positive.empty()) return std::nullopt;
    const auto allPositive = [](auto begin, auto end) { return std::all_of(begin, end, [](double w) { return w > 0; }); };
    if (widths->size() == std::size_t(n) && allPositive(widths->begin(), widths->end())) return widths;
    // The tail beyond n may hold anything here: only the entries that are kept must be positive.
    if (widths->size() > std::size_t(n) && allPositive(widths->begin(), widths->begin() + n))
        return std::vector<double>(widths->begin(), widths->begin() + n);
    const double mean = std::accumulate(positive.begin(), positive.end(), 0.0) / double(positive.size());
    return std::vector<double>(std::size_t(n), mean);
}

format::TableEmbedData buildWorkingTable(const TableEditState& state, const format::TableEmbedData& stored) {
    format::TableEmbedData table;
    table.id = stored.id;
    table.version = stored.version;
    table.tableBorders = stored.tableBorders;
    const QString caption = state.caption.trimmed();
    if (!caption.isEmpty()) table.caption = caption;
    table.colWidths = state.weights;
    table.rows.reserve(state.rows.size());
    for (const auto& row : state.rows) {
        // This local hides the parameter of the same name, so the table-level fields have to be
        // read from the parameter before the loop.
        format::TableRow stored;
        stored.cells.reserve(row.size());
        for (const auto& cell : row) stored.cells.push_back(cell.toStoredCell());
        table.rows.push_back(std::move(stored));
    }
    return table;
}

// Works on a copy, so the state being edited keeps its weights as they are while the saved table
// gets one per column or none.
format::TableEmbedData tableToSave(const TableEditState& state, const format::TableEmbedData& stored) {
    TableEditState normalized = state;
    normalized.weights = normalizeColumnWidths(state.weights, state.columnCount());
    return buildWorkingTable(normalized, stored);
}

bool hasCellStyling(const format::TableEmbedData& table) {
    for (const auto& row : table.rows)
        for (const auto& cell : row.cells) {
            // An optional that is present but empty doesn't count as styling, here and in the
            // tests below.
            if (cell.background && !cell.background->isEmpty()) return true;
            if (cell.borders && !cell.borders->empty()) return true;
            if (cell.blockAttributes && !cell.blockAttributes->empty()) return true;
        }
    return table.tableBorders && table.tableBorders->is_object() && !table.tableBorders->empty();
}

bool canEditCaptionOnly(const format::TableEmbedData& table) {
    if (!table.hasMergedCells()) return false;
    // Merged cells alone are not enough: get_if gives null when validation returned another
    // alternative, and the answer is then false.
    const auto result = format::validateTableGrid(table);
    const auto* valid = std::get_if<format::TableGridValid>(&result);
    return valid && valid->grid.hasMergedPlacements();
}

// Copies the stored table whole, so its cells are not passed through EditableTableCell as they are
// in buildWorkingTable.
format::TableEmbedData tableWithCaption(const format::TableEmbedData& table, const QString& caption) {
    auto copy = table;
    const QString trimmed = caption.trimmed();
    copy.caption = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    return copy;
}

// The new row takes its styles from the row above, or from the first row when inserted at the top:
// index 2 copies row 1, index 0 copies row 0. A column that the source row lacks gets a cell made
// from no source. In a state without rows the added row has no cells.
TableEditState insertTableRow(const TableEditState& state, int index) {
    auto next = state;
    const int columns = state.columnCount();
    const std::vector<EditableTableCell>* source =
        state.rows.empty() ? nullptr : &state.rows[std::size_t(std::clamp(index - 1, 0, state.rowCount() - 1))];
    std::vector<EditableTableCell> row;
    for (int c = 0; c < columns; ++c)
        row.push_back(EditableTableCell::styledLike(source && c < int(source->size()) ? &(*source)[std::size_t(c)]
                                                                                    : nullptr));
    next.rows.insert(next.rows.begin() + std::clamp(index, 0, state.rowCount()), std::move(row));
    // The shift starts from the old selection and the clamp uses the new counts, so the same cell
    // stays selected after it has moved down.
    next.selection = clampTableSelection(shiftSelectionAfterRowInsert(state.selection, index), next.columnCount(),
                                         next.rowCount());
    return next;
}

// With weights {2, 4, 6}, index 0 gives 2, index 1 gives the average of its neighbours, 3, and
// index 3 gives the mean of all, 4. An empty list gives 1.
double newColumnWeight(const std::vector<double>& weights, int index) {
    if (weights.empty()) return 1;
    if (index <= 0) return weights.front();
    if (index < int(weights.size())) return (weights[std::size_t(index - 1)] + weights[std::size_t(index)]) / 2;
    return std::accumulate(weights.begin(), weights.end(), 0.0) / double(weights.size());
}

TableEditState insertTableColumn(const TableEditState& state, int index) {
    auto next = state;
    for (auto& row : next.rows) {
        const int at = std::clamp(index, 0, int(row.size()));
        const int neighbour = index < 1 ? 0 : index - 1;
        const EditableTableCell* source = neighbour < int(row.size()) ? &row[std::size_t(neighbour)] : nullptr;
        // The cell is built before the insert, because inserting may move the row's storage and
        // leave source dangling.
        auto cell = EditableTableCell::styledLike(source);
        row.insert(row.begin() + at, std::move(cell));
    }
    // A state without weights stays without them; otherwise one weight is added along with the
    // column.
    if (next.weights && !next.weights->empty()) {
        auto& weights = *next.weights;
        const int at = std::clamp(index, 0, int(weights.size()));
        weights.insert(weights.begin() + at, newColumnWeight(weights, at));
    }
    next.selection = clampTableSelection(shiftSelectionAfterColumnInsert(state.selection, index), next.columnCount(),
                                         next.rowCount());
    return next;
}

bool canDeleteRow(const TableEditState& state) { return state.rowCount() >= 2; }
bool canDeleteColumn(const TableEditState& state) { return state.columnCount() >= 2; }

bool rowHasContent(const TableEditState& state, int row) {
    if (row < 0 || row >= state.rowCount()) return false;
    const auto& cells = state.rows[std::size_t(row)];
    return std::any_of(cells.begin(), cells.end(), cellHasContent);
}

bool columnHasContent(const TableEditState& state, int column) {
    return std::any_of(state.rows.begin(), state.rows.end(), [&](const auto& row) {
        return column >= 0 && column < int(row.size()) && cellHasContent(row[std::size_t(column)]);
    });
}

// Refusing the last row keeps newRowCount at 1 or more for the selection step.
TableEditState deleteTableRow(const TableEditState& state, int index) {
    if (!canDeleteRow(state) || index < 0 || index >= state.rowCount()) return state;
    auto next = state;
    next.rows.erase(next.rows.begin() + index);
    next.selection = clampTableSelection(selectionAfterRowDelete(state.selection, index, next.rowCount()),
                                         next.columnCount(), next.rowCount());
    return next;
}

TableEditState deleteTableColumn(const TableEditState& state, int index) {
    if (!canDeleteColumn(state) || index < 0) return state;
    auto next = state;
    // Rows shorter than the index have no such cell and stay as they are.
    for (auto& row : next.rows)
        if (index < int(row.size())) row.erase(row.begin() + index);
    // The size test keeps at least one weight, so the list is never emptied here.
    if (next.weights && next.weights->size() > 1 && index < int(next.weights->size()))
        next.weights->erase(next.weights->begin() + index);
    next.selection = clampTableSelection(selectionAfterColumnDelete(state.selection, index, next.columnCount()),
                                         next.columnCount(), next.rowCount());
    return next;
}

// Widths {100, 300} are stored as {0.25, 0.75}.
TableEditState setColumnWeights(const TableEditState& state, const std::vector<double>& widths) {
    if (int(widths.size()) != state.columnCount()) return state;
    if (std::any_of(widths.begin(), widths.end(), [](double w) { return !std::isfinite(w) || !(w > 0); }))
        return state;
    const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
    // Finite widths can still add up to infinity, which would turn every weight into 0.
    if (!(sum > 0) || !std::isfinite(sum)) return state;
    auto next = state;
    std::vector<double> weights;
    for (const double w : widths) weights.push_back(w / sum);
    next.weights = std::move(weights);
    return next;
}

TableEditState setTableCell(const TableEditState& state, int row, int column, EditableTableCell cell) {
    // The row is tested first, so indexing it for its own length stays in range.
    if (row < 0 || row >= state.rowCount() || column < 0 || column >= int(state.rows[std::size_t(row)].size()))
        return state;
    auto next = state;
    next.rows[std::size_t(row)][std::size_t(column)] = std::move(cell);
    return next;
}

// The position is stored as given, without a range test; a later insert or delete clamps it.
TableEditState selectTableCell(const TableEditState& state, int row, int column) {
    auto next = state;
    next.selection = TableCellPosition{row, column};
    return next;
}

// A selection at or below the insert point moves with its cell: inserting at 2 turns row 2 into 3
// and leaves row 1 alone.
TableSelection shiftSelectionAfterRowInsert(TableSelection selection, int index) {
    if (selection && selection->row >= index) ++selection->row;
    return selection;
}

TableSelection shiftSelectionAfterColumnInsert(TableSelection selection, int index) {
    if (selection && selection->column >= index) ++selection->column;
    return selection;
}

namespace {

// When the selected line itself goes, the one that slides into its place is selected, or the new
// last one if it was at the end. With 3 lines, deleting the selected 1 keeps 1, and deleting the
// selected 2 gives 1.
int indexAfterDelete(int selected, int deleted, int newCount) {
    if (selected > deleted) return selected - 1;
    if (selected == deleted) return deleted >= newCount ? newCount - 1 : deleted;
    return selected;
}

}  // namespace

TableSelection selectionAfterRowDelete(TableSelection selection, int index, int newRowCount) {
    if (selection) selection->row = indexAfterDelete(selection->row, index, newRowCount);
    return selection;
}

TableSelection selectionAfterColumnDelete(TableSelection selection, int index, int newColumnCount) {
    if (selection) selection->column = indexAfterDelete(selection->column, index, newColumnCount);
    return selection;
}

TableSelection clampTableSelection(TableSelection selection, int columnCount, int rowCount) {
    // Empty counts must return first: std::clamp needs its upper bound to be no lower than 0.
    if (!selection || columnCount < 1 || rowCount < 1) return std::nullopt;
    return TableCellPosition{std::clamp(selection->row, 0, rowCount - 1),
                             std::clamp(selection->column, 0, columnCount - 1)};
}

}  // namespace content::tables
