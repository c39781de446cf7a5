#pragma once

#include "content/tables/editable_table_cell.h"

#include <optional>
#include <vector>

namespace content::tables {

struct TableCellPosition {
    int row = 0;
    int column = 0;
    friend bool operator==(const TableCellPosition&, const TableCellPosition&) = default;
};
using TableSelection = std::optional<TableCellPosition>;
using EditableTableRows = std::vector<std::vector<EditableTableCell>>;

// The edit dialog's working state as one value: every operation gives a new
// state and leaves the document alone until the dialog saves.
struct TableEditState {
    QString caption;
    EditableTableRows rows;
    std::optional<std::vector<double>> weights;
    TableSelection selection;

    [[nodiscard]] static TableEditState fromTable(const content::format::TableEmbedData& table);
    // Cells in the first row.
    [[nodiscard]] int columnCount() const;
    [[nodiscard]] int rowCount() const { return int(rows.size()); }
};

// Absent for no widths or n < 1; the widths themselves when one positive
// per column; the first n when those are positive; else n copies of the
// mean of the positive ones.
[[nodiscard]] std::optional<std::vector<double>> normalizeColumnWidths(const std::optional<std::vector<double>>& widths,
                                                                       int n);

// The table the state would save: the stored id, version and tableBorders,
// the trimmed caption (none when blank), the weights as colWidths, and each
// cell written from its own origin.
[[nodiscard]] content::format::TableEmbedData buildWorkingTable(const TableEditState& state,
                                                                const content::format::TableEmbedData& stored);
// The working table with weights normalised to the column count, as saved.
[[nodiscard]] content::format::TableEmbedData tableToSave(const TableEditState& state,
                                                          const content::format::TableEmbedData& stored);

// A background, borders or block attributes on some cell, or tableBorders.
[[nodiscard]] bool hasCellStyling(const content::format::TableEmbedData& table);
// Merged, laid out on a valid grid that has merged placements.
[[nodiscard]] bool canEditCaptionOnly(const content::format::TableEmbedData& table);
// The table with its caption replaced by the trimmed text (none when blank).
[[nodiscard]] content::format::TableEmbedData tableWithCaption(const content::format::TableEmbedData& table,
                                                               const QString& caption);

// Structure operations. Inserts copy the neighbour's styles; deletes refuse
// to remove the last row or column (ask about content first: rowHasContent,
// columnHasContent).
[[nodiscard]] TableEditState insertTableRow(const TableEditState& state, int index);
[[nodiscard]] TableEditState insertTableColumn(const TableEditState& state, int index);
[[nodiscard]] TableEditState deleteTableRow(const TableEditState& state, int index);
[[nodiscard]] TableEditState deleteTableColumn(const TableEditState& state, int index);
[[nodiscard]] bool canDeleteRow(const TableEditState& state);
[[nodiscard]] bool canDeleteColumn(const TableEditState& state);
[[nodiscard]] bool rowHasContent(const TableEditState& state, int row);
[[nodiscard]] bool columnHasContent(const TableEditState& state, int column);
[[nodiscard]] double newColumnWeight(const std::vector<double>& weights, int index);

// Ignored unless one finite positive width per column with a positive sum;
// the weights become fractions of 1.
[[nodiscard]] TableEditState setColumnWeights(const TableEditState& state, const std::vector<double>& widths);
[[nodiscard]] TableEditState setTableCell(const TableEditState& state, int row, int column, EditableTableCell cell);
[[nodiscard]] TableEditState selectTableCell(const TableEditState& state, int row, int column);

[[nodiscard]] TableSelection shiftSelectionAfterRowInsert(TableSelection selection, int index);
[[nodiscard]] TableSelection shiftSelectionAfterColumnInsert(TableSelection selection, int index);
[[nodiscard]] TableSelection selectionAfterRowDelete(TableSelection selection, int index, int newRowCount);
[[nodiscard]] TableSelection selectionAfterColumnDelete(TableSelection selection, int index, int newColumnCount);
[[nodiscard]] TableSelection clampTableSelection(TableSelection selection, int columnCount, int rowCount);

}  // namespace content::tables
