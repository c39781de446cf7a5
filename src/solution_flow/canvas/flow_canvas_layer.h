#pragma once

#include "app/pointer/overflow_stage.h"
#include "platform/geometry/transform4.h"
#include "solution_flow/canvas/flow_canvas_params.h"

#include <QPointF>
#include <QSizeF>

#include <memory>

// The two stages a host's overlay layer sits in, for its pointers: an outer
// stage filling the viewport, the viewport transform, and an inner stage
// around the content whose hit margin is the viewport's size, so that
// transformed content reaching past its box still takes its pointers.
namespace solution_flow::canvas {

// hitTestable → active, pointerKindGate → gateEnabled, gateOtherKinds →
// allowUnlistedKinds, the stage's place → outer, its reach → hitMargin.
[[nodiscard]] app::pointer::StageSettings stageSettingsOf(const FlowCanvasLayerFlags& flags, bool outer,
                                                          QSizeF hitMargin);

class FlowCanvasLayerStages {
public:
    // Rebuilt whenever the transform, the viewport or the content changes.
    void update(const FlowCanvasLayerFlags& flags, QSizeF viewport, const platform::geometry::Transform4& transform,
                QSizeF contentSize);
    // Whether a pointer at a viewport point reaches the overlay's content.
    [[nodiscard]] bool takes(QPointF viewportPoint) const;

private:
    std::unique_ptr<app::pointer::RenderFlowOverflowStage> outer_;
    app::pointer::RenderFlowOverflowStage* inner_ = nullptr;
    app::pointer::HitTestNode* content_ = nullptr;
};

}  // namespace solution_flow::canvas
