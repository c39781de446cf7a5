#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where the floating brush panel sits: a position of fractions (x from the
// left, y upwards from the bottom) of its travel inside the free area, so
// that it keeps its place when the window is resized.
namespace learning {

inline constexpr double kBrushPanelMargin = 12;
inline constexpr QSizeF kBrushPanelCollapsedSize{220, 56};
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

// "x,y", each number in the canonical real form ("0.0,1.0", "1e-7").
[[nodiscard]] QString encodeBrushPosition(QPointF position);
// The stored text as a position clamped to 0 … 1, or none for a value that
// is missing, empty, not two parts or has a part that is not a finite
// number (a NaN or an infinity would put the panel nowhere).
[[nodiscard]] std::optional<QPointF> decodeBrushPosition(const std::optional<QString>& text);

}  // namespace learning
