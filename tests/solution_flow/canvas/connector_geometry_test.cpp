#include "solution_flow/model/flow_fixtures.h"

#include "solution_flow/canvas/connector_geometry.h"

#include <gtest/gtest.h>

namespace solution_flow::canvas {
namespace {

using namespace solution_flow::model::testing;

TEST(CanvasConnectorGeometry, SingleAndParallelBands) {
    const SegmentList segments{segment({.id = 1}), segment({.id = 2, .stepKey = QStringLiteral("p")}),
                               segment({.id = 3, .stepKey = QStringLiteral("p")}),
                               segment({.id = 4, .stepKey = QStringLiteral("p")})};
    const auto layout = layoutSteps({}, {{id(1), {1, 100}}}, segments, 400);
    const auto geometry = connectorGeometryOf(layout);
    ASSERT_EQ(geometry.bands.size(), 2u);
    // One card: rail to its left edge at its middle, and the tail back.
    const auto& single = geometry.bands[0];
    ASSERT_EQ(single.strokes.size(), 2u);
    EXPECT_EQ(single.strokes[0], (std::vector<QPointF>{{40, 50}, {80, 50}}));
    EXPECT_EQ(single.strokes[1], (std::vector<QPointF>{{280, 100}, {280, 124}, {40, 124}}));
    // Three parallel cards: into the fork, trunk up and down, one straight
    // branch, the return and two joins; a dot at the fork.
    const auto& parallel = geometry.bands[1];
    EXPECT_EQ(parallel.strokes.size(), 1u + 2u + 1u + 1u + 2u);
    ASSERT_EQ(parallel.dots.size(), 1u);
    const double top = 124 + 48;
    const double firstMid = top + 50;
    const double lastMid = top + 2 * 116 + 50;
    EXPECT_EQ(parallel.dots[0], QPointF(64, (firstMid + lastMid) / 2));
    EXPECT_EQ(parallel.strokes[4].at(1), QPointF(80 + 400 + 16, firstMid));
    EXPECT_EQ(geometry.railEnd, QPointF(40, layout.railBottom));
    EXPECT_EQ(geometry.bandEndDots.size(), 2u);
    EXPECT_TRUE(connectorGeometryOf(layoutSteps({}, {}, {}, 400)).isEmpty());
}

}  // namespace
}  // namespace solution_flow::canvas
