#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where the floating brush panel sits: a position of fractions (x from the
// left, y upwards from the bottom) of its travel inside the free area, so
// that it keeps its place when the window is resized.
namespace learning {

inline constexpr double kBrushPanelMargin = 12;
inline constexpr QSizeF kBrushPanelCollapsedSize{220, 56};
inline constexpr double kBrushPanelEdgeSnap = 0.999;
inline constexpr char kBrushPositionKey[] = "presentation_brush_position_v2";

// How far the panel of `panel` size can move inside `area`, never below 0.
[[nodiscard]] QSizeF brushPanelTravel(QSizeF area, QSizeF panel);
// The pixel offset from the bottom-left anchor (y negative upwards).
[[nodiscard]] QPointF brushPanelOffset(QPointF position, QSizeF travel);
// The position of a pixel offset, clamped to 0 … 1, 0 where an axis has no
// travel.
[[nodiscard]] QPointF brushPanelPosition(QPointF offset, QSizeF travel);
// Moves a position by a drag delta within the travel.
[[nodiscard]] QPointF dragBrushPanel(QPointF position, QPointF delta, QSizeF travel);

// A position measured against one travel moved to another: a component at
// the far edge (0.999 or more) stays there, any other keeps its distance in
// pixels from the anchor, clamped to the new travel.
[[nodiscard]] QPointF remapBrushPanelPosition(QPointF position, QSizeF from, QSizeF to);
// Components at 0.999 or more become 1, then the position goes through
// pixels and back, so an axis without travel holds 0.
[[nodiscard]] QPointF snapBrushPanelPosition(QPointF position, QSizeF travel);

// How far the expanded panel rises so that it does not cover the reveal
// bar: `panel` is its rectangle in the free area, `clearance` the height
// above the area's bottom to keep clear, `obstacle` the bar's rectangle.
// No rise without a positive clearance, without an obstacle, or when the
// panel stays 12 or more away from the bar; never so far that the panel's
// top comes closer than 12 to the area's top.
[[nodiscard]] double brushPanelLift(QRectF panel, double areaHeight, double clearance, std::optional<QRectF> obstacle);

// "x,y", each number in the canonical real form ("0.0,1.0", "1e-7").
[[nodiscard]] QString encodeBrushPosition(QPointF position);
// The stored text as a position clamped to 0 … 1, or none for a value that
// is missing, empty, not two parts or has a part that is not a finite
// number (a NaN or an infinity would put the panel nowhere).
[[nodiscard]] std::optional<QPointF> decodeBrushPosition(const std::optional<QString>& text);

}  // namespace learning
