/*
 * Converts the brush panel's place between fractions and pixels, so that it can be dragged,
 * resized with its area and stored as text. A position runs from 0 to 1 on each axis, x to the
 * right and y upwards, while an offset is in pixels with y negative upwards. Travel is the free
 * distance that links the two. An axis without travel has position 0.
 */
#include "learning/presentation/brush_panel_position.h"
#include "learning/presentation/ordered_clamp.h"

#include "platform/json/json.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace learning {

namespace {

std::optional<double> finiteNumber(const QString& text) {
    bool ok = false;
    const auto value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// The room left after the panel and a margin on both sides, held at 0 when the panel does not fit.
QSizeF brushPanelTravel(QSizeF area, QSizeF panel) {
    return {std::max(0.0, area.width() - 2 * kBrushPanelMargin - panel.width()),
            std::max(0.0, area.height() - 2 * kBrushPanelMargin - panel.height())};
}

// With a travel of 400 by 300, position (0.25, 0.5) becomes offset (100, -150).
QPointF brushPanelOffset(QPointF position, QSizeF travel) {
    return {position.x() * travel.width(), -position.y() * travel.height()};
}

// The inverse of brushPanelOffset, with results held within 0 to 1. The travel test avoids a
// division by zero.
QPointF brushPanelPosition(QPointF offset, QSizeF travel) {
    const auto x = travel.width() > 0 ? clampBetween(offset.x() / travel.width(), 0, 1) : 0.0;
    const auto y = travel.height() > 0 ? clampBetween(-offset.y() / travel.height(), 0, 1) : 0.0;
    return {x, y};
}

// Adds the drag in pixels and stops at the edges: x at 0.5 of 400 moved by 300 gives 500, is cut
// to 400 and becomes 1.
QPointF dragBrushPanel(QPointF position, QPointF delta, QSizeF travel) {
    const auto px = clampBetween(position.x() * travel.width() + delta.x(), 0, travel.width());
    const auto py = clampBetween(-position.y() * travel.height() + delta.y(), -travel.height(), 0);
    return brushPanelPosition({px, py}, travel);
}

// Keeps the pixel distance, not the fraction: 100 pixels along a travel of 400 becomes 0.125 of
// 800. A panel at or past the snap limit stays at the far edge instead.
QPointF remapBrushPanelPosition(QPointF position, QSizeF from, QSizeF to) {
    const bool farX = position.x() >= kBrushPanelEdgeSnap;
    const bool farY = position.y() >= kBrushPanelEdgeSnap;
    const auto kept = brushPanelPosition({clampBetween(position.x() * from.width(), 0, to.width()),
                                          -clampBetween(position.y() * from.height(), 0, to.height())},
                                         to);
    return {farX ? (to.width() > 0 ? 1.0 : 0.0) : kept.x(), farY ? (to.height() > 0 ? 1.0 : 0.0) : kept.y()};
}

// The trip through pixels and back clamps the result and sets an axis without travel to 0.
QPointF snapBrushPanelPosition(QPointF position, QSizeF travel) {
    const QPointF snapped(position.x() >= kBrushPanelEdgeSnap ? 1.0 : position.x(),
                          position.y() >= kBrushPanelEdgeSnap ? 1.0 : position.y());
    return brushPanelPosition(brushPanelOffset(snapped, travel), travel);
}

// Returns how far to raise a panel that comes within the margin of the obstacle; without clearance
// or an obstacle it stays put.
double brushPanelLift(QRectF panel, double areaHeight, double clearance, std::optional<QRectF> obstacle) {
    if (clearance <= 0 || !obstacle) return 0;
    const auto grown = obstacle->adjusted(-kBrushPanelMargin, -kBrushPanelMargin, kBrushPanelMargin, kBrushPanelMargin);
    // Edges that only touch do not overlap.
    const bool overlaps = panel.left() < grown.right() && grown.left() < panel.right() && panel.top() < grown.bottom() &&
                          grown.top() < panel.bottom();
    if (!overlaps) return 0;
    // A panel bottom at 700 in an area of 800 with a clearance of 150 must rise to 650, a lift of
    // 50.
    auto lift = std::max(0.0, panel.bottom() - (areaHeight - clearance));
    // The distance from the panel's top to the upper margin; a larger lift is cut down to it.
    const auto roomAbove = panel.bottom() - panel.height() - kBrushPanelMargin;
    if (roomAbove >= 0 && roomAbove < lift) lift = roomAbove;
    return lift;
}

QString encodeBrushPosition(QPointF position) {
    return QString::fromStdString(platform::json::encodeReal(position.x()) + "," +
                                  platform::json::encodeReal(position.y()));
}

// Accepts exactly two finite numbers and clamps them: "0.2,1.4" gives (0.2, 1), while "0.2" gives
// nothing.
std::optional<QPointF> decodeBrushPosition(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    const auto parts = text->split(u',');
    if (parts.size() != 2) return std::nullopt;
    const auto x = finiteNumber(parts[0]);
    const auto y = finiteNumber(parts[1]);
    if (!x || !y) return std::nullopt;
    return QPointF(clampBetween(*x, 0, 1), clampBetween(*y, 0, 1));
}

}  // namespace learning
