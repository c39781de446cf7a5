/*
 * Rebuilds a small tree of hit-test boxes that mirrors how the overlay is placed, then asks it
 * whether a pointer lands on the content. Call update before takes; until then no point is taken.
 */
#include "solution_flow/canvas/flow_canvas_layer.h"

#include <QTransform>

namespace solution_flow::canvas {

using namespace app::pointer;

StageSettings stageSettingsOf(const FlowCanvasLayerFlags& flags, bool outer, QSizeF hitMargin) {
    return {flags.hitTestable, flags.pointerKindGate, flags.gateOtherKinds, outer, outer ? QSizeF() : hitMargin};
}

void FlowCanvasLayerStages::update(const FlowCanvasLayerFlags& flags, QSizeF viewport,
                                   const platform::geometry::Transform4& t, QSizeF contentSize) {
    outer_ = std::make_unique<RenderFlowOverflowStage>();
    outer_->setSettings(stageSettingsOf(flags, true, {}));
    outer_->setSize(viewport);
    auto transform = std::make_unique<RenderTransformBox>();
    // Scales first, then moves: at scale 2 and translation 5, content x 10 lands at viewport x 25.
    transform->setTransform(QTransform(t.scale(), 0, 0, t.scale(), t.translateX(), t.translateY()));
    auto inner = std::make_unique<RenderFlowOverflowStage>();
    inner->setSettings(stageSettingsOf(flags, false, viewport));
    auto content = std::make_unique<HitTestBox>(contentSize);
    // Raw pointers are taken before ownership moves into the tree; they stay valid until the next
    // update replaces it.
    content_ = content.get();
    inner->setChild(std::move(content));
    inner_ = inner.get();
    transform->setChild(std::move(inner));
    outer_->setChild(std::move(transform));
}

bool FlowCanvasLayerStages::takes(QPointF viewportPoint) const {
    if (!outer_) return false;
    HitTestResult result;
    if (!outer_->hitTest(result, {viewportPoint, {}})) return false;
    // A hit on the outer stage alone does not count as reaching the overlay.
    return result.contains(content_) || result.contains(inner_);
}

}  // namespace solution_flow::canvas
