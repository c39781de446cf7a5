#pragma once

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace content::tables {

enum class TableStructureTargetKind { insertRow, deleteRow, insertColumn, deleteColumn };

// One "+" or "-" handle of the edit grid's strips.
struct TableStructureAction {
    TableStructureTargetKind kind = TableStructureTargetKind::insertRow;
    int index = 0;
    QPointF offset;  // the handle's centre within its strip
    bool enabled = true;
    QString tooltip;
    QString label;

    [[nodiscard]] bool sameAction(const TableStructureAction& other) const {
        return kind == other.kind && index == other.index;
    }
};

inline constexpr double kStructureStripThickness = 28;
inline constexpr double kMinEditRowHeight = 56;
inline constexpr double kStructureHandleSize = 16;
inline constexpr double kResizeHandleWidth = 10;
inline constexpr double kMinResizePairWidth = 96;
inline constexpr double kMinResizedColumnWidth = 48;

// Above the row, in its middle and below it (the next row's top "+").
[[nodiscard]] std::vector<TableStructureAction> rowStructureActions(int rowCount, int row, double rowHeight);
// "+" at each column's left edge and after the last, "-" in each middle:
// 2n + 1 actions.
[[nodiscard]] std::vector<TableStructureAction> columnStructureActions(const std::vector<double>& widths);

enum class StripAxis { horizontal, vertical };
// The action nearest along the axis; the first of equally near ones.
[[nodiscard]] std::optional<TableStructureAction> nearestStructureAction(StripAxis axis, QPointF position,
                                                                         const std::vector<TableStructureAction>& actions);

// "table-edit-insert-row-2" and its hover key "table-edit-insert-row-hover-2".
[[nodiscard]] QString structureActionKey(const TableStructureAction& action);
[[nodiscard]] QString structureActionHoverKey(const TableStructureAction& action);

// The widths after boundary `boundary` moved: none when the boundary does
// not exist (any more) between `widths`.
[[nodiscard]] std::optional<std::vector<double>> resizeColumnPair(const std::vector<double>& widths, int boundary,
                                                                  double left, double right);
// The new pair after a drag of `drag` from the start widths; none when the
// pair is narrower than 96 together. Each side keeps at least 48.
[[nodiscard]] std::optional<std::pair<double, double>> draggedColumnPair(double startLeft, double startRight,
                                                                         double drag);

}  // namespace content::tables
