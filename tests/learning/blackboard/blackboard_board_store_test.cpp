/*
 * Switches one controller between keyed boards through a store and checks which ink each switch
 * saves, hides and brings back. The store is handed the controller on each switch and reset, and
 * the result is read back from the controller's strokes. Outer and inner pen ink belongs to a
 * board, laser ink is dropped on leaving, and mindmap ink stays through switches until a reset.
 */
#include "learning/blackboard/blackboard_board_store.h"
#include "learning/blackboard/blackboard_controller.h"
#include "platform/async/clock.h"

#include <gtest/gtest.h>

namespace learning {
namespace {

using Layer = BlackboardLayerKind;
using namespace std::chrono_literals;

struct Boards : ::testing::Test {
    platform::async::VirtualClock clock;
    BlackboardController controller{&clock};
    BlackboardBoardStore store;

    // Draws a stroke of a single point whose x works as a tag: later checks read it back to tell
    // which board's ink is showing.
    void dot(Layer layer, double x) {
        controller.beginStroke(layer, {{x, 0}, 0.5});
        controller.endStroke(layer);
    }
    std::size_t count(Layer layer) const { return controller.strokesOf(layer).size(); }
};

TEST_F(Boards, leavingAndReturningRestoresOuterAndInnerInkWithoutLaser) {
    store.switchBoard(controller, QStringLiteral("board:a"));
    dot(Layer::outer, 1);
    dot(Layer::inner, 2);
    controller.setTool(BlackboardTool::laser);
    dot(Layer::outer, 3);
    controller.setTool(BlackboardTool::pen);
    dot(Layer::mindmap, 4);

    store.switchBoard(controller, QStringLiteral("board:b"));
    EXPECT_EQ(count(Layer::outer), 0u);
    EXPECT_EQ(count(Layer::inner), 0u);
    EXPECT_EQ(count(Layer::mindmap), 1u);
    // Leaving the board cancelled the laser's fade with it.
    EXPECT_EQ(controller.pendingFadeCount(), 0u);
    dot(Layer::outer, 5);

    store.switchBoard(controller, QStringLiteral("board:a"));
    // Board a received two outer strokes, x = 1 with the pen and x = 3 with the laser. Only the
    // first returns, hence one stroke with x = 1.
    EXPECT_EQ(count(Layer::outer), 1u);
    EXPECT_EQ(controller.strokesOf(Layer::outer).front().points()[0].position.x(), 1);
    EXPECT_EQ(count(Layer::inner), 1u);
    EXPECT_EQ(count(Layer::mindmap), 1u);

    store.switchBoard(controller, QStringLiteral("board:b"));
    EXPECT_EQ(controller.strokesOf(Layer::outer).front().points()[0].position.x(), 5);
}

TEST_F(Boards, theSameKeyDoesNothingAndNoKeySavesAndShowsAnEmptyBoard) {
    store.switchBoard(controller, QStringLiteral("board:a"));
    // Left open on purpose: a save and restore under the same key would end the stroke in
    // progress.
    controller.beginStroke(Layer::outer, {{0, 0}, 0.5});
    store.switchBoard(controller, QStringLiteral("board:a"));
    EXPECT_EQ(controller.activeStrokeLayer(), Layer::outer);

    store.switchBoard(controller, std::nullopt);
    EXPECT_EQ(count(Layer::outer), 0u);
    EXPECT_FALSE(store.currentBoardKey());
    store.switchBoard(controller, QStringLiteral("board:a"));
    // The stroke was never ended, yet switching to no key saved it.
    EXPECT_EQ(count(Layer::outer), 1u);
}

TEST_F(Boards, resetForgetsEveryBoardAndClearsAllInk) {
    store.switchBoard(controller, QStringLiteral("board:a"));
    dot(Layer::outer, 1);
    store.switchBoard(controller, QStringLiteral("board:b"));
    dot(Layer::mindmap, 1);
    store.reset(controller);
    EXPECT_EQ(store.boardCount(), 0);
    EXPECT_EQ(count(Layer::mindmap), 0u);
    // Board a had been saved with one stroke, so an empty return shows that the saved copy is gone
    // too.
    store.switchBoard(controller, QStringLiteral("board:a"));
    EXPECT_EQ(count(Layer::outer), 0u);
}

}  // namespace
}  // namespace learning
