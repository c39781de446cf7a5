/*
 * Checks how segments are grouped and ordered into steps, and where the resulting cards and bands
 * are placed. computeStepGroups is tested first for order and keys, then layoutSteps for
 * positions, using segments built from small numbers. Heights come from the measured sizes, while
 * the card width is the last argument of layoutSteps.
 */
#include "solution_flow/model/flow_fixtures.h"

#include "solution_flow/canvas/step_layout.h"

#include <gtest/gtest.h>

namespace solution_flow::canvas {
namespace {

using namespace solution_flow::model::testing;

// Flattens the groups into plain numbers, so it shows the order of segments but not where one
// group ends.
std::vector<int> orderOf(const std::vector<StepGroup>& groups) {
    std::vector<int> out;
    for (const auto& g : groups)
        for (const auto& s : g.segmentIds) out.push_back(numberOf(s));
    return out;
}

// Segments without a step key each form a group of their own, so the order of the numbers is the
// list order that the cases refer to.
SegmentList plain(std::initializer_list<int> numbers) {
    SegmentList out;
    for (const int n : numbers) out.push_back(segment({.id = n}));
    return out;
}

TEST(CanvasStepLayout, StepOrder) {
    // Edges override list order only when some group has no incoming edge. In the missing-segment
    // case, counting 9 to 1 would leave no such group and give the list order {2, 1}; skipping it
    // makes 1 the root and gives {1, 2}.
    const struct {
        const char* name;
        SegmentList segments;
        EdgeList edges;
        std::vector<int> expected;
    } cases[] = {
        {"no edges: list order", plain({3, 1, 2}), {}, {3, 1, 2}},
        {"longest path: A B C although C stands before B", plain({1, 3, 2}),
         {edge(1, 2), edge(1, 3), edge(2, 3)}, {1, 2, 3}},
        {"two roots: list order", plain({1, 2, 3}), {edge(1, 3), edge(2, 3)}, {1, 2, 3}},
        {"every group has an incoming edge: list order", plain({2, 1}), {edge(1, 2), edge(2, 1)}, {2, 1}},
        {"cycle behind the root gets deepest + 1", plain({1, 3, 2}), {edge(1, 2), edge(2, 3), edge(3, 2)}, {1, 2, 3}},
        {"edges to missing segments are skipped", plain({2, 1}), {edge(1, 2), edge(9, 1), edge(1, 9)}, {1, 2}},
        {"duplicated edges count once", plain({3, 1, 2}), {edge(1, 2), edge(1, 2), edge(2, 3)}, {1, 2, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(orderOf(computeStepGroups(c.segments, c.edges)), c.expected) << c.name;
}

TEST(CanvasStepLayout, StepKeysGroupAndBlanksDoNot) {
    const SegmentList segments{segment({.id = 1, .stepKey = QStringLiteral(" s ")}),
                               segment({.id = 2, .stepKey = QStringLiteral("s")}),
                               segment({.id = 3, .stepKey = QStringLiteral("   ")}),
                               segment({.id = 4, .stepKey = QStringLiteral("   ")})};
    const auto groups = computeStepGroups(segments, {});
    ASSERT_EQ(groups.size(), 3u);
    // Keys are trimmed, so " s " and "s" share a group. A blank key counts as none and the
    // segment's id text takes its place, which keeps 3 and 4 apart and gives three groups.
    EXPECT_EQ(groups[0].key, QStringLiteral("s"));
    EXPECT_EQ(groups[0].segmentIds.size(), 2u);
    EXPECT_EQ(groups[1].key, idText(3));
}

TEST(CanvasStepLayout, PlacesCardsWithTheFixedGaps) {
    const auto segments = plain({1, 2, 3});
    const MeasuredSizes sizes{{id(1), {1, 30}}, {id(2), {1, 50}}};  // 3 not measured: 100
    const auto layout = layoutSteps({}, sizes, segments, 500);
    ASSERT_EQ(layout.bands.size(), 3u);
    EXPECT_DOUBLE_EQ(layout.bands[0].top, 0);
    EXPECT_DOUBLE_EQ(layout.bands[1].top, 30 + 72);
    // Each gap is 72, so the third card starts at 30 + 72 + 50 + 72 = 224.
    EXPECT_DOUBLE_EQ(layout.bands[2].top, 30 + 50 + 144);
    EXPECT_DOUBLE_EQ(layout.cards.find(id(3))->size.height(), 100);
    EXPECT_DOUBLE_EQ(layout.cards.find(id(2))->offset.x(), 80);
    // The measured width of 1 is ignored in favour of the 500 passed in.
    EXPECT_DOUBLE_EQ(layout.cards.find(id(2))->size.width(), 500);
    EXPECT_FALSE(layout.bands[0].parallel);
    EXPECT_FALSE(layout.bands[0].parallelEnd);
    EXPECT_DOUBLE_EQ(layout.railX, 40);
    EXPECT_DOUBLE_EQ(layout.railBottom, layout.bands[2].end + 48);
}

TEST(CanvasStepLayout, ParallelBand) {
    const SegmentList segments{segment({.id = 1, .stepKey = QStringLiteral("p")}),
                               segment({.id = 2, .stepKey = QStringLiteral("p")})};
    const auto layout = layoutSteps({}, {{id(1), {1, 100}}, {id(2), {1, 120}}}, segments, 400);
    ASSERT_EQ(layout.bands.size(), 1u);
    EXPECT_TRUE(layout.bands[0].parallel);
    // Parallel cards sit 16 apart, so the second starts at 100 + 16.
    EXPECT_DOUBLE_EQ(layout.cards.find(id(2))->offset.y(), 116);
    // The second card ends at 116 + 120 = 236, and the band adds 24 below it.
    EXPECT_DOUBLE_EQ(layout.bands[0].end, 260);
    EXPECT_EQ(layout.bands[0].parallelEnd, 260);
}

TEST(CanvasStepLayout, EmptyAndDuplicateIds) {
    const auto empty = layoutSteps({}, {}, {}, 400);
    EXPECT_TRUE(empty.bands.empty());
    EXPECT_TRUE(empty.cards.empty());
    // Without bands the rail has no tail, so the usual 48 is not added.
    EXPECT_DOUBLE_EQ(empty.railBottom, 0);
    // A duplicated id is placed once and breaks nothing.
    const SegmentList twice{segment({.id = 1}), segment({.id = 1})};
    // Also passes an edge from the segment to itself, which must not disturb the ordering.
    const auto layout = layoutSteps({edge(1, 1)}, {}, twice, 400);
    EXPECT_EQ(layout.cards.size(), 1u);
}

}  // namespace
}  // namespace solution_flow::canvas
