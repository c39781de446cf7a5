/*
 * Builds Qt events by hand and checks the batch that pointerBatchOf makes of each. The change
 * comes from the event type together with its buttons, scroll phase or point state, the kind from
 * the device, and the id from device and point together. No event loop or widget takes part; the
 * events are passed straight to the function. An event that is no pointer event gives an empty
 * optional, so tests check the optional before reading records.
 */
#include "app/pointer/pointer_kind.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace app::pointer {
namespace {

using Change = PointerChange;
using Kind = PointerDeviceKind;

// Makes a device for up to 10 points and 3 buttons. Events hold a plain pointer to it, so the
// caller must keep the returned owner alive as long as its events.
std::unique_ptr<QPointingDevice> device(const char* name, qint64 id, QInputDevice::DeviceType type,
                                        QPointingDevice::PointerType pointer) {
    return std::make_unique<QPointingDevice>(QString::fromLatin1(name), id, type, pointer,
                                             QInputDevice::Capability::Position, 10, 3);
}

// Device id in the upper 32 bits, point id in the lower 32: device 9 with point 1 gives
// 38654705665. The unsigned cast stops a negative point id from spreading its sign over the device
// bits.
std::int64_t idOf(qint64 deviceId, int pointId) { return (deviceId << 32) | static_cast<std::uint32_t>(pointId); }

// The held buttons split one event type in two: a mouse move with the left button down is a move,
// and with no button down a hover.
TEST(QtPointerBatchTest, MouseButtonsAndMovesMapToChanges) {
    const auto mouse = device("mouse", 7, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic);
    struct Case {
        QEvent::Type type;
        Qt::MouseButtons buttons;
        Change change;
    };
    for (const auto& c : {Case{QEvent::MouseButtonPress, Qt::LeftButton, Change::down},
                          Case{QEvent::MouseMove, Qt::LeftButton, Change::move},
                          Case{QEvent::MouseMove, Qt::NoButton, Change::hover},
                          Case{QEvent::MouseButtonRelease, Qt::NoButton, Change::up}}) {
        // The button argument is the left one in every row, even for moves, so the result can
        // depend just on the type and on the buttons still held. After a release none is held.
        const QMouseEvent event(c.type, {3, 4}, {3, 4}, Qt::LeftButton, c.buttons, Qt::NoModifier, mouse.get());
        const auto batch = pointerBatchOf(event);
        ASSERT_TRUE(batch);
        ASSERT_EQ(batch->size(), 1U);
        EXPECT_EQ(batch->front().change, c.change) << c.type;
        EXPECT_EQ(batch->front().kind, Kind::mouse);
        EXPECT_EQ(batch->front().pointerId, idOf(7, event.points().front().id()));
    }
}

// Three points give two records, since the stationary point 2 has nothing to report. The others
// keep their order and their own change.
TEST(QtPointerBatchTest, TouchPointsKeepTheirOwnChangeAndCancelEndsAll) {
    auto screen = device("screen", 9, QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger);
    const QList<QEventPoint> points = {QEventPoint(1, QEventPoint::State::Pressed, {1, 1}, {1, 1}),
                                       QEventPoint(2, QEventPoint::State::Stationary, {2, 2}, {2, 2}),
                                       QEventPoint(3, QEventPoint::State::Released, {3, 3}, {3, 3})};
    const QTouchEvent touch(QEvent::TouchUpdate, screen.get(), Qt::NoModifier, points);
    const auto batch = pointerBatchOf(touch);
    ASSERT_TRUE(batch);
    const PointerBatch expected = {{Change::down, Kind::touch, idOf(9, 1)}, {Change::up, Kind::touch, idOf(9, 3)}};
    EXPECT_EQ(*batch, expected);

    // The point's own state is Updated, but the type of the event outweighs it and the record
    // becomes a cancel.
    const QTouchEvent cancel(QEvent::TouchCancel, screen.get(), Qt::NoModifier,
                             {QEventPoint(4, QEventPoint::State::Updated, {1, 1}, {1, 1})});
    const auto cancelled = pointerBatchOf(cancel);
    ASSERT_TRUE(cancelled);
    ASSERT_EQ(cancelled->size(), 1U);
    EXPECT_EQ(cancelled->front().change, Change::cancel);
}

// Momentum counts as an update because it continues the same pan. A wheel event without a phase
// has no start or end to pair, so it becomes a hover, which does not name a current pointer in
// trackPointerKinds.
TEST(QtPointerBatchTest, WheelPhasesAndNativeGesturesArePanZoom) {
    auto pad = device("pad", 11, QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger);
    struct Case {
        Qt::ScrollPhase phase;
        Change change;
    };
    for (const auto& c : {Case{Qt::ScrollBegin, Change::panZoomStart}, Case{Qt::ScrollUpdate, Change::panZoomUpdate},
                          Case{Qt::ScrollMomentum, Change::panZoomUpdate}, Case{Qt::ScrollEnd, Change::panZoomEnd},
                          Case{Qt::NoScrollPhase, Change::hover}}) {
        const QWheelEvent wheel({1, 1}, {1, 1}, {0, 3}, {0, 0}, Qt::NoButton, Qt::NoModifier, c.phase, false,
                                Qt::MouseEventNotSynthesized, pad.get());
        const auto batch = pointerBatchOf(wheel);
        ASSERT_TRUE(batch);
        ASSERT_EQ(batch->size(), 1U);
        EXPECT_EQ(batch->front().change, c.change) << c.phase;
        // The device type decides: the pad reports fingers as its pointer type, yet its records
        // are trackpad and not touch.
        EXPECT_EQ(batch->front().kind, Kind::trackpad);
    }
    struct GestureCase {
        Qt::NativeGestureType type;
        Change change;
    };
    for (const auto& c : {GestureCase{Qt::BeginNativeGesture, Change::panZoomStart},
                          GestureCase{Qt::ZoomNativeGesture, Change::panZoomUpdate},
                          GestureCase{Qt::PanNativeGesture, Change::panZoomUpdate},
                          GestureCase{Qt::EndNativeGesture, Change::panZoomEnd}}) {
        // Finger count, value and delta are the same for each row, so the expected change can come
        // just from the gesture type.
        const QNativeGestureEvent gesture(c.type, pad.get(), 2, {1, 1}, {1, 1}, {1, 1}, 0.5, {0, 0});
        const auto batch = pointerBatchOf(gesture);
        ASSERT_TRUE(batch);
        ASSERT_EQ(batch->size(), 1U);
        EXPECT_EQ(batch->front().change, c.change) << c.type;
    }
}

// The kind needs both the device type and the pointer type. A stylus device is a stylus with a pen
// tip and an inverted stylus with an eraser, an airbrush counts as a stylus, and an unknown
// generic device stays unknown.
TEST(QtPointerBatchTest, StylusEndsAndHoverEvents) {
    auto pen = device("pen", 13, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen);
    auto eraser = device("eraser", 14, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser);
    auto airbrush = device("air", 15, QInputDevice::DeviceType::Airbrush, QPointingDevice::PointerType::Pen);
    auto other = device("keys", 16, QInputDevice::DeviceType::Unknown, QPointingDevice::PointerType::Generic);
    // value() throws when there is no batch, so a tablet event that is not recognised fails the
    // test instead of reading an empty optional.
    const auto kindFor = [](QPointingDevice* dev, QEvent::Type type) {
        const QTabletEvent event(type, dev, {1, 1}, {1, 1}, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                                 Qt::LeftButton);
        return pointerBatchOf(event).value();
    };
    EXPECT_EQ(kindFor(pen.get(), QEvent::TabletPress).front().kind, Kind::stylus);
    EXPECT_EQ(kindFor(eraser.get(), QEvent::TabletPress).front().kind, Kind::invertedStylus);
    EXPECT_EQ(kindFor(airbrush.get(), QEvent::TabletMove).front().kind, Kind::stylus);
    EXPECT_EQ(kindFor(other.get(), QEvent::TabletPress).front().kind, Kind::unknown);
    // Hover wins here although the event carries pressure and a held left button; coming near the
    // surface is not contact.
    EXPECT_EQ(kindFor(pen.get(), QEvent::TabletEnterProximity).front().change, Change::hover);

    // No device is given, so the test checks the change and leaves the kind open.
    const QHoverEvent hover(QEvent::HoverMove, {1, 1}, {1, 1}, {0, 0});
    const auto hovered = pointerBatchOf(hover);
    ASSERT_TRUE(hovered);
    ASSERT_FALSE(hovered->empty());
    EXPECT_EQ(hovered->front().change, Change::hover);

    const QEvent plain(QEvent::Paint);
    EXPECT_FALSE(pointerBatchOf(plain));
}

}  // namespace
}  // namespace app::pointer
