/*
 * Finds which nodes of a tree take a position and records them in a path. An ordinary node checks
 * its box, then asks its children, then itself, and joins the path last. The transform box only
 * maps the position for its child and never joins the path.
 */
#include "app/pointer/hit_test_node.h"

#include <algorithm>

namespace app::pointer {

bool HitTestResult::contains(const HitTestNode* node) const {
    return std::find(path_.begin(), path_.end(), node) != path_.end();
}

bool HitTestNode::boxContains(QPointF point) const {
    const auto box = size();
    return box && point.x() >= 0 && point.x() < box->width() && point.y() >= 0 && point.y() < box->height();
}

bool HitTestNode::hitTest(HitTestResult& result, const HitPosition& position) const {
    return ordinaryHitTest(result, position);
}

bool HitTestNode::ordinaryHitTest(HitTestResult& result, const HitPosition& position) const {
    if (!boxContains(position.point)) {
        return false;
    }
    // The node itself is asked only when no child took the position.
    if (hitTestChildren(result, position) || hitTestSelf(position)) {
        result.add(this);
        return true;
    }
    return false;
}

std::optional<QSizeF> SingleChildHitNode::size() const {
    if (const auto own = HitTestNode::size()) {
        return own;
    }
    return child_ ? child_->size() : std::nullopt;
}

bool SingleChildHitNode::hitTestChildren(HitTestResult& result, const HitPosition& position) const {
    return child_ && child_->hitTest(result, position);
}

// No box check here, since panning or zooming can show the child outside its own size.
bool RenderTransformBox::hitTest(HitTestResult& result, const HitPosition& position) const {
    return hitTestChildren(result, position);
}

bool RenderTransformBox::hitTestChildren(HitTestResult& result, const HitPosition& position) const {
    if (child() == nullptr) {
        return false;
    }
    bool invertible = false;
    const auto inverse = transform_.inverted(&invertible);
    // A scale of zero has no inverse. With x' = 2x + 10, position 20 reaches the child as 5.
    if (!invertible) {
        return false;
    }
    return child()->hitTest(result, {inverse.map(position.point), position.extra});
}

}  // namespace app::pointer
