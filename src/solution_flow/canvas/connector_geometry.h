#pragma once

#include "solution_flow/canvas/step_layout.h"

#include <QPointF>

#include <vector>

// What the step rail painter draws, as plain geometry taken from a
// StepLayout: per band the polylines from the rail into its cards and back
// (the painter rounds their corners), the fork dots, and the rail itself.
namespace solution_flow::canvas {

inline constexpr double kForkOffset = 24;
inline constexpr double kReturnOffset = 16;
inline constexpr double kCornerRadius = 10;

struct ConnectorBand {
    std::vector<std::vector<QPointF>> strokes;
    std::vector<QPointF> dots;
    std::vector<Uuid> segmentIds;
};

struct FlowConnectorGeometry {
    std::vector<ConnectorBand> bands;
    QPointF railStart;
    QPointF railEnd;
    std::vector<QPointF> bandEndDots;
    [[nodiscard]] bool isEmpty() const { return bands.empty(); }
};

[[nodiscard]] FlowConnectorGeometry connectorGeometryOf(const StepLayout& layout);

}  // namespace solution_flow::canvas
