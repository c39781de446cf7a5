#pragma once

#include "spectrum_editor/views/mindmap/paint/branch_line_painter.h"

#include <QWidget>

namespace mindmap::paint {

// The short connector in front of a child node as a view: a box of exactly
// 40 × 20 painted over its whole area by MindmapBranchLinePainter with the
// view's values unchanged. Its creators key it with layout::branchLineKey
// (its object name); it repaints only when a value changes.
class MindmapBranchLine : public QWidget {
    Q_OBJECT

public:
    MindmapBranchLine(const QString& key, const layout::BranchLineValues& values, QWidget* parent = nullptr);

    void setValues(const layout::BranchLineValues& values);
    [[nodiscard]] const layout::BranchLineValues& values() const { return painter_.values(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MindmapBranchLinePainter painter_;
};

}  // namespace mindmap::paint
