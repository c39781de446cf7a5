#pragma once

#include "app/pointer/hit_test_node.h"
#include "app/pointer/pointer_kind.h"

namespace app::pointer {

// What the stage views copy into their stage on creation and every update.
struct StageSettings {
    bool active = true;
    bool gateEnabled = false;
    bool allowUnlistedKinds = false;
    // The outer stage fills what its parent allows and counts itself hit
    // anywhere in its box; the inner one sizes to its child.
    bool outer = false;
    QSizeF hitMargin;

    friend bool operator==(const StageSettings&, const StageSettings&) = default;
};

// The two-level canvas stage: an outer stage over the pan-and-zoom transform
// and an inner one around the content, with a hit margin that lets the
// inner stage keep pointers beyond its child.
class OverflowStage : public SingleChildHitNode {
public:
    void setSettings(const StageSettings& settings) { settings_ = settings; }
    [[nodiscard]] const StageSettings& settings() const { return settings_; }

    // The outer stage's own box; the inner one follows its child.
    [[nodiscard]] std::optional<QSizeF> size() const override;

    bool hitTest(HitTestResult& result, const HitPosition& position) const override;
    bool hitTestChildren(HitTestResult& result, const HitPosition& position) const override;

protected:
    // The flow stage's differences, as hooks on the shared steps.
    [[nodiscard]] virtual bool keepsSelfOff() const { return false; }
    [[nodiscard]] virtual bool passesThrough(QPointF point) const { return false; }

private:
    StageSettings settings_;
};

class RenderPresentationOverflowStage : public OverflowStage {};

class RenderFlowOverflowStage : public OverflowStage {
protected:
    [[nodiscard]] bool keepsSelfOff() const override;
    [[nodiscard]] bool passesThrough(QPointF point) const override;
};

[[nodiscard]] bool stageAdmitsCurrentPointer(const OverflowStage& stage);
// The child's box grown by the margin on each side, in the stage's own
// coordinates.
[[nodiscard]] BoardRect stageHitArea(const OverflowStage& stage);
// On the inner flow stage, a drawing pointer outside the inner board reaches
// the board above instead of the canvas.
[[nodiscard]] bool passesThroughToBoard(const RenderFlowOverflowStage& stage, QPointF point);

}  // namespace app::pointer
