/*
 * Turns laid-out branch lines and connectors into QPainter strokes. A branch line is computed for
 * the given box, gathered into one path and stroked once; a connector is a single straight line.
 * Both use the same pen builder and restore the painter's state before they return.
 */
#include "spectrum_editor/views/mindmap/paint/branch_line_painter.h"

#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"

#include <QPainter>

namespace mindmap::paint {

QPainterPath painterPathOf(const std::vector<layout::Contour>& contours) {
    QPainterPath path;
    for (const auto& contour : contours) {
        if (const auto* arc = std::get_if<layout::ArcContour>(&contour)) {
            const QRectF square = arc->boundingSquare();
            path.arcMoveTo(square, arc->qtStartDegrees());
            path.arcTo(square, arc->qtStartDegrees(), arc->qtSweepDegrees());
        } else {
            // std::get throws std::bad_variant_access for a contour that is neither an arc nor a
            // line, so a further kind needs a branch of its own.
            const auto& line = std::get<layout::LineContour>(contour);
            path.moveTo(line.from);
            path.lineTo(line.to);
        }
    }
    return path;
}

QPen strokePen(const QColor& color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void MindmapBranchLinePainter::paint(QPainter& painter, QSizeF box) const {
    const auto contours = layout::strokedContours(layout::branchLinePath(values_.position, box), values_.style);
    painter.save();
    painter.setPen(strokePen(toColor(values_.color), values_.width));
    // drawPath also fills with the current brush, which would colour the area beside an elbow.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(painterPathOf(contours));
    painter.restore();
}

void paintConnector(QPainter& painter, const layout::ConnectorLine& connector) {
    painter.save();
    painter.setPen(strokePen(toColor(connector.color), connector.width));
    painter.drawLine(connector.line);
    painter.restore();
}

}  // namespace mindmap::paint
