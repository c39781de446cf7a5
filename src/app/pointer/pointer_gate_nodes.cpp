/*
 * Puts a condition in front of an ordinary hit test: the pointer's kind, a rectangle, a hole or
 * the child's offset. A refusal returns false and adds nothing to the path, which leaves the
 * position free for other nodes. The conditions on kind read the state of the batch being
 * dispatched.
 */
#include "app/pointer/pointer_gate_nodes.h"

namespace app::pointer {

bool RenderNodeLabelSlot::hitTest(HitTestResult& result, const HitPosition& position) const {
    if (!admitCurrentPointer(gateEnabled_, allowUnlistedKinds_)) {
        return false;
    }
    return ordinaryHitTest(result, position);
}

bool RenderNodeLabelSlot::hitTestChildren(HitTestResult& result, const HitPosition& position) const {
    if (!admitCurrentPointer(gateEnabled_, allowUnlistedKinds_)) {
        return false;
    }
    return SingleChildHitNode::hitTestChildren(result, position);
}

bool RenderPresentationCanvasBox::hitTest(HitTestResult& result, const HitPosition& position) const {
    if (!profileAcceptsCurrentPointer(profile_)) {
        return false;
    }
    // The node's size is not consulted, so it takes accepted pointers even before layout.
    result.add(this);
    return true;
}

bool RenderPointerRegionGate::hitTest(HitTestResult& result, const HitPosition& position) const {
    if (!region_.contains(position.point.x(), position.point.y())) {
        return false;
    }
    // The region comes on top of the box check, so a position has to lie in both.
    return ordinaryHitTest(result, position);
}

bool RenderPointerRegionHole::hitTest(HitTestResult& result, const HitPosition& position) const {
    if (hole_ && hole_->contains(position.point.x(), position.point.y())) {
        return false;
    }
    return ordinaryHitTest(result, position);
}

bool RenderCappedWidthSlot::hitTestChildren(HitTestResult& result, const HitPosition& position) const {
    const auto* slotChild = child();
    // A child without a size has not been laid out and cannot be hit.
    if (slotChild == nullptr || !slotChild->size()) {
        return false;
    }
    if (!childOffset_) {
        return slotChild->hitTest(result, position);
    }
    // With an offset of (30, 0), position (35, 4) becomes (5, 4) for the child.
    const auto local = position.translated(-*childOffset_);
    if (!slotChild->boxContains(local.point)) {
        return false;
    }
    return slotChild->hitTest(result, local);
}

}  // namespace app::pointer
