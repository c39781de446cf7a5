/*
 * Decides whether a canvas stage, its child or neither takes a pointer. The gate is asked first,
 * then the child together with its margin, and last the outer stage's own box. The flow stage
 * alters these steps through two hooks that read the current pointer kind and the inner board
 * region.
 */
#include "app/pointer/overflow_stage.h"

namespace app::pointer {

bool stageAdmitsCurrentPointer(const OverflowStage& stage) {
    const auto& settings = stage.settings();
    return settings.active && admitCurrentPointer(settings.gateEnabled, settings.allowUnlistedKinds);
}

BoardRect stageHitArea(const OverflowStage& stage) {
    // A child of 100 by 50 with a margin of 10 by 5 gives left -10, top -5, right 110, bottom 55.
    // A missing or unsized child counts as 0 by 0.
    const auto childSize = stage.child() != nullptr ? stage.child()->size().value_or(QSizeF(0, 0)) : QSizeF(0, 0);
    const auto margin = stage.settings().hitMargin;
    return {-margin.width(), -margin.height(), childSize.width() + margin.width(),
            childSize.height() + margin.height()};
}

bool passesThroughToBoard(const RenderFlowOverflowStage& stage, QPointF point) {
    const auto& settings = stage.settings();
    if (!settings.allowUnlistedKinds || !settings.gateEnabled) {
        return false;
    }
    if (!isDrawingKind(pointerState().currentPointerKind)) {
        return false;
    }
    const auto& board = pointerState().innerBoardRegion;
    // Without a published board there is no outside to pass through to.
    if (!board || board->isEmpty() || settings.outer) {
        return false;
    }
    return !board->contains(point.x(), point.y());
}

std::optional<QSizeF> OverflowStage::size() const {
    if (settings_.outer) {
        return HitTestNode::size();
    }
    return child() != nullptr ? child()->size() : std::nullopt;
}

bool OverflowStage::hitTest(HitTestResult& result, const HitPosition& position) const {
    if (!stageAdmitsCurrentPointer(*this)) {
        return false;
    }
    if (hitTestChildren(result, position)) {
        return true;
    }
    // The inner stage has had its chance in hitTestChildren, through its margin; only the outer
    // one may claim its whole box.
    if (!settings_.outer) {
        return false;
    }
    if (!boxContains(position.point)) {
        return false;
    }
    if (keepsSelfOff()) {
        return false;
    }
    result.add(this);
    return true;
}

bool OverflowStage::hitTestChildren(HitTestResult& result, const HitPosition& position) const {
    // Asked again because this method can be called without hitTest; within one batch the gate
    // repeats its answer.
    if (!stageAdmitsCurrentPointer(*this)) {
        return false;
    }
    if (passesThrough(position.point)) {
        return false;
    }
    if (child() == nullptr) {
        return false;
    }
    const auto margin = settings_.hitMargin;
    // A default QSizeF is -1 by -1, so an unset margin also takes this plain path.
    if (margin.width() <= 0 && margin.height() <= 0) {
        return child()->hitTest(result, position);
    }
    if (!stageHitArea(*this).contains(position.point.x(), position.point.y())) {
        return false;
    }
    if (child()->hitTest(result, position)) {
        return true;
    }
    if (passesThrough(position.point)) {
        return false;
    }
    // The child refused but the position lies in the grown area, so the stage records itself.
    result.add(this);
    return true;
}

bool RenderFlowOverflowStage::keepsSelfOff() const {
    return settings().allowUnlistedKinds && settings().gateEnabled && isDrawingKind(pointerState().currentPointerKind);
}

bool RenderFlowOverflowStage::passesThrough(QPointF point) const { return passesThroughToBoard(*this, point); }

}  // namespace app::pointer
