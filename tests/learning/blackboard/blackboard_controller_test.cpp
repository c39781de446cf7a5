/*
 * Exercises the controller directly, without widgets: strokes are begun, extended and ended per
 * layer, then undone, erased, cleared, saved or faded, and the remaining strokes are compared. The
 * fixture counts listener notifications, so tests can also tell a real change from a call that
 * altered nothing. Time moves only when a test advances the virtual clock, which makes the laser's
 * fade exact to the millisecond.
 */
#include "learning/blackboard/blackboard_controller.h"
#include "platform/async/clock.h"

#include <gtest/gtest.h>

namespace learning {
namespace {

using Layer = BlackboardLayerKind;
using namespace std::chrono_literals;

BlackboardPoint at(double x, double y, double pressure = 0.5) { return {{x, y}, pressure}; }

struct Board : ::testing::Test {
    // The controller is given the clock's address. Members are destroyed in reverse order, so
    // declaring the clock first lets it outlive the controller.
    platform::async::VirtualClock clock;
    BlackboardController controller{&clock};
    int notifications = 0;
    platform::state::Subscription listening = controller.addListener([this] { ++notifications; });

    // Runs a whole stroke: the first point begins it, the rest are added, then it ends. The list
    // must hold at least one point, because the first is dereferenced unconditionally.
    void draw(Layer layer, std::initializer_list<BlackboardPoint> points) {
        auto it = points.begin();
        controller.beginStroke(layer, *it);
        for (++it; it != points.end(); ++it) controller.addPoint(layer, *it);
        controller.endStroke(layer);
    }

    // Gives one entry per stroke value in the layer's order, so a stroke that was cut in two shows
    // its id twice.
    std::vector<int> idsOf(Layer layer) const {
        std::vector<int> ids;
        for (const auto& stroke : controller.strokesOf(layer)) ids.push_back(stroke.id());
        return ids;
    }
};

TEST_F(Board, aNewControllerDrawsRedStrokesOfWidthThreeNumberedFromOne) {
    draw(Layer::outer, {at(0, 0), at(5, 5)});
    draw(Layer::inner, {at(1, 1)});
    const auto& first = controller.strokesOf(Layer::outer).front();
    EXPECT_EQ(first.id(), 1);
    EXPECT_EQ(first.color(), 0xFFFF5252u);
    EXPECT_DOUBLE_EQ(first.width(), 3.0);
    EXPECT_EQ(first.size(), 2u);
    // Ids are counted across layers, not per layer: the outer stroke took 1, so the first inner
    // stroke gets 2.
    EXPECT_EQ(controller.strokesOf(Layer::inner).front().id(), 2);
    EXPECT_FALSE(controller.activeStrokeLayer());
}

TEST_F(Board, strokeValuesHandedOutNeverChange) {
    controller.beginStroke(Layer::outer, at(0, 0));
    // Copies the stroke while it has one point. The two points added afterwards take the board to
    // three and must leave this copy at one.
    const auto early = controller.strokesOf(Layer::outer).front();
    controller.addPoint(Layer::outer, at(1, 0));
    controller.addPoint(Layer::outer, at(2, 0));
    EXPECT_EQ(early.size(), 1u);
    EXPECT_EQ(controller.strokesOf(Layer::outer).front().size(), 3u);
    // A point added to the old value branches off and leaves the board alone.
    const auto branch = early.withPoint(at(9, 9));
    // Both the branch and the board's stroke have a point at index 1. If they wrote to the same
    // storage, one would overwrite the other.
    EXPECT_EQ(branch.points()[1], at(9, 9));
    EXPECT_EQ(controller.strokesOf(Layer::outer).front().points()[1], at(1, 0));
}

TEST_F(Board, addPointAndEndStrokeNeedTheLayerWithTheStrokeInProgress) {
    // Nothing is in progress yet, so this point is dropped. The stroke begun next therefore ends
    // the test with size 1.
    controller.addPoint(Layer::outer, at(1, 1));
    controller.beginStroke(Layer::outer, at(0, 0));
    controller.addPoint(Layer::inner, at(1, 1));
    controller.endStroke(Layer::inner);
    EXPECT_EQ(controller.activeStrokeLayer(), Layer::outer);
    EXPECT_TRUE(controller.strokesOf(Layer::inner).empty());
    EXPECT_EQ(controller.strokesOf(Layer::outer).front().size(), 1u);
}

TEST_F(Board, aLaserStrokeIsRedWhateverThePenAndFadesWithItsErasedPieces) {
    controller.setPenColor(blackboardPenColors[3]);
    controller.setTool(BlackboardTool::laser);
    draw(Layer::outer, {at(0, 0), at(10, 0), at(20, 0), at(30, 0), at(40, 0)});
    EXPECT_EQ(controller.strokesOf(Layer::outer).front().color(), blackboardLaserColor);
    EXPECT_TRUE(controller.strokesOf(Layer::outer).front().isLaser());

    controller.setTool(BlackboardTool::eraser);
    // With a radius of 14 around x = 20, the points at 10, 20 and 30 go. Those at 0 and 40 stay as
    // two pieces of one point each, both keeping id 1.
    controller.eraseAt(Layer::outer, {20, 0});
    EXPECT_EQ(idsOf(Layer::outer), (std::vector<int>{1, 1}));
    controller.setTool(BlackboardTool::pen);
    draw(Layer::outer, {at(0, 50)});

    // The fade falls due 1500 ms after the laser stroke ends. One millisecond earlier there are
    // still three strokes: two laser pieces and the pen stroke.
    clock.advance(1499ms);
    EXPECT_EQ(controller.strokesOf(Layer::outer).size(), 3u);
    const auto before = notifications;
    clock.advance(1ms);
    EXPECT_EQ(idsOf(Layer::outer), (std::vector<int>{2}));
    // Both pieces share the faded id and leave together, so listeners hear of it once.
    EXPECT_EQ(notifications, before + 1);
    EXPECT_EQ(controller.pendingFadeCount(), 0u);
}

TEST_F(Board, anUndoneLaserStrokeLeavesItsTimerNothingToDo) {
    controller.setTool(BlackboardTool::laser);
    draw(Layer::inner, {at(0, 0), at(1, 1)});
    controller.removeLastStroke(Layer::inner);
    const auto before = notifications;
    // Two seconds is past the 1500 ms fade. With the stroke already removed, listeners must not be
    // told of a change.
    clock.advance(2s);
    EXPECT_EQ(notifications, before);
}

TEST_F(Board, clearingALayerCancelsItsFadesOnly) {
    controller.setTool(BlackboardTool::laser);
    draw(Layer::inner, {at(0, 0)});
    draw(Layer::mindmap, {at(0, 0)});
    controller.clearBoard();
    // Clearing the board covers outer and inner ink but not the mindmap, so of the two fades only
    // the mindmap's is still pending.
    EXPECT_EQ(controller.pendingFadeCount(), 1u);
    EXPECT_EQ(controller.strokesOf(Layer::mindmap).size(), 1u);
    controller.clearAll();
    EXPECT_EQ(controller.pendingFadeCount(), 0u);
    clock.advance(2s);
}

TEST_F(Board, erasingRubsOutPointsWithinTheRadiusIncludingTheCircleItself) {
    // Radius 14: the point at x = 34 lies exactly on the circle around 20.
    draw(Layer::outer, {at(10, 0), at(34, 0), at(60, 0), at(80, 0)});
    draw(Layer::outer, {at(300, 300), at(302, 300)});
    controller.setTool(BlackboardTool::eraser);
    const auto before = notifications;
    controller.eraseAt(Layer::outer, {20, 0});
    // Two points are erased by this one call, but it counts as a single change.
    EXPECT_EQ(notifications, before + 1);
    // Two points lay within reach: the first and the one on the circle.
    const auto& strokes = controller.strokesOf(Layer::outer);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].id(), 1);
    // The points at 10 and 34 lie 10 and exactly 14 from the centre, so both go. Those at 60 and
    // 80 are neighbours and remain together as one piece.
    EXPECT_EQ(strokes[0].size(), 2u);
    EXPECT_EQ(strokes[0].points()[0], at(60, 0));
    EXPECT_EQ(strokes[1].id(), 2);

    // Here 60 and 80 are each 10 away, and in the next call 300 and 302 are each 1 away. A stroke
    // that loses its last point disappears from the layer.
    controller.eraseAt(Layer::outer, {70, 0});
    controller.eraseAt(Layer::outer, {301, 300});
    EXPECT_TRUE(controller.strokesOf(Layer::outer).empty());

    // A segment crossing the circle survives when both ends lie outside.
    controller.setTool(BlackboardTool::pen);
    draw(Layer::inner, {at(0, 0), at(100, 0)});
    controller.setTool(BlackboardTool::eraser);
    const auto quiet = notifications;
    // Only points are tested, not the line between them. Both ends are 50 away, so nothing changes
    // and no notification is sent.
    controller.eraseAt(Layer::inner, {50, 0});
    EXPECT_EQ(controller.strokesOf(Layer::inner).size(), 1u);
    EXPECT_EQ(notifications, quiet);
}

TEST_F(Board, erasingThroughTheMiddleLeavesTwoPiecesOfTheSameStroke) {
    controller.setPenColor(blackboardPenColors[1]);
    controller.setPenWidth(5);
    draw(Layer::outer, {at(0, 0), at(20, 0), at(50, 0), at(80, 0), at(100, 0)});
    controller.setTool(BlackboardTool::eraser);
    // With the eraser chosen, beginning a stroke erases at that point instead of drawing. Only x =
    // 50 is within 14, since 20 and 80 are 30 away, which leaves {0, 20} and {80, 100}.
    controller.beginStroke(Layer::outer, at(50, 0));
    const auto& strokes = controller.strokesOf(Layer::outer);
    ASSERT_EQ(strokes.size(), 2u);
    for (const auto& piece : strokes) {
        EXPECT_EQ(piece.id(), 1);
        EXPECT_EQ(piece.color(), blackboardPenColors[1]);
        EXPECT_DOUBLE_EQ(piece.width(), 5);
        EXPECT_EQ(piece.size(), 2u);
    }
}

TEST_F(Board, aToolChosenDuringTheTemporaryEraserWaitsForItsEnd) {
    controller.setTool(BlackboardTool::laser);
    controller.beginTemporaryEraser();
    EXPECT_EQ(controller.tool(), BlackboardTool::eraser);
    const auto before = notifications;
    // While the temporary eraser is on, a chosen tool replaces the saved one. The laser is saved
    // already, so this call changes nothing and stays silent.
    controller.setTool(BlackboardTool::laser);
    EXPECT_EQ(notifications, before);
    controller.setTool(BlackboardTool::pen);
    EXPECT_EQ(controller.tool(), BlackboardTool::eraser);
    EXPECT_EQ(controller.savedTool(), BlackboardTool::pen);
    controller.restoreTemporaryTool();
    EXPECT_EQ(controller.tool(), BlackboardTool::pen);
    // A second restore without a temporary eraser in effect must leave the tool alone.
    controller.restoreTemporaryTool();
    EXPECT_EQ(controller.tool(), BlackboardTool::pen);
}

TEST_F(Board, settersClampAndTheMarkerNotifiesOnChange) {
    // Values outside the range are pulled to its nearest end: 1 to 16 for the pen width, 6 to 40
    // for the eraser radius.
    controller.setPenWidth(20);
    EXPECT_DOUBLE_EQ(controller.penWidth(), 16);
    controller.setPenWidth(0);
    EXPECT_DOUBLE_EQ(controller.penWidth(), 1);
    controller.setEraserRadius(2);
    EXPECT_DOUBLE_EQ(controller.eraserRadius(), 6);
    controller.setEraserRadius(99);
    EXPECT_DOUBLE_EQ(controller.eraserRadius(), 40);

    const auto before = notifications;
    controller.markDrawingLayer(true, Layer::mindmap);
    controller.markDrawingLayer(true, Layer::mindmap);
    EXPECT_EQ(controller.drawingLayer(), Layer::mindmap);
    controller.markDrawingLayer(false, Layer::mindmap);
    // Three calls make two changes: the repeated true for the same layer is not announced.
    EXPECT_EQ(notifications, before + 2);
}

TEST_F(Board, snapshotsLeaveOutLaserAndMindmapInkAndRestoreCopies) {
    draw(Layer::outer, {at(0, 0), at(1, 1)});
    controller.setTool(BlackboardTool::laser);
    draw(Layer::outer, {at(5, 5)});
    controller.setTool(BlackboardTool::pen);
    draw(Layer::inner, {at(2, 2)});
    draw(Layer::mindmap, {at(3, 3)});
    const auto saved = controller.snapshot();
    // The outer layer holds a pen and a laser stroke at this moment, and only the pen stroke is
    // saved.
    EXPECT_EQ(saved.outer.size(), 1u);
    EXPECT_EQ(saved.inner.size(), 1u);

    controller.clearBoard();
    EXPECT_TRUE(controller.strokesOf(Layer::outer).empty());
    EXPECT_EQ(controller.strokesOf(Layer::mindmap).size(), 1u);
    // Opens a stroke so that the restore has one to end. It is replaced along with the layer's
    // other ink, and only the saved stroke, still with id 1, is left.
    controller.beginStroke(Layer::outer, at(7, 7));
    controller.restoreSnapshot(saved);
    EXPECT_EQ(idsOf(Layer::outer), (std::vector<int>{1}));
    EXPECT_FALSE(controller.activeStrokeLayer());
    // The restored ink has buffers of its own: drawing on never reaches the
    // snapshot.
    EXPECT_NE(controller.strokesOf(Layer::outer).front().bufferIdentity(), saved.outer.front().bufferIdentity());
    clock.advance(2s);
}

TEST_F(Board, disposeCancelsFadesAndDropsListeners) {
    controller.setTool(BlackboardTool::laser);
    draw(Layer::outer, {at(0, 0)});
    controller.dispose();
    const auto before = notifications;
    clock.advance(2s);
    controller.setPenWidth(4);
    EXPECT_EQ(notifications, before);
    // The laser stroke outlives its fade time because its timer was cancelled; disposing does not
    // remove ink.
    EXPECT_EQ(controller.strokesOf(Layer::outer).size(), 1u);
}

TEST(BlackboardEnums, textForms) {
    // The text is the type name, a dot and the enumerator, with no namespace.
    EXPECT_EQ(toString(BlackboardTool::laser), QStringLiteral("BlackboardTool.laser"));
    EXPECT_EQ(toString(BlackboardLayerKind::mindmap), QStringLiteral("BlackboardLayerKind.mindmap"));
}

}  // namespace
}  // namespace learning
