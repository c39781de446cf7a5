#include "spectrum_editor/views/workspace/logic/split_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace workspace {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

struct RatiosCase {
    std::vector<double> stored;
    int count;
    std::vector<double> expected;
};

TEST(NormalizeSplitRatios, GivesSharesOfTheRequestedCount) {
    const double huge = 1e308;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<RatiosCase> cases = {
        {{}, 2, {0.5, 0.5}},
        {{0.42}, 2, {0.42 / 1.42, 1.0 / 1.42}},
        {{0, -1}, 2, {0.5, 0.5}},
        {{3, 1, 7}, 2, {0.75, 0.25}},
        {{nan, 1}, 2, {0.5, 0.5}},
        // The sum overflows: equal shares, not [0, 0].
        {{huge, huge}, 2, {0.5, 0.5}},
        {{1, 1}, 3, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(normalizeSplitRatios(c.stored, c.count), Pointwise(DoubleNear(1e-9), c.expected))
            << "stored of size " << c.stored.size();
    }
    EXPECT_THAT(normalizeSplitRatios({0.42}, 2), ElementsAre(DoubleNear(0.2958, 1e-4), DoubleNear(0.7042, 1e-4)));
}

struct ExtentsCase {
    std::vector<double> minimumShares;
    std::vector<double> shares;
    double width;
    std::vector<double> expected;
};

TEST(FitSplitExtents, KeepsEveryPaneAboveItsMinimumAndFillsTheWidth) {
    const std::vector<ExtentsCase> cases = {
        {{0.25, 0.25}, {0.1, 0.9}, 1000, {250, 750}},
        {{0.25, 0.25}, {0.42, 0.58}, 1200, {504, 696}},
        // Shares short of the width: the first pane takes the rest.
        {{0.25, 0.25}, {0.3, 0.3}, 1000, {700, 300}},
        // Excess taken from both panes in proportion to their slack.
        {{0.25, 0.25}, {0.75, 0.75}, 1000, {500, 500}},
        {{0.25, 0.25}, {0.5, 1.0}, 1000, {375, 625}},
        // Minimums alone exceed the width: nothing left to take back.
        {{0.6, 0.6}, {0.5, 0.5}, 100, {60, 60}},
        // A width of 0 counts as 1.
        {{0, 0}, {0.5, 0.5}, 0, {0.5, 0.5}},
        // A pane of no extent is drawn 1 wide.
        {{0, 0}, {1, 0}, 100, {100, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(fitSplitExtents(c.minimumShares, c.shares, c.width), Pointwise(DoubleNear(1e-2), c.expected))
            << "width " << c.width;
    }
}

TEST(SplitRatiosAfterResize, DividesByTheTotalOrGivesNothing) {
    EXPECT_THAT(splitRatiosAfterResize({300, 900}), ElementsAre(DoubleNear(0.25, 1e-9), DoubleNear(0.75, 1e-9)));
    EXPECT_TRUE(splitRatiosAfterResize({0, 0}).empty());
    EXPECT_TRUE(splitRatiosAfterResize({}).empty());
    // A pane dragged to 0 is stored as a full share again, as a stored 0 is.
    EXPECT_THAT(splitRatiosAfterResize({0, 500}), ElementsAre(DoubleNear(0.5, 1e-9), DoubleNear(0.5, 1e-9)));
}

}  // namespace
}  // namespace workspace
