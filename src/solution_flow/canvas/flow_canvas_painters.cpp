/*
 * Paints the canvas background grid and the step connectors from ready-made geometry. The grid
 * wraps its offset into one step, so the number of lines depends on the area and not on how far
 * the canvas was moved. The connector painter draws each band's strokes and dots, then the rail
 * and the band end dots on top. Both save and restore the painter's state around their work.
 */
#include "solution_flow/canvas/flow_canvas_painters.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace solution_flow::canvas {

namespace {

using platform::ui::withOpacity;

double firstLine(double offset) {
    // fmod keeps the sign of its first argument, so a negative offset is shifted up by one step.
    // With a step of 20, an offset of -5 gives 15.
    double r = std::fmod(offset, kGridStep);
    if (r < 0) r += kGridStep;
    return r;
}

// A polyline whose corners turn on quadratic curves of radius at most 10.
QPainterPath roundedPolyline(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty()) return path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const QPointF a = points[i - 1], b = points[i], c = points[i + 1];
        const double inLength = std::hypot(b.x() - a.x(), b.y() - a.y());
        const double outLength = std::hypot(c.x() - b.x(), c.y() - b.y());
        // A corner uses at most half of each neighbouring segment, so two corners on the same
        // segment cannot overlap: a segment of 12 allows 6 to each.
        const double r = std::min({kCornerRadius, inLength / 2, outLength / 2});
        // Repeated points make a segment of length zero, which would divide by zero below.
        if (r <= 0) {
            path.lineTo(b);
            continue;
        }
        const QPointF before = b + (a - b) * (r / inLength);
        const QPointF after = b + (c - b) * (r / outLength);
        path.lineTo(before);
        path.quadTo(b, after);
    }
    path.lineTo(points.back());
    return path;
}

// Whether any of the band's strokes and dots come within `margin` of the
// vertical span of `rect`.
bool bandMeets(const ConnectorBand& band, const QRectF& rect, double margin) {
    // Starting from reversed extremes, a band without points meets no rectangle.
    double top = std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::lowest();
    for (const auto& stroke : band.strokes)
        for (const auto& point : stroke) {
            top = std::min(top, point.y());
            bottom = std::max(bottom, point.y());
        }
    for (const auto& dot : band.dots) {
        top = std::min(top, dot.y());
        bottom = std::max(bottom, dot.y());
    }
    return top <= rect.bottom() + margin && bottom >= rect.top() - margin;
}

}  // namespace

void FlowGridPainter::paint(QPainter& painter, const QRectF& rect, const platform::ui::Theme& theme) const {
    painter.save();
    // Axis-aligned hairlines need no antialiasing, which would cost most of the grid.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(withOpacity(theme.colors.border, 0.15), 1));
    for (double x = firstLine(gridOffset.x()); x < rect.width(); x += kGridStep)
        painter.drawLine(QPointF(rect.left() + x, rect.top()), QPointF(rect.left() + x, rect.bottom()));
    for (double y = firstLine(gridOffset.y()); y < rect.height(); y += kGridStep)
        painter.drawLine(QPointF(rect.left(), rect.top() + y), QPointF(rect.right(), rect.top() + y));
    painter.restore();
}

void FlowStepConnectorPainter::paint(QPainter& painter, const platform::ui::Theme& theme) const {
    if (!geometry || geometry->isEmpty()) return;
    const auto& c = theme.colors;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const auto& band : geometry->bands) {
        // A dot's radius and the widest pen, in scene units.
        if (visible && !cosmetic && !bandMeets(band, *visible, 8)) continue;
        const bool holdsSelection =
            selectedSegmentId &&
            std::find(band.segmentIds.begin(), band.segmentIds.end(), *selectedSegmentId) != band.segmentIds.end();
        QPen pen(withOpacity(c.mutedForeground, 0.40), 2.5);
        // Without a selection all bands look alike; with one, the band holding it takes the
        // primary colour and the others fade.
        if (selectedSegmentId) pen = holdsSelection ? QPen(c.primary, 3) : QPen(withOpacity(c.mutedForeground, 0.15), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        pen.setCosmetic(cosmetic);
        // Overrides the widths chosen above, so in cosmetic mode the selected band stands out by
        // colour alone.
        if (cosmetic) pen.setWidthF(1);
        painter.setPen(pen);
        for (const auto& stroke : band.strokes) painter.drawPath(roundedPolyline(stroke));
        painter.setPen(Qt::NoPen);
        painter.setBrush(pen.color());
        for (const auto& dot : band.dots) painter.drawEllipse(dot, 4, 4);
        // Without this reset the next band's open strokes would be filled with the dot colour.
        painter.setBrush(Qt::NoBrush);
    }
    // Drawn after the bands so that it covers the ends of their strokes, and not subject to the
    // visibility test.
    QPen rail(c.primary, cosmetic ? 2 : 4);
    rail.setCapStyle(Qt::RoundCap);
    rail.setCosmetic(cosmetic);
    painter.setPen(rail);
    painter.drawLine(geometry->railStart, geometry->railEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.primary);
    for (const auto& dot : geometry->bandEndDots) painter.drawEllipse(dot, 4, 4);
    painter.restore();
}

}  // namespace solution_flow::canvas
