#pragma once

#include "content/tables/table_cell_content.h"
#include "content/tables/table_cell_runs_editor.h"
#include "content/tables/table_edit_state.h"
#include "content/tables/table_structure_actions.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace content::tables {



// What the grid tells the dialog; the grid itself changes nothing.
struct TableEditGridCallbacks {
    std::function<void(int row, int column)> selectCell;
    std::function<void(int row, int column, EditableTableCell cell)> cellChanged;
    std::function<void(const TableStructureAction&)> structureAction;
    std::function<void(std::vector<double> widths)> columnWidthsChanged;
    std::function<void(bool display, int index, QString latex)> editFormula;
};

// The editable table of the edit dialog: every cell that is not selected is
// painted from its measured content, and only the selected one hosts
// editing widgets. Handle strips run along the top and the left, a resize
// handle sits on every boundary between two columns.
class TableEditGrid : public QWidget {
    Q_OBJECT

public:
    TableEditGrid(TableEditGridCallbacks callbacks, std::shared_ptr<TableCellContentCache> cache, QWidget* parent = nullptr);

    // Lays the state out for the canvas width; keeps the selected cell's
    // editor when its cell's shape did not change.
    void setState(const TableEditState& state, const content::format::TableEmbedData& workingTable, double width);
    // One cell's content changed and nothing else: only it is measured again.
    void setCell(int row, int column, const EditableTableCell& cell);

    [[nodiscard]] const std::vector<double>& columnWidths() const { return widths_; }
    [[nodiscard]] const std::vector<double>& rowHeights() const { return heights_; }
    [[nodiscard]] TableCellRunsEditor* runsEditor() const { return editor_; }
    [[nodiscard]] QRectF cellRect(int row, int column) const;
    [[nodiscard]] QSize sizeHint() const override;

    void setHighlighted(std::optional<TableStructureAction> action);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void rebuildHandles();
    void placeEditor();
    // The selected cell's editor changed its height: its row follows.
    void fitEditorRow(int row);
    [[nodiscard]] std::shared_ptr<const TableCellContent> measureCell(int row, int column);
    [[nodiscard]] double rowHeight(int row) const;
    void settle(bool structureChanged);

    TableEditGridCallbacks callbacks_;
    std::shared_ptr<TableCellContentCache> cache_;
    TableEditState state_;
    std::vector<double> widths_;
    std::vector<double> heights_;
    std::vector<std::vector<std::shared_ptr<const TableCellContent>>> contents_;
    std::optional<TableStructureAction> highlighted_;
    QPointer<TableCellRunsEditor> editor_;
    std::optional<TableCellPosition> editorAt_;
    std::vector<QWidget*> handles_;
    std::vector<QWidget*> resizeHandles_;
    std::vector<double> handleWidths_;
    std::vector<double> handleHeights_;
};

}  // namespace content::tables
