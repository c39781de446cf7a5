/*
 * Checks the rules that zoom, clamp, fit, centre and reveal a scene rectangle in a viewport. Each
 * takes plain values and returns a result, with no state between calls. A scene coordinate p
 * appears at p * scale + translation, and the expected numbers follow from that. Input without
 * area, or a transform that cannot be used, is expected to come back unchanged or to yield a
 * neutral value.
 */
#include "solution_flow/canvas/viewport_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace solution_flow::canvas {
namespace {

Transform4 at(double s, double x, double y) { return scaledTransform(s, x, y); }

TEST(CanvasViewportRules, WheelZoomFactor) {
    // Every 120 of dy is one factor of 1.2, and negative dy enlarges: -240 gives 1.2 * 1.2 = 1.44,
    // while 120 gives 1 / 1.2.
    const struct {
        double dy, expected;
    } cases[] = {{0, 1}, {-120, 1.2}, {-240, 1.44}, {-360, 1.728}, {120, 1 / 1.2}, {360, 1 / 1.728}};
    for (const auto& c : cases) EXPECT_NEAR(wheelZoomFactor(c.dy), c.expected, 1e-9) << c.dy;
}

TEST(CanvasViewportRules, ZoomAboutPoint) {
    const auto zoomed = zoomAboutPoint(at(1, 0, 0), {100, 50}, 1.2, 0.5, 2);
    EXPECT_NEAR(zoomed.scale(), 1.2, 1e-9);
    // The translation becomes -20, so scene x 100 lands at 100 * 1.2 - 20 = 100, where it was
    // before.
    EXPECT_NEAR(zoomed.translateX(), 100 - 100 * 1.2, 1e-9);  // the point stays under the pointer
    EXPECT_NEAR(zoomed.translateY(), 50 - 50 * 1.2, 1e-9);
    // At the maximum nothing changes.
    EXPECT_TRUE(matricesEqual(zoomAboutPoint(at(2, 5, 5), {0, 0}, 1.2, 0.5, 2), at(2, 5, 5)));
    // Transforms the rule cannot divide by come back unchanged.
    const auto zero = at(0, 3, 4);
    EXPECT_EQ(zoomAboutPoint(zero, {1, 1}, 1.2, 0.5, 2).entries(), zero.entries());
    auto nan = at(1, 0, 0);
    // Entry 13 is the y translation. NaN never equals itself, so the result is tested with isnan
    // instead of by comparing entries.
    nan.setEntry(13, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(zoomAboutPoint(nan, {1, 1}, 1.2, 0.5, 2).translateY()));
    EXPECT_FALSE(isUsableTransform(nan));
    EXPECT_FALSE(isUsableTransform(zero));
}

TEST(CanvasViewportRules, FitScale) {
    // The tighter axis decides: 1000 / 2000 is 0.5 and 1000 / 500 is 2. The result is capped at 1,
    // so small content is not enlarged, and a viewport without width also gives 1.
    EXPECT_DOUBLE_EQ(fitScale({0, 0, 2000, 500}, {1000, 1000}), 0.5);
    EXPECT_DOUBLE_EQ(fitScale({0, 0, 200, 100}, {1000, 1000}), 1);
    EXPECT_DOUBLE_EQ(fitScale({0, 0, 200, 100}, {0, 1000}), 1);
}

TEST(CanvasViewportRules, ClampTiled) {
    const QSizeF viewport{800, 600};
    // Content 2000 high in a 600 viewport may move between -1400 and 0, and content 300 high
    // between 0 and 300. The scale of 1.5 and the x of 30 passed in are discarded, since tiled
    // content is shown at scale 1 from the left edge.
    const struct {
        const char* name;
        QRectF rect;
        double y;
        double expected;
    } cases[] = {
        {"tall content within range", {0, 0, 800, 2000}, -500, -500},
        {"tall content past the end", {0, 0, 800, 2000}, -1800, -1400},
        {"tall content above the start", {0, 0, 800, 2000}, 50, 0},
        {"short content moved down", {0, 0, 800, 300}, -50, 0},
        {"short content moved up", {0, 0, 800, 300}, 400, 300},
        {"short content inside", {0, 0, 800, 300}, 100, 100},
    };
    for (const auto& c : cases) {
        const auto t = clampTiled(c.rect, at(1.5, 30, c.y), viewport);
        EXPECT_DOUBLE_EQ(t.translateY(), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(t.scale(), 1) << c.name;
        EXPECT_DOUBLE_EQ(t.translateX(), 0) << c.name;
    }
    EXPECT_DOUBLE_EQ(clampTiled({0, 0, 10, 10}, at(1, 0, 77), {0, 0}).translateY(), 77);
}

TEST(CanvasViewportRules, ClampWithFitPadding) {
    const QSizeF viewport{1000, 800};
    // The padding is 24 left and right, 56 above and 96 below. Content that fits stays inside it,
    // so the second case ends at x 776 and y 504. Content larger than the viewport has to cover it
    // instead, which limits x to 1000 - 3000 = -2000 and y to 800 - 3000 = -2200.
    const struct {
        const char* name;
        QRectF rect;
        Transform4 t;
        double x, y;
    } cases[] = {
        {"small content pushed inside the padding", {0, 0, 200, 200}, at(1, -50, -50), 24, 56},
        {"small content past the right and bottom", {0, 0, 200, 200}, at(1, 900, 700), 1000 - 24 - 200,
         800 - 96 - 200},
        {"large content covers the viewport", {0, 0, 3000, 3000}, at(1, 100, 100), 0, 0},
        {"large content at its far end", {0, 0, 3000, 3000}, at(1, -2500, -2500), -2000, -2200},
        {"inside: no shift", {0, 0, 200, 200}, at(1, 300, 300), 300, 300},
    };
    for (const auto& c : cases) {
        const auto t = clampWithFitPadding(c.rect, c.t, viewport);
        EXPECT_DOUBLE_EQ(t.translateX(), c.x) << c.name;
        EXPECT_DOUBLE_EQ(t.translateY(), c.y) << c.name;
    }
}

TEST(CanvasViewportRules, KeepAcrossInViewMovesOnlyAsFarAsTheNarrowedEdgeRequires) {
    // Only x may change, and by the least amount. Cards that fit between the 24 paddings are
    // pushed inside: at width 1199 the limit is 1199 - 24 - 960 = 215, so 216 moves by one. Cards
    // 960 wide do not fit in the 952 left at width 1000, so they align at 24 when cut on the
    // right. At width 40 the two paddings exceed the viewport and x becomes 0.
    const struct {
        const char* name;
        double width;  // the viewport's
        QRectF cards;
        Transform4 t;
        double x;
    } cases[] = {
        {"inside the padding: still", 1000, {0, 0, 200, 300}, at(1, 400, -500), 400},
        {"past the right edge: pushed back inside", 600, {0, 0, 100, 300}, at(1, 550, 0), 600 - 24 - 100},
        {"wholly outside on the right", 450, {0, 0, 100, 300}, at(0.5, 600, 0), 450 - 24 - 50},
        {"a pixel past: a pixel back", 1199, {0, 0, 960, 300}, at(1, 216, 0), 215},
        {"wider than the padding, cut on the left: still", 700, {0, 0, 960, 300}, at(1, -240, 0), -240},
        {"wider than the padding, cut on the right: as much as fits shown", 1000, {0, 0, 960, 300},
         at(1, 160, 0), 24},
        {"past the left edge: pushed right", 1000, {0, 0, 200, 300}, at(1, -150, 0), 24},
        {"a viewport narrower than its padding", 40, {0, 0, 100, 300}, at(1, 30, 0), 0},
        {"no area", 0, {0, 0, 100, 300}, at(1, 30, 0), 30},
    };
    for (const auto& c : cases) {
        const auto t = keepAcrossInView(c.cards, c.t, {c.width, 800});
        EXPECT_NEAR(t.translateX(), c.x, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(t.translateY(), c.t.translateY()) << c.name;
        EXPECT_DOUBLE_EQ(t.scale(), c.t.scale()) << c.name;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(keepAcrossInView({0, 0, 100, 100}, at(nan, 0, 0), {500, 500}).scale()));
}

TEST(CanvasViewportRules, KeepRectVisible) {
    const QSizeF viewport{1000, 800};
    // A 200-high rect above the viewport: its bottom is brought to 200.
    EXPECT_DOUBLE_EQ(keepRectVisible({0, 0, 100, 200}, at(1, 0, -500), viewport).translateY(), -500 + 500 + 200 - 200);
    // The rect's bottom lies at -300 and has to reach 200, a move of 500 that brings y to 0.
    EXPECT_DOUBLE_EQ(keepRectVisible({0, 0, 100, 200}, at(1, 0, -500), viewport).translateY(), 0);
    // Below: its top is brought to H - keep.
    EXPECT_DOUBLE_EQ(keepRectVisible({0, 1000, 100, 200}, at(1, 0, 0), viewport).translateY(), 600 - 1000);
    // With from: an overflow that does not grow is left alone, a grown one
    // is only brought back to what it was.
    const auto from = at(1, 0, -100);  // rect 0..200 placed at -100..100: overflow 100
    // Placed at -90 the rect sticks out by 90, less than the 100 it had before, so nothing moves.
    EXPECT_DOUBLE_EQ(keepRectVisible({0, 0, 100, 200}, at(1, 0, -90), viewport, from).translateY(), -90);
    // Here the overflow would be 300, so the rect returns to the 100 it started with.
    EXPECT_DOUBLE_EQ(keepRectVisible({0, 0, 100, 200}, at(1, 0, -300), viewport, from).translateY(), -100);
    // Empty rect or no height: unchanged.
    EXPECT_DOUBLE_EQ(keepRectVisible({}, at(1, 0, -3000), viewport).translateY(), -3000);
}

TEST(CanvasViewportRules, CoverAndCenter) {
    const QSizeF viewport{1000, 800};
    EXPECT_TRUE(coversViewport({0, 0, 1000, 800}, at(1, 0, 0), viewport));
    // A shift of 2 leaves a strip uncovered at the left edge, which is enough to fail.
    EXPECT_FALSE(coversViewport({0, 0, 1000, 800}, at(1, 2, 0), viewport));
    EXPECT_TRUE(coversViewport({0, 0, 1, 1}, at(1, 0, 0), {0, 0}));
    const auto covered = coverViewport({0, 0, 2000, 2000}, at(1, 100, 100), viewport, {});
    EXPECT_DOUBLE_EQ(covered.translateX(), 0);
    EXPECT_DOUBLE_EQ(covered.translateY(), 0);
    const auto centred = centerHorizontallyOn({100, 0, 200, 10}, at(2, 7, 9), viewport);
    // The rect's middle is at scene x 200, which is 400 at scale 2, so x becomes 100 to bring it
    // to the viewport's middle. y is left as it was.
    EXPECT_DOUBLE_EQ(centred.translateX(), 500 - 200 * 2);
    EXPECT_DOUBLE_EQ(centred.translateY(), 9);
}

TEST(CanvasViewportRules, CenterAndRevealTiled) {
    const QSizeF viewport{1000, 800};
    const auto insets = fitPadding();
    // Centre a 100-high card at 1000 in the inset span (56 .. 704).
    const auto centred = centerRectTarget(false, {80, 1000, 600, 100}, at(1, 0, 0), viewport, {});
    ASSERT_TRUE(centred);
    // The insets passed are empty, so the card is centred on 400, half of the viewport height, and
    // lands at 350 to 450.
    EXPECT_DOUBLE_EQ(centred->translateY(), 350 - 1000);
    // Reveal moves least: the card's bottom to the inset span's end.
    const auto revealed = revealRectTarget(false, {80, 1000, 600, 100}, at(1, 0, 0), viewport, insets);
    ASSERT_TRUE(revealed);
    // The card's bottom at 1100 moves up to 704, which is 800 less the bottom inset of 96.
    EXPECT_DOUBLE_EQ(revealed->translateY(), 704 - 1100);
    // Already shown: nothing.
    EXPECT_FALSE(revealRectTarget(false, {80, 100, 600, 100}, at(1, 0, 0), viewport, insets));
    // A card taller than the span aligns its top.
    const auto tall = revealRectTarget(false, {80, 1000, 600, 2000}, at(1, 0, 0), viewport, insets);
    ASSERT_TRUE(tall);
    // The span from 56 to 704 is 648 high and cannot hold 2000, so the card's top goes to 56 and
    // its end stays out of view.
    EXPECT_DOUBLE_EQ(tall->translateY(), 56 - 1000);
}

TEST(CanvasViewportRules, CenterFreeCentresBothAxes) {
    const auto target = centerRectTarget(true, {0, 0, 100, 100}, at(2, 0, 0), {1000, 800}, {});
    ASSERT_TRUE(target);
    // At scale 2 the rect's middle is 100 from its origin, so x is 500 - 100 and y is 400 - 100.
    EXPECT_DOUBLE_EQ(target->translateX(), 400);
    EXPECT_DOUBLE_EQ(target->translateY(), 300);
    EXPECT_DOUBLE_EQ(target->scale(), 2);
}

TEST(CanvasViewportRules, OverhangMargins) {
    // The rect appears at 100 to 300 across and 50 to 250 down. The uncovered space on each side
    // is divided by the scale, because margins are in scene units: 100 pixels at the left become
    // 200.
    const auto m = overhangMargins({0, 0, 400, 400}, at(0.5, 100, 50), {1000, 800});
    EXPECT_DOUBLE_EQ(m.left, 200);
    EXPECT_DOUBLE_EQ(m.top, 100);
    EXPECT_DOUBLE_EQ(m.right, (1000 - 300) / 0.5);
    EXPECT_DOUBLE_EQ(m.bottom, (800 - 250) / 0.5);
    // The scene reaches past all four sides, so no margin is needed.
    const auto none = overhangMargins({0, 0, 4000, 4000}, at(1, -10, -10), {1000, 800});
    EXPECT_DOUBLE_EQ(none.left + none.top + none.right + none.bottom, 0);
}

}  // namespace
}  // namespace solution_flow::canvas
