#include "solution_flow/model/flow_fixtures.h"

#include "solution_flow/canvas/zoom_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace solution_flow::canvas {
namespace {

using namespace solution_flow::model::testing;

// A presentation board of ten 300-high cards: far taller than the viewport,
// far narrower than it.
class CanvasZoomPlan : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= 10; ++i) {
            segments.push_back(segment({.id = i}));
            sizes[id(i)] = {480, 300};
        }
        edges = chain({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        scene.profile = FlowViewportProfile::presentationFree;
        scene.edges = &edges;
        scene.segments = &segments;
        scene.measured = &sizes;
        scene.contentMargin = 80;
        scene.viewport = viewport;
        scene.minimumSize = viewport;
        fresh = computeSceneFrame(scene);
    }
    // Scale 1 with the cards centred across, the top of the scene shown.
    Transform4 actualSize() const {
        return clampWithFitPadding(fresh.scrollRect,
                                   scaledTransform(1, viewport.width() / 2 - fresh.contentRect.center().x(), 0),
                                   viewport);
    }
    ZoomPlanInputs inputs(double target, Transform4 base, QPointF focal = {600, 400}) const {
        ZoomPlanInputs in;
        in.targetScale = target;
        in.focal = focal;
        in.viewport = viewport;
        in.base = base;
        in.baseContentOffset = fresh.contentOffset;
        in.zoomBaseline = 1.0;
        in.startContentRect = fresh.contentRect;
        in.scene = scene;
        return in;
    }

    QSizeF viewport{1200, 800};
    SegmentList segments;
    EdgeList edges;
    MeasuredSizes sizes;
    SceneInputs scene;
    SceneFrame fresh;
};

TEST_F(CanvasZoomPlan, TheScaleStaysBetweenTheFitScaleAndTwo) {
    const double fit = freshFitScale(fresh, viewport);
    ASSERT_LT(fit, 0.5);
    const struct {
        double target;
        double expected;
    } cases[] = {{1.2, 1.2}, {1.44, 1.44}, {5, 2}, {0.5, 0.5}, {0.01, fit}, {-3, fit}};
    for (const auto& c : cases) {
        const auto plan = planZoom(inputs(c.target, actualSize()));
        ASSERT_TRUE(plan) << c.target;
        EXPECT_NEAR(plan->scale, c.expected, 1e-9) << c.target;
        EXPECT_NEAR(plan->transform.scale(), c.expected, 1e-9) << c.target;
    }
}

TEST_F(CanvasZoomPlan, NothingToPlan) {
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    auto noViewport = inputs(1.2, actualSize());
    noViewport.viewport = {0, 0};
    auto nanBase = inputs(1.2, actualSize());
    nanBase.base.setEntry(13, nan);
    const struct {
        const char* name;
        ZoomPlanInputs in;
    } cases[] = {
        {"the same scale", inputs(1.00005, actualSize())},
        {"no viewport", noViewport},
        {"a NaN base", nanBase},
        {"a zero-scale base", inputs(1.2, scaledTransform(0, 0, 0))},
        {"a NaN target", inputs(nan, actualSize())},
        {"already at the most", inputs(3, scaledTransform(2, -200, -300))},
    };
    for (const auto& c : cases) EXPECT_FALSE(planZoom(c.in)) << c.name;
}

TEST_F(CanvasZoomPlan, ZoomsAcrossAboutTheCentreAndDownAboutTheFocalPoint) {
    // Scrolled into the middle of the column, so no clamp intervenes.
    const auto base = withTranslation(actualSize(), actualSize().translateX(), -1200);
    const struct {
        double target;
        double focalY;
    } cases[] = {{1.2, 100}, {1.2, 700}, {1.5, 400}, {2, 300}};
    for (const auto& c : cases) {
        const auto plan = planZoom(inputs(c.target, base, {50, c.focalY}));
        ASSERT_TRUE(plan);
        const auto sceneAt = [](const Transform4& t, QPointF p) {
            return QPointF((p.x() - t.translateX()) / t.scale(), (p.y() - t.translateY()) / t.scale());
        };
        // The point under the focal y stays under it; across, the point under
        // the viewport's centre does, wherever the pointer is.
        EXPECT_NEAR(sceneAt(plan->transform, {600, c.focalY}).y(), sceneAt(base, {600, c.focalY}).y(), 1e-6)
            << c.target << " " << c.focalY;
        EXPECT_NEAR(sceneAt(plan->transform, {600, c.focalY}).x(), sceneAt(base, {600, c.focalY}).x(), 1e-6)
            << c.target << " " << c.focalY;
    }
}

TEST_F(CanvasZoomPlan, ZoomedOutBelowTheBaselineTheSceneGrowsAndTheCardsSitInTheMiddle) {
    const double fit = freshFitScale(fresh, viewport);
    const struct {
        const char* name;
        double target;
        std::optional<double> baseline;
        bool grown;
    } cases[] = {
        {"half size", 0.5, 1.0, true},
        {"the fit scale", fit, 1.0, true},
        {"no baseline yet", 0.5, std::nullopt, true},
        {"above a lower baseline", 0.6, 0.5, false},
        {"zoomed in", 1.5, 1.0, false},
    };
    for (const auto& c : cases) {
        auto in = inputs(c.target, actualSize());
        in.zoomBaseline = c.baseline;
        const auto plan = planZoom(in);
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(plan->grown, c.grown) << c.name;
        EXPECT_EQ(plan->margins.isNegligible(), !c.grown) << c.name;
        const QRectF cards = mapRect(plan->transform, plan->scene.contentRect);
        if (c.grown) {
            // The grown scene reaches past every side of the viewport, so the
            // cards can be panned anywhere; now they are in the middle across.
            EXPECT_TRUE(coversViewport(plan->scene.scrollRect, plan->transform, viewport)) << c.name;
            EXPECT_GT(plan->scene.canvasWidth, fresh.canvasWidth) << c.name;
            EXPECT_NEAR(cards.center().x(), viewport.width() / 2, 0.01) << c.name;
        }
        // Whatever the scale, the cards stay in view.
        EXPECT_TRUE(cards.intersects(QRectF(QPointF(0, 0), viewport))) << c.name;
    }
}

TEST_F(CanvasZoomPlan, AShiftOfTheContentOffsetSinceTheBaseIsCompensated) {
    // The same view, described against a scene whose content sat 100 across
    // and 60 down further: the plan lands in the same place.
    const auto base = withTranslation(actualSize(), actualSize().translateX(), -1200);
    const auto direct = planZoom(inputs(1.2, base));
    auto shiftedIn = inputs(1.2, withTranslation(base, base.translateX() - 100, base.translateY() - 60));
    shiftedIn.baseContentOffset = fresh.contentOffset + QPointF(100, 60);
    shiftedIn.startContentRect = fresh.contentRect.translated(100, 60);
    const auto shifted = planZoom(shiftedIn);
    ASSERT_TRUE(direct && shifted);
    EXPECT_TRUE(matricesEqual(direct->transform, shifted->transform, 1e-6));
}

TEST_F(CanvasZoomPlan, TheGrownSceneIsTheOneTheBuildComputesFromTheCells) {
    // The canvas keeps the requested scale and margins and computes its next
    // scene from them: it must be the planned one, or the view jumps.
    const auto plan = planZoom(inputs(0.45, actualSize()));
    ASSERT_TRUE(plan && plan->grown);
    auto again = scene;
    again.margins = plan->margins;
    again.requestedScale = plan->scale;
    again.scaleCap = 1.0;
    const auto rebuilt = computeSceneFrame(again);
    EXPECT_EQ(rebuilt.contentOffset, plan->scene.contentOffset);
    EXPECT_EQ(rebuilt.canvasRect, plan->scene.canvasRect);
    EXPECT_EQ(rebuilt.scrollRect, plan->scene.scrollRect);
}

}  // namespace
}  // namespace solution_flow::canvas
