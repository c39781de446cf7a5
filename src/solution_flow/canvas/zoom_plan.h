#pragma once

#include "solution_flow/canvas/scene_frame.h"
#include "solution_flow/canvas/viewport_rules.h"

#include <optional>

// Where a zoom of the free canvas lands: the scene at the new scale, grown
// where the zoomed-out content would leave the viewport bare so that it can
// sit in the middle, and the transform that keeps the content under the
// focal point, clamped to that scene. Buttons, the wheel and pinches all zoom
// through it. Pure.
namespace solution_flow::canvas {

inline constexpr double kFreeMaxScale = 2.0;

struct ZoomPlanInputs {
    double targetScale = 1;
    QPointF focal;  // in the viewport
    QSizeF viewport;
    // The transform the zoom starts from and the content offset of the scene
    // it was made for; a shift of the offset since is compensated.
    Transform4 base;
    QPointF baseContentOffset;
    std::optional<double> zoomBaseline;
    // The cards of the starting scene, in its coordinates: kept in view.
    QRectF startContentRect;
    // The fresh scene's inputs; the plan sets the margins, the requested
    // scale and the scale cap itself.
    SceneInputs scene;
};

struct ZoomPlan {
    double scale = 1;
    Transform4 transform;
    SceneFrame scene;
    // What the scene was grown by (scene units); meaningful when grown.
    SceneMargins margins;
    bool grown = false;
};

// None when there is nothing to zoom: no viewport, a transform the rules
// cannot divide by, or a scale that would change by less than 0.0001.
[[nodiscard]] std::optional<ZoomPlan> planZoom(const ZoomPlanInputs& inputs);

// The scene's own fit scale: the least the free viewer zooms out to.
[[nodiscard]] double freshFitScale(const SceneFrame& freshScene, QSizeF viewport);

}  // namespace solution_flow::canvas
