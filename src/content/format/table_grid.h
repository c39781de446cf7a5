#pragma once

#include "content/format/table_embed_data.h"

#include <QString>

#include <variant>
#include <vector>

namespace content::format {

// Bounds of a grid the check lays out. The spans come from stored input, so
// the slots are counted before any is made.
inline constexpr qint64 kMaxTableGridColumns = 1000;
inline constexpr qint64 kMaxTableGridRows = 10000;
inline constexpr qint64 kMaxTableGridSlots = 200000;

enum class TableEmbedGridSlotKind { empty, anchor, covered };

struct TableGridSlot {
    TableEmbedGridSlotKind kind = TableEmbedGridSlotKind::empty;
    // For anchor and covered slots: the row and first column of the cell.
    int anchorRow = -1;
    int anchorColumn = -1;
    // For an anchor: its placement in TableGrid::placements.
    int placement = -1;
};

struct TableCellPlacement {
    int row;
    int column;
    TableCell cell;
    int colspan;
    int rowspan;
};

struct TableGrid {
    int columnCount = 0;
    int rowCount = 0;
    std::vector<std::vector<TableGridSlot>> gridSlots;  // rowCount rows of columnCount slots
    std::vector<TableCellPlacement> placements;     // in reading order

    [[nodiscard]] bool hasMergedPlacements() const;
};

struct TableGridValid {
    TableGrid grid;
};
struct TableGridError {
    QString message;
};
struct TableGridInvalid {
    TableGridError error;
};
using TableGridResult = std::variant<TableGridValid, TableGridInvalid>;

// Lays the table on a grid and reports the first structural fault in its
// fixed Chinese message (numbers 1-based).
[[nodiscard]] TableGridResult validateTableGrid(const TableEmbedData& table);
// The message when invalid.
[[nodiscard]] std::optional<QString> tableStructureError(const TableEmbedData& table);

}  // namespace content::format
