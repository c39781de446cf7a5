#pragma once

#include "content/tables/editable_table_cell.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QVBoxLayout;

namespace content::tables {

// The selected cell's editor: a text field per text segment, a formula chip
// per formula, images read-only, and an empty field after them when the
// cell has no text.
class TableCellRunsEditor : public QWidget {
    Q_OBJECT

public:
    // The caret at the end of the first text field: a selected cell is typed into at once.
    void focusFirstText();
    using Changed = std::function<void(EditableTableCell)>;
    using EditFormula = std::function<void(bool display, int index, QString latex)>;
    TableCellRunsEditor(EditableTableCell cell, double width, Changed onChanged, EditFormula onEditFormula,
                        QWidget* parent = nullptr);

    // A cell of the same shape: the fields take texts that differ, the caret
    // at the end, without reporting a change.
    void setCell(const EditableTableCell& cell);
    // The kinds of the segments in order and the formulas' LaTeX: a cell whose
    // shape differs gets a new editor. Compared per keystroke, without
    // building anything.
    [[nodiscard]] static bool sameShape(const EditableTableCell& a, const EditableTableCell& b);
    [[nodiscard]] bool hasShapeOf(const EditableTableCell& cell) const { return sameShape(shape_, cell); }
    // The column was resized under the editor: it takes the new width.
    void setContentWidth(double width);
    // Told when a field's wrapped lines change its height.
    void setOnHeightChanged(std::function<void()> onHeightChanged) { onHeightChanged_ = std::move(onHeightChanged); }
    [[nodiscard]] QSize sizeHint() const override;

private:
    EditableTableCell cell_;
    EditableTableCell shape_;  // the cell the editor was built for
    Changed onChanged_;
    EditFormula onEditFormula_;
    std::function<void()> onHeightChanged_;
    std::vector<QPlainTextEdit*> fields_;
    QVBoxLayout* column_;
    double width_;
};

}  // namespace content::tables
