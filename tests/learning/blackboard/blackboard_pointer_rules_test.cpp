/*
 * Checks the rules that turn a pointer event into board input, without a controller or widgets:
 * the mode picks a profile, the profile decides which devices may draw, and an accepted event
 * becomes a point with pressure and a board position. Each rule is called as a plain function on
 * values or hand-built Qt events, so the tests share no state and can run in any order.
 */
#include "learning/blackboard/blackboard_pointer_rules.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

#include <gtest/gtest.h>

namespace learning {
namespace {

TEST(BlackboardPointerRules, onlyDrawingModeDrawsAndOnlyWithMouseAndStylus) {
    EXPECT_EQ(resolveBlackboardPointerProfile(BlackboardMode::drawing), BlackboardPointerProfile::desktopDrawing);
    EXPECT_EQ(resolveBlackboardPointerProfile(BlackboardMode::preserveScroll), BlackboardPointerProfile::disabled);
    EXPECT_EQ(resolveBlackboardPointerProfile(BlackboardMode::hidden), BlackboardPointerProfile::disabled);

    struct Row {
        PointerDeviceKind kind;
        bool draws;
    };
    // Each device kind is tried against both profiles: the drawing profile must match the row, and
    // the disabled one must refuse them all.
    for (const auto& row : {Row{PointerDeviceKind::mouse, true}, Row{PointerDeviceKind::stylus, true},
                            Row{PointerDeviceKind::invertedStylus, true}, Row{PointerDeviceKind::touch, false},
                            Row{PointerDeviceKind::trackpad, false}, Row{PointerDeviceKind::unknown, false}}) {
        EXPECT_EQ(blackboardPointerAllowed(BlackboardPointerProfile::desktopDrawing, row.kind), row.draws);
        EXPECT_FALSE(blackboardPointerAllowed(BlackboardPointerProfile::disabled, row.kind));
    }
    // A pointer whose kind is not known to the caller is refused even while drawing.
    EXPECT_FALSE(blackboardPointerAllowed(BlackboardPointerProfile::desktopDrawing, std::nullopt));
}

TEST(BlackboardPointerRules, pressureComesOnlyFromDevicesThatReportIt) {
    EXPECT_DOUBLE_EQ(blackboardStrokePoint({}, std::nullopt).pressure, 0.5);
    // A reported zero counts as no pressure and gives the default 0.5, as a missing value does.
    // Values above 1 are cut to 1, so 1.7 becomes 1.0.
    EXPECT_DOUBLE_EQ(blackboardStrokePoint({}, 0.0).pressure, 0.5);
    EXPECT_DOUBLE_EQ(blackboardStrokePoint({}, 0.3).pressure, 0.3);
    EXPECT_DOUBLE_EQ(blackboardStrokePoint({}, 1.7).pressure, 1.0);

    // Qt reports a pressed mouse at 1.0; the board takes 0.5 from it.
    const QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    EXPECT_DOUBLE_EQ(blackboardStrokePoint({3, 4}, press).pressure, 0.5);

    const QPointingDevice pen(QStringLiteral("pen"), 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const QTabletEvent stroke(QEvent::TabletMove, &pen, QPointF(1, 1), QPointF(1, 1), 0.25, 0, 0, 0, 0, 0, Qt::NoModifier,
                              Qt::LeftButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(blackboardStrokePoint({1, 1}, stroke).pressure, 0.25);
    EXPECT_FALSE(isInvertedStylus(stroke));

    // Matches the pen above in device type and capabilities. The pointer type is what marks it as
    // the inverted end.
    const QPointingDevice eraser(QStringLiteral("eraser"), 8, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Eraser,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const QTabletEvent rub(QEvent::TabletPress, &eraser, QPointF(1, 1), QPointF(1, 1), 0.8, 0, 0, 0, 0, 0, Qt::NoModifier,
                           Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(isInvertedStylus(rub));
}

TEST(BlackboardPointerRules, onlyOuterInkShiftsByThePaintOffset) {
    // The outer layer adds the offset, 5 + 40 = 45, while the inner layer ignores it. A default
    // offset is zero and leaves the position unchanged.
    EXPECT_EQ(toBoardPosition({0, 40}, BlackboardLayerKind::outer, {5, 5}), QPointF(5, 45));
    EXPECT_EQ(toBoardPosition({0, 40}, BlackboardLayerKind::inner, {5, 5}), QPointF(5, 5));
    EXPECT_EQ(toBoardPosition({}, BlackboardLayerKind::outer, {5, 5}), QPointF(5, 5));
}

}  // namespace
}  // namespace learning
