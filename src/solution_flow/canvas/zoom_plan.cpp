#include "solution_flow/canvas/zoom_plan.h"

#include <algorithm>
#include <cmath>

namespace solution_flow::canvas {

namespace {

constexpr double kScaleEpsilon = 0.0001;
constexpr double kZoomedIn = 1.001;

Transform4 shiftedBy(const Transform4& t, QPointF by) {
    return withTranslation(t, t.translateX() + by.x(), t.translateY() + by.y());
}

SceneMargins sceneMarginsOf(const OverhangMargins& m) { return {m.left, m.top, m.right, m.bottom}; }

SceneMargins plus(const SceneMargins& a, const SceneMargins& b) {
    return {a.left + b.left, a.top + b.top, a.right + b.right, a.bottom + b.bottom};
}

}  // namespace

double freshFitScale(const SceneFrame& freshScene, QSizeF viewport) {
    return fitScale(freshScene.canvasRect, viewport);
}

std::optional<ZoomPlan> planZoom(const ZoomPlanInputs& in) {
    const QSizeF vp = in.viewport;
    if (!hasArea(vp) || !isUsableTransform(in.base) || !std::isfinite(in.targetScale)) return std::nullopt;

    // 2. The scene at the target, before any growth.
    SceneInputs sceneInputs = in.scene;
    sceneInputs.viewport = vp;
    sceneInputs.margins.reset();
    sceneInputs.requestedScale.reset();
    sceneInputs.scaleCap.reset();
    ZoomPlan plan;
    plan.scene = computeSceneFrame(sceneInputs);

    // 3. Clamped between the fit scale and 2.
    const double fit = freshFitScale(plan.scene, vp);
    const double current = in.base.scale();
    plan.scale = std::clamp(in.targetScale, fit, std::max(fit, kFreeMaxScale));
    if (std::abs(plan.scale - current) < kScaleEpsilon) return std::nullopt;

    // Content that moved in the scene since the base was made stays put on
    // screen; then the zoom: centred across, about the focal point down.
    const QPointF moved = plan.scene.contentOffset - in.baseContentOffset;
    auto t = shiftedBy(in.base, -moved * current);
    t = zoomAboutPoint(t, {vp.width() / 2, in.focal.y()}, plan.scale / current, fit, std::max(fit, kFreeMaxScale));
    t = clampWithFitPadding(plan.scene.scrollRect, t, vp);

    // Growing adds the margins around the content; the transform follows the
    // content offset the grown scene gives it.
    const auto grow = [&](const SceneMargins& by) {
        plan.margins = plus(plan.margins, by);
        sceneInputs.margins = plan.margins;
        sceneInputs.requestedScale = plan.scale;
        sceneInputs.scaleCap = 1.0;
        auto grown = computeSceneFrame(sceneInputs);
        t = shiftedBy(t, (grown.contentOffset - plan.scene.contentOffset) * plan.scale);
        plan.scene = std::move(grown);
        plan.grown = true;
    };

    const bool belowBaseline = !in.zoomBaseline || plan.scale < *in.zoomBaseline - 0.001;
    if (plan.scale <= kZoomedIn && belowBaseline && !coversViewport(plan.scene.scrollRect, t, vp)) {
        // Cards narrower than the viewport are centred across before the
        // growth is measured: grown first, the scene would cover the
        // viewport and hold them wherever the zoom left them.
        if (mapRect(t, plan.scene.contentRect).width() < vp.width())
            t = centerHorizontallyOn(plan.scene.contentRect, t, vp);
        grow(sceneMarginsOf(overhangMargins(plan.scene.scrollRect, t, vp)));
        if (!coversViewport(plan.scene.scrollRect, t, vp)) t = centerHorizontallyOn(plan.scene.contentRect, t, vp);
    }
    // What the starting cards covered stays in view, in the new scene's
    // coordinates.
    const QRectF startCards = in.startContentRect.translated(plan.scene.contentOffset - in.baseContentOffset);
    t = clampKeepingFocus(startCards, t, plan.scene.scrollRect, vp, std::nullopt);
    if (plan.scale > kZoomedIn && !coversViewport(plan.scene.scrollRect, t, vp))
        grow(sceneMarginsOf(overhangMargins(plan.scene.scrollRect, t, vp)));
    plan.transform = t;
    return plan;
}

}  // namespace solution_flow::canvas
