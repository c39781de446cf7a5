/*
 * Checks the scene geometry computed from segments, measured sizes, viewport and profile, along
 * with the width phase and the signature texts. Most tests fill a SceneInputs, call
 * computeSceneFrame and compare the canvas size, content offset and rectangles with hand-worked
 * numbers. Several reuse one SceneInputs and change a field between calls, so settings made
 * earlier in a test stay in force until they are reset.
 */
#include "solution_flow/model/flow_fixtures.h"

#include "solution_flow/canvas/canvas_signatures.h"
#include "solution_flow/canvas/scene_frame.h"

#include <gtest/gtest.h>

namespace solution_flow::canvas {
namespace {

using namespace solution_flow::model::testing;
using Profile = FlowViewportProfile;

// SceneInputs holds the addresses of segments and sizes, so both must live until computeSceneFrame
// returns. Temporaries such as the default {} do, because they last to the end of the calling
// expression. No edges are set, so cards follow list order.
SceneFrame frameOf(const SegmentList& segments, QSizeF viewport, Profile profile = Profile::tiled,
                   const MeasuredSizes& sizes = {}, double margin = 0) {
    SceneInputs in;
    in.profile = profile;
    in.segments = &segments;
    in.measured = &sizes;
    in.viewport = viewport;
    in.contentMargin = margin;
    return computeSceneFrame(in);
}

TEST(CanvasSceneFrame, EmptyFlowInTheEditor) {
    const auto frame = frameOf({}, {1000, 700});
    EXPECT_DOUBLE_EQ(frame.canvasWidth, 400);
    EXPECT_DOUBLE_EQ(frame.canvasHeight, 400);
    EXPECT_EQ(frame.contentOffset, QPointF(40, 40));
    // With no cards the content is a 520 square around the middle of the 400 canvas, so it runs
    // from -60 to 460 on both axes and reaches past the canvas.
    EXPECT_EQ(frame.contentRect, QRectF(200 - 260, 200 - 260, 520, 520));
    EXPECT_EQ(frame.scrollRect, frame.contentRect);
}

TEST(CanvasSceneFrame, CardWidthByViewport) {
    // A tiled card is the viewport width less 120, held between 160 and 720: 700 gives 580, 1200
    // is cut to 720 and 280 is raised to 160. The free presentation uses 480 at any width.
    const struct {
        Profile profile;
        double width;
        double expected;
    } cases[] = {
        {Profile::tiled, 1200, 720}, {Profile::tiled, 840, 720}, {Profile::tiled, 700, 580},
        {Profile::tiled, 280, 160},  {Profile::tiled, 100, 160}, {Profile::tiled, 0, 160},
        {Profile::presentationFree, 300, 480}, {Profile::presentationFree, 2000, 480},
    };
    const SegmentList one{segment({.id = 1})};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(sceneCardWidth(c.profile, c.width), c.expected) << c.width;
        const auto frame = frameOf(one, {c.width, 600}, c.profile);
        EXPECT_DOUBLE_EQ(frame.cards().find(id(1))->size.width(), c.expected) << c.width;
        EXPECT_GT(frame.contentRect.width(), 0) << c.width;
    }
}

TEST(CanvasSceneFrame, TiledShiftAndTallContent) {
    const SegmentList segments{segment({.id = 1}), segment({.id = 2})};
    const MeasuredSizes sizes{{id(1), {1, 400}}, {id(2), {1, 400}}};
    const auto frame = frameOf(segments, {1000, 500}, Profile::tiled, sizes);
    // Layout: cards 0..400 and 472..872, rail to 872 + 24 + 48 = 944.
    EXPECT_EQ(frame.contentOffset, QPointF(40 - 40, 40));
    // The rail's 944 plus 80 plus half of the 500 viewport height gives 1274.
    EXPECT_DOUBLE_EQ(frame.canvasHeight, 944 + 80 + 250);
    EXPECT_DOUBLE_EQ(frame.cards().find(id(1))->offset.x(), 80);
    EXPECT_DOUBLE_EQ(frame.layout.railX, 40);
    // Bands and cards in the frame already include the content offset: the second band starts at
    // 472 in the layout and at 512 here.
    EXPECT_DOUBLE_EQ(frame.layout.bands[1].top, 472 + 40);
    EXPECT_EQ(frame.contentRect, QRectF(80, 40, 720, 872));
    // The cards start at 80, are 720 wide and leave 40 after them, so the width is 840 even though
    // the viewport is 1000.
    EXPECT_EQ(frame.scrollRect, QRectF(0, 0, 720 + 40 + 80, frame.canvasHeight));
    // The presentation adds the whole height.
    const auto free = frameOf(segments, {1000, 500}, Profile::presentationFree, sizes);
    EXPECT_DOUBLE_EQ(free.canvasHeight, 944 + 80 + 500);
    EXPECT_EQ(free.scrollRect, free.canvasRect);
    ASSERT_TRUE(free.frozenFrame);
    EXPECT_DOUBLE_EQ(free.frozenFrame->viewportWidth, 1000);
}

TEST(CanvasSceneFrame, MarginsAndMinimumSize) {
    const SegmentList one{segment({.id = 1})};
    SceneInputs in;
    in.segments = &one;
    in.viewport = {1000, 700};
    // Margins this small count as none, so the frame must match the one computed without margins.
    in.margins = SceneMargins{0.0005, 0.0005, 0.0005, 0.0005};
    const auto negligible = computeSceneFrame(in);
    in.margins.reset();
    const auto plainFrame = computeSceneFrame(in);
    EXPECT_DOUBLE_EQ(negligible.canvasWidth, plainFrame.canvasWidth);
    EXPECT_EQ(negligible.contentOffset, plainFrame.contentOffset);

    // The order is left, top, right, bottom: the width grows by 10 + 30, the height by 20 + 40,
    // and the content moves by the left and top margins.
    in.margins = SceneMargins{10, 20, 30, 40};
    const auto grown = computeSceneFrame(in);
    EXPECT_DOUBLE_EQ(grown.canvasWidth, plainFrame.canvasWidth + 40);
    EXPECT_DOUBLE_EQ(grown.canvasHeight, plainFrame.canvasHeight + 60);
    EXPECT_EQ(grown.contentOffset, plainFrame.contentOffset + QPointF(10, 20));

    in.margins.reset();
    in.minimumSize = QSizeF(2000, 1500);
    const auto raised = computeSceneFrame(in);
    EXPECT_DOUBLE_EQ(raised.canvasWidth, 2000);
    EXPECT_DOUBLE_EQ(raised.canvasHeight, 1500);
    in.extraContentRect = QRectF(0, 0, 2500, 100);
    // The minimum size is still set, but 2500 plus 40 exceeds its 2000, so the extra content
    // decides the width.
    EXPECT_DOUBLE_EQ(computeSceneFrame(in).canvasWidth, 2540);
}

TEST(CanvasSceneFrame, FrozenFrameKeepsTheOffset) {
    const SegmentList one{segment({.id = 1})};
    SceneInputs in;
    in.profile = Profile::presentationFree;
    in.segments = &one;
    in.contentMargin = 80;
    in.viewport = {1200, 800};
    const auto first = computeSceneFrame(in);
    ASSERT_TRUE(first.frozenFrame);
    // Feeding the first frame's frozen values back pins the content offset when the viewport
    // narrows from 1200 to 900. The canvas stays at least 1200 wide, and no new frozen frame is
    // returned.
    in.frozenFrame = first.frozenFrame;
    in.viewport = {900, 800};
    const auto later = computeSceneFrame(in);
    EXPECT_EQ(later.contentOffset, first.contentOffset);
    EXPECT_FALSE(later.frozenFrame);
    EXPECT_GE(later.canvasWidth, first.frozenFrame->viewportWidth);
}

TEST(CanvasSceneFrame, WidthPhase) {
    // While active, dragging or a changed width gives live. A change that is not live settles, but
    // 0.4 is too small to count and 0.6 is enough. An unchanged width settles only if the phase
    // was live before, and without a previous width the result is idle.
    const struct {
        bool active, dragging;
        std::optional<double> previous;
        bool wasLive;
        double width;
        LectureWidthPhase expected;
    } cases[] = {
        {true, false, 100, false, 200, LectureWidthPhase::live},
        {true, true, 100, false, 100, LectureWidthPhase::live},
        {false, false, 100, false, 100.6, LectureWidthPhase::settle},
        {false, false, 100, false, 100.4, LectureWidthPhase::idle},
        {true, false, 100, true, 100, LectureWidthPhase::settle},
        {true, false, 100, false, 100, LectureWidthPhase::idle},
        {false, true, std::nullopt, true, 100, LectureWidthPhase::idle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widthPhaseOf(c.active, c.dragging, c.previous, c.wasLive, c.width), c.expected);
}

TEST(CanvasSignatures, Texts) {
    EXPECT_EQ(refitSignature(3, 2, 0, {1000.4, 700.6}, 1), QStringLiteral("3/2/0.0/1000x701/1"));
    // Sizes are rounded to whole pixels, so 1000.2 and 1000.4 both become 1000 and a shift of this
    // size does not change the signature.
    EXPECT_EQ(refitSignature(3, 2, 80, {1000.2, 700}, 3), refitSignature(3, 2, 80, {1000.4, 700}, 3));
    EXPECT_EQ(refitSignature(0, 0, 12.5, {0, 0}, 0), QStringLiteral("0/0/12.5/0x0/0"));
    // The third value keeps three decimals, so 0.41234 becomes 0.412.
    EXPECT_EQ(freeModeSignature({1280, 720.4}, 15, 0.41234, false), QStringLiteral("1280x720/15/0.412/false"));
    EXPECT_EQ(freeModeSignature({1, 2}, 0, 1, true), QStringLiteral("1x2/0/1.000/true"));
}

}  // namespace
}  // namespace solution_flow::canvas
