#pragma once

#include "spectrum_editor/views/mindmap/layout/branch_line.h"
#include "spectrum_editor/views/mindmap/layout/branch_line_geometry.h"
#include "spectrum_editor/views/mindmap/layout/layout_boxes.h"

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

#include <vector>

class QPainter;

namespace mindmap::paint {

// The path of contours as Qt draws them: each contour starts where its pen
// goes down (an arc with arcMoveTo, so no stray line joins the previous
// point to the arc's start).
[[nodiscard]] QPainterPath painterPathOf(const std::vector<layout::Contour>& contours);

// A stroke pen of `width` with flat caps: the default square caps would
// lengthen every dash and every line end by half the stroke.
[[nodiscard]] QPen strokePen(const QColor& color, double width);

// Paints one branch line over its whole box, whose top-left is the painter's
// origin: the straight run or an elbow, solid or dashed.
class MindmapBranchLinePainter {
public:
    explicit MindmapBranchLinePainter(const layout::BranchLineValues& values) : values_(values) {}

    [[nodiscard]] const layout::BranchLineValues& values() const { return values_; }

    void paint(QPainter& painter, QSizeF box = layout::kBranchLineSize) const;
    // Whether a new painter must repaint what `old` painted: only when the
    // colour, position, style or width differ.
    [[nodiscard]] bool shouldRepaint(const MindmapBranchLinePainter& old) const { return !(old.values_ == values_); }

private:
    layout::BranchLineValues values_;
};

// Strokes a trunk, stub or directory connector in its colour and width.
void paintConnector(QPainter& painter, const layout::ConnectorLine& connector);

}  // namespace mindmap::paint
