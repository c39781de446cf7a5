#pragma once

#include "platform/ui/theme.h"
#include "solution_flow/canvas/connector_geometry.h"

#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

// The two painters under the cards: the 40-unit grid that moves with the
// content, and the step rail with its connectors.
namespace solution_flow::canvas {

inline constexpr double kGridStep = 40;

struct FlowGridPainter {
    // The content offset minus the painted rectangle's top-left.
    QPointF gridOffset;
    // Lines at (offset mod 40) + 40·k across `rect` (its own coordinates
    // start at rect's top-left).
    void paint(QPainter& painter, const QRectF& rect, const platform::ui::Theme& theme) const;
};

struct FlowStepConnectorPainter {
    const FlowConnectorGeometry* geometry = nullptr;
    std::optional<Uuid> selectedSegmentId;
    // Far zoomed out the strokes keep a pixel width instead of scaling away.
    bool cosmetic = false;
    // The scene rectangle being painted: bands wholly outside it are skipped
    // (a long flow has hundreds, and stroking them costs even when clipped).
    std::optional<QRectF> visible;
    void paint(QPainter& painter, const platform::ui::Theme& theme) const;
};

}  // namespace solution_flow::canvas
