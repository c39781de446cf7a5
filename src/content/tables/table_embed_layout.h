#pragma once

#include "content/format/table_grid.h"
#include "content/tables/table_cell_content.h"
#include "content/tables/table_width_plan.h"

#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace content::tables {

// How a table is laid out: at its natural width, or fitted to a width.
struct TableWidthMode {
    bool fitToWidth = false;
    std::optional<double> availableWidth;
    // Each cell's content gets its column width as its maximum width.
    bool constrainCellContent = false;
};

enum class TableGridKind { plain, merged, fallback };

// A table measured once for a width mode, then painted at any origin with
// any clip and hit-tested: a 30 × 30 table is 900 painted cells, not 900
// widgets, and the flow canvas paints it straight into its cards. Cells are
// measured through the cache, so a layout after a one-cell edit measures one
// cell.
class TableEmbedLayout {
public:
    struct CellBox {
        int row = 0;
        int column = 0;
        QRectF rect;
        const content::format::TableCell* cell = nullptr;  // null: a filler of the fallback grid
        std::shared_ptr<const TableCellContent> content;
        bool insideTable = true;  // the table draws the lines around it
        bool overrideLines = false;  // the merged grid's own lines
    };

    TableEmbedLayout(content::format::TableEmbedData table, TableRenderStyle style, TableWidthMode mode,
                     std::shared_ptr<TableCellContentCache> cache = {});

    [[nodiscard]] TableGridKind kind() const { return kind_; }
    // The structure message of an invalid grid.
    [[nodiscard]] const std::optional<QString>& structureError() const { return error_; }
    [[nodiscard]] QSizeF size() const { return size_; }
    [[nodiscard]] const TableWidthPlan& plan() const { return plan_; }
    [[nodiscard]] const std::vector<double>& columnWidths() const { return columnWidths_; }
    [[nodiscard]] const std::vector<double>& rowHeights() const { return rowHeights_; }
    [[nodiscard]] const std::vector<CellBox>& cells() const { return cells_; }
    [[nodiscard]] const content::format::TableEmbedData& table() const { return table_; }

    void paint(QPainter& painter, QPointF origin, const QRectF& clip) const;
    // The cell under a point of the layout's own coordinates.
    [[nodiscard]] const CellBox* cellAt(QPointF point) const;

private:
    void layoutPlain(const content::format::TableGrid& grid);
    void layoutMerged(const content::format::TableGrid& grid);
    void layoutFallback();
    void sizeFlexibleColumns(int columns, const std::vector<double>& needs);
    void placeRows(std::vector<CellBox> boxes);
    void paintTableLines(QPainter& painter, QPointF origin) const;
    void paintCell(QPainter& painter, const CellBox& box, QPointF origin, const QRectF& clip,
                   bool linesOnly = false) const;

    content::format::TableEmbedData table_;
    TableRenderStyle style_;
    TableWidthMode mode_;
    std::shared_ptr<TableCellContentCache> cache_;
    TableGridKind kind_ = TableGridKind::plain;
    std::optional<QString> error_;
    TableWidthPlan plan_;
    std::vector<double> columnWidths_;
    std::vector<double> rowHeights_;
    std::vector<CellBox> cells_;
    QSizeF size_;
};

}  // namespace content::tables
