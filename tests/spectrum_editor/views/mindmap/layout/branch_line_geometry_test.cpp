#include "spectrum_editor/views/mindmap/layout/branch_line_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mindmap::layout {
namespace {

void expectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

// Where Qt's arc calls put an angle: degrees counter-clockwise on screen from
// three o'clock, on the ellipse inscribed in `rect` (y grows downwards).
QPointF qtArcPoint(const QRectF& rect, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return rect.center() + QPointF(rect.width() / 2 * std::cos(radians), -rect.height() / 2 * std::sin(radians));
}

TEST(LayoutBranchLine, ThePathsOfTheThreePositionsAndTheirQtArcs) {
    struct Case {
        const char* name;
        BranchLinePosition position;
        std::optional<QPointF> arcStart;
        std::optional<QPointF> arcEnd;
        QPointF runStart;
    };
    const Case cases[] = {
        // Out of the trunk at the box's bottom-left, up to the run's level.
        {"first", BranchLinePosition::first, QPointF(0, 20), QPointF(10, 10), QPointF(10, 10)},
        // From the run's level back to the trunk at the box's top-left.
        {"last", BranchLinePosition::last, QPointF(10, 10), QPointF(0, 0), QPointF(10, 10)},
        {"middle", BranchLinePosition::middle, std::nullopt, std::nullopt, QPointF(0, 10)},
        // Any other value is drawn straight.
        {"unknown", BranchLinePosition(7), std::nullopt, std::nullopt, QPointF(0, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = branchLinePath(c.position);
        ASSERT_EQ(path.contours.size(), c.arcStart ? 2u : 1u);
        const auto& run = std::get<LineContour>(path.contours.back());
        EXPECT_EQ(run, (LineContour{c.runStart, QPointF(40, 10)}));
        if (!c.arcStart) continue;
        const auto& arc = std::get<ArcContour>(path.contours.front());
        expectNear(arc.start(), *c.arcStart);
        expectNear(arc.end(), *c.arcEnd);
        EXPECT_NEAR(arc.length(), 5 * std::numbers::pi, 1e-12);
        // What a painter hands to arcMoveTo and arcTo lands on the same points.
        expectNear(qtArcPoint(arc.boundingSquare(), arc.qtStartDegrees()), *c.arcStart);
        expectNear(qtArcPoint(arc.boundingSquare(), arc.qtStartDegrees() + arc.qtSweepDegrees()), *c.arcEnd);
    }
    EXPECT_EQ(std::get<ArcContour>(branchLinePath(BranchLinePosition::first).contours[0]).boundingSquare(),
              QRectF(0, 10, 20, 20));
    EXPECT_EQ(std::get<ArcContour>(branchLinePath(BranchLinePosition::last).contours[0]).boundingSquare(),
              QRectF(0, -10, 20, 20));
}

TEST(LayoutBranchLine, DashesAreFiveLongEveryNineFromEachContoursStart) {
    struct Case {
        double length;
        std::vector<DashPiece> pieces;
    };
    const Case cases[] = {
        {40, {{0, 5}, {9, 14}, {18, 23}, {27, 32}, {36, 40}}},
        {30, {{0, 5}, {9, 14}, {18, 23}, {27, 30}}},
        {5 * std::numbers::pi, {{0, 5}, {9, 14}}},
        {9, {{0, 5}}},
        {9.5, {{0, 5}, {9, 9.5}}},
        {3, {{0, 3}}},
        {0, {}},
        {qQNaN(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(dashPieces(c.length), c.pieces);
    }
}

TEST(LayoutBranchLine, ADashedElbowStartsADashAtTheArcAndAgainAtTheRun) {
    const auto path = branchLinePath(BranchLinePosition::last);
    const auto dashes = strokedContours(path, MindmapBranchLineStyle::dashed);
    // Two dashes on the arc, four on the 30-long run.
    ASSERT_EQ(dashes.size(), 6u);
    const auto& firstArcDash = std::get<ArcContour>(dashes[0]);
    expectNear(firstArcDash.start(), QPointF(10, 10));
    EXPECT_NEAR(firstArcDash.length(), 5, 1e-12);
    const auto& lastArcDash = std::get<ArcContour>(dashes[1]);
    EXPECT_NEAR(lastArcDash.length(), 5, 1e-12);
    EXPECT_EQ(std::get<LineContour>(dashes[2]), (LineContour{QPointF(10, 10), QPointF(15, 10)}));
    EXPECT_EQ(std::get<LineContour>(dashes[5]), (LineContour{QPointF(37, 10), QPointF(40, 10)}));
    // A solid stroke draws the contours whole.
    EXPECT_EQ(strokedContours(path, MindmapBranchLineStyle::solid).size(), 2u);
}

}  // namespace
}  // namespace mindmap::layout
