#include "learning/presentation/brush_panel_position.h"
#include "learning/presentation/presentation_split_extents.h"
#include "learning/presentation/problem_area_layout.h"

#include <gtest/gtest.h>

namespace learning {
namespace {

TEST(BrushPanelPosition, storedTextsReadAsTheyShouldOrAreIgnored) {
    struct Row {
        std::optional<QString> text;
        std::optional<QPointF> position;
    };
    for (const auto& row : {
             Row{std::nullopt, std::nullopt},
             Row{QString(), std::nullopt},
             Row{QStringLiteral("0.5"), std::nullopt},
             Row{QStringLiteral("0.5,0.2,0.1"), std::nullopt},
             Row{QStringLiteral("a,0.2"), std::nullopt},
             // Not finite: ignored like any unreadable value.
             Row{QStringLiteral("nan,0"), std::nullopt},
             Row{QStringLiteral("1e999,0.5"), std::nullopt},
             Row{QStringLiteral("0,-inf"), std::nullopt},
             // Readable but outside the travel: clamped.
             Row{QStringLiteral("1.7,-3"), QPointF(1, 0)},
             Row{QStringLiteral("0.25,0.75"), QPointF(0.25, 0.75)},
         }) {
        EXPECT_EQ(decodeBrushPosition(row.text), row.position) << (row.text ? row.text->toStdString() : "none");
    }
    EXPECT_EQ(encodeBrushPosition({0, 1}), QStringLiteral("0.0,1.0"));
    EXPECT_EQ(encodeBrushPosition({1e-7, 0.25}), QStringLiteral("1e-7,0.25"));
}

TEST(BrushPanelPosition, travelOffsetsAndDragsStayInsideTheFreeArea) {
    const auto travel = brushPanelTravel({1000, 600}, kBrushPanelCollapsedSize);
    EXPECT_EQ(travel, QSizeF(756, 520));
    // A panel larger than the area has no travel on that axis.
    EXPECT_EQ(brushPanelTravel({200, 600}, kBrushPanelCollapsedSize).width(), 0);
    EXPECT_EQ(brushPanelOffset({0.5, 1}, travel), QPointF(378, -520));
    EXPECT_EQ(brushPanelPosition({378, -520}, travel), QPointF(0.5, 1));
    EXPECT_EQ(brushPanelPosition({50, -50}, QSizeF(0, 0)), QPointF(0, 0));
    EXPECT_EQ(dragBrushPanel({0, 0}, {-40, 40}, travel), QPointF(0, 0));
    EXPECT_EQ(dragBrushPanel({0, 0}, {2000, -2000}, travel), QPointF(1, 1));
}

TEST(BrushPanelPosition, aNewHeaderSizeKeepsEdgesAndPixelDistances) {
    const QSizeF wide(756, 520);
    const QSizeF narrow(700, 500);
    // At the far edge: stays there.
    EXPECT_EQ(remapBrushPanelPosition({1, 0.9995}, wide, narrow), QPointF(1, 1));
    // Elsewhere: the same pixels from the anchor, clamped to the new travel.
    EXPECT_EQ(remapBrushPanelPosition({0.5, 0.5}, wide, narrow), QPointF(378.0 / 700, 260.0 / 500));
    EXPECT_EQ(remapBrushPanelPosition({0.98, 0.99}, wide, narrow), QPointF(1, 1));
    // No travel on an axis: 0 there, also for the far edge.
    EXPECT_EQ(remapBrushPanelPosition({1, 0.5}, wide, QSizeF(0, 500)), QPointF(0, 260.0 / 500));
    EXPECT_EQ(snapBrushPanelPosition({0.9991, 0.3}, wide), QPointF(1, 0.3));
    EXPECT_EQ(snapBrushPanelPosition({0.9991, 0.3}, QSizeF(0, 0)), QPointF(0, 0));
}

TEST(BrushPanelPosition, theExpandedPanelRisesAboveTheRevealBarButNotPastTheTop) {
    // Area 600 high, reveal bar 520 … 560, clearance (600 − 520) + 12 = 92.
    const QRectF bar(300, 520, 400, 40);
    struct Row {
        const char* name;
        QRectF panel;
        double clearance;
        std::optional<QRectF> obstacle;
        double lift;
    };
    for (const auto& row : {
             Row{"over the bar", QRectF(320, 108, 260, 480), 92, bar, 80},
             Row{"no obstacle", QRectF(320, 108, 260, 480), 92, std::nullopt, 0},
             Row{"no clearance", QRectF(320, 108, 260, 480), 0, bar, 0},
             // 12 beside the bar only touches the grown rectangle.
             Row{"beside the bar", QRectF(28, 108, 260, 480), 92, bar, 0},
             Row{"within 12 of the bar", QRectF(30, 108, 260, 480), 92, bar, 80},
             // Only 40 above the panel's top less the margin: rises 28.
             Row{"near the top", QRectF(320, 40, 260, 548), 92, bar, 28},
         }) {
        EXPECT_DOUBLE_EQ(brushPanelLift(row.panel, 600, row.clearance, row.obstacle), row.lift) << row.name;
    }
}

TEST(PresentationSplitExtents, theLectureKeepsItsMinimumBeforeTheDividersWish) {
    struct Row {
        double offset, width, rightMin;
        SplitExtents extents;
    };
    for (const auto& row : {
             Row{320, 1000, lectureMinExtent(1000), {296, 704}},
             Row{320, 1400, lectureMinExtent(1400), {320, 1080}},
             Row{5, 1400, 704, {10, 1390}},
             // Beyond the far end: W − 10 before the right minimum wins.
             Row{2000, 1400, 100, {1300, 100}},
             Row{2000, 1400, 5, {1390, 10}},
             // A right minimum above W − 10 comes down to it.
             Row{320, 600, 900, {10, 590}},
             // Too narrow to split: the clamps hold.
             Row{320, 12, 700, {10, 10}},
         }) {
        EXPECT_EQ(applyDividerOffset(row.offset, row.width, row.rightMin), row.extents)
            << row.offset << " in " << row.width << " with " << row.rightMin;
    }
    EXPECT_EQ(lectureMinExtent(500), 490);
}

TEST(ProblemAreaLayout, theFlowKeepsItsMinimumAndTheProblemAreaTakesTheRest) {
    EXPECT_EQ(splitLectureHeight(150, true).problemMax, 0);
    EXPECT_EQ(splitLectureHeight(150, true).gap, 0);
    EXPECT_EQ(splitLectureHeight(300, true).problemMax, 102);
    EXPECT_EQ(splitLectureHeight(300, true).gap, 8);
    EXPECT_EQ(splitLectureHeight(300, false).problemMax, 146);
    // Room for the flow but not for the gap.
    EXPECT_EQ(splitLectureHeight(195, true).problemMax, 5);
    EXPECT_EQ(splitLectureHeight(195, true).gap, 0);
    EXPECT_EQ(splitLectureHeight(0, true).problemMax, 0);
}

TEST(ProblemAreaLayout, aRememberedOffsetIsRetriedWhileTheContentGrows) {
    struct Row {
        int attempts;
        double max, target;
        ScrollRestoreStep step;
    };
    for (const auto& row : {
             Row{0, 800, 0.5, {0, true, false, false}},
             Row{0, 800, 300, {300, true, false, false}},
             Row{0, 100, 300, {100, false, true, true}},
             Row{23, 100, 300, {100, false, true, true}},
             Row{24, 100, 300, {100, false, false, true}},
             // Within half a pixel of the end counts as reached.
             Row{0, 299.6, 300, {299.6, true, false, false}},
         }) {
        EXPECT_EQ(computeScrollRestoreStep(row.attempts, row.max, row.target), row.step)
            << row.attempts << " " << row.max << " " << row.target;
    }
}

}  // namespace
}  // namespace learning
