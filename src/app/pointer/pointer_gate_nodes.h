#pragma once

#include "app/pointer/hit_test_node.h"
#include "app/pointer/pointer_kind.h"

namespace app::pointer {

// The mind map's node label slot: a refused pointer falls through to what
// lies below the label.
class RenderNodeLabelSlot : public SingleChildHitNode {
public:
    RenderNodeLabelSlot(bool gateEnabled, bool allowUnlistedKinds)
        : gateEnabled_(gateEnabled), allowUnlistedKinds_(allowUnlistedKinds) {}

    bool hitTest(HitTestResult& result, const HitPosition& position) const override;
    bool hitTestChildren(HitTestResult& result, const HitPosition& position) const override;

private:
    bool gateEnabled_;
    bool allowUnlistedKinds_;
};

// The blackboard's drawing surface: takes every pointer its profile accepts,
// wherever it lies.
class RenderPresentationCanvasBox : public HitTestNode {
public:
    void setProfile(BlackboardPointerProfile profile) { profile_ = profile; }
    [[nodiscard]] BlackboardPointerProfile profile() const { return profile_; }

    bool hitTest(HitTestResult& result, const HitPosition& position) const override;

private:
    BlackboardPointerProfile profile_ = BlackboardPointerProfile::disabled;
};

// Only positions inside the rectangle reach the child.
class RenderPointerRegionGate : public SingleChildHitNode {
public:
    explicit RenderPointerRegionGate(BoardRect region) : region_(region) {}
    void setRegion(BoardRect region) { region_ = region; }

    bool hitTest(HitTestResult& result, const HitPosition& position) const override;

private:
    BoardRect region_;
};

// Positions inside the rectangle, when there is one, do not reach the child.
class RenderPointerRegionHole : public SingleChildHitNode {
public:
    explicit RenderPointerRegionHole(std::optional<BoardRect> hole) : hole_(hole) {}
    void setHole(std::optional<BoardRect> hole) { hole_ = hole; }

    bool hitTest(HitTestResult& result, const HitPosition& position) const override;

private:
    std::optional<BoardRect> hole_;
};

// The slot of an inline embed inside rich text: its child may sit at an
// offset and is tested in its own coordinates.
class RenderCappedWidthSlot : public SingleChildHitNode {
public:
    // None: the child has no positioned slot.
    void setChildOffset(std::optional<QPointF> offset) { childOffset_ = offset; }

    bool hitTestChildren(HitTestResult& result, const HitPosition& position) const override;

private:
    std::optional<QPointF> childOffset_;
};

}  // namespace app::pointer
