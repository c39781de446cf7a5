/*
 * Turns one Qt pointer event into a batch of entries, one for each contact that has something to
 * report. pointerBatchOf reads the device once for its kind, then asks eventWideChange whether the
 * event type alone settles the change. If it does, that answer goes to all points; if not,
 * changeOfPoint decides from each point's state. Mouse, wheel, hover, gesture and cancel events
 * take the first path, ordinary touch and tablet contact the second. The helpers keep no state
 * between calls.
 */
#include "app/pointer/pointer_kind.h"

#include <QEvent>
#include <QInputDevice>
#include <QNativeGestureEvent>
#include <QPointerEvent>
#include <QPointingDevice>
#include <QWheelEvent>

namespace app::pointer {

namespace {

// The device type picks the kind. Only the pen types also look at the pointer type, since both
// ends of a pen can report the same device type.
PointerDeviceKind kindOf(const QPointingDevice* device) {
    if (device == nullptr) {
        return PointerDeviceKind::unknown;
    }
    switch (device->type()) {
    case QInputDevice::DeviceType::Mouse:
        return PointerDeviceKind::mouse;
    case QInputDevice::DeviceType::TouchScreen:
        return PointerDeviceKind::touch;
    case QInputDevice::DeviceType::TouchPad:
        return PointerDeviceKind::trackpad;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
    case QInputDevice::DeviceType::Puck:
        return device->pointerType() == QPointingDevice::PointerType::Eraser ? PointerDeviceKind::invertedStylus
                                                                              : PointerDeviceKind::stylus;
    default:
        return PointerDeviceKind::unknown;
    }
}

// Packs the device into the upper 32 bits and the contact into the lower 32, so point 1 on device
// 3 (12884901889) differs from point 1 on device 4 (17179869185). Without a device the upper half
// is zero.
std::int64_t pointerIdOf(const QPointingDevice* device, const QEventPoint& point) {
    const auto deviceId = device != nullptr ? static_cast<std::uint64_t>(device->systemId()) : 0U;
    // The point id passes through a 32-bit unsigned type first; widened straight from int, a
    // negative id would fill the upper half with ones and wipe out the device.
    return static_cast<std::int64_t>((deviceId << 32) | static_cast<std::uint32_t>(point.id()));
}

std::optional<PointerChange> changeOfPoint(QEventPoint::State state) {
    switch (state) {
    case QEventPoint::State::Pressed:
        return PointerChange::down;
    case QEventPoint::State::Updated:
        return PointerChange::move;
    case QEventPoint::State::Released:
        return PointerChange::up;
    default:
        // A contact that did not move reports nothing, as on the platform.
        return std::nullopt;
    }
}

std::optional<PointerChange> wheelChange(const QWheelEvent& wheel) {
    switch (wheel.phase()) {
    case Qt::ScrollBegin:
        return PointerChange::panZoomStart;
    case Qt::ScrollUpdate:
    // Momentum counts as further updates, so a pan runs on until ScrollEnd.
    case Qt::ScrollMomentum:
        return PointerChange::panZoomUpdate;
    case Qt::ScrollEnd:
        return PointerChange::panZoomEnd;
    default:
        // A wheel without phases is a scroll signal of a hovering pointer.
        return PointerChange::hover;
    }
}

PointerChange gestureChange(const QNativeGestureEvent& gesture) {
    switch (gesture.gestureType()) {
    case Qt::BeginNativeGesture:
        return PointerChange::panZoomStart;
    case Qt::EndNativeGesture:
        return PointerChange::panZoomEnd;
    default:
        return PointerChange::panZoomUpdate;
    }
}

// The change every point of the event shares, where the event type decides
// it rather than each point's state.
std::optional<PointerChange> eventWideChange(const QEvent& event) {
    switch (event.type()) {
    case QEvent::TouchCancel:
        return PointerChange::cancel;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
        return PointerChange::hover;
    // A mouse event's type says what happened; its point's state follows the
    // button argument, which moves do not fill in consistently.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return PointerChange::down;
    case QEvent::MouseButtonRelease:
        return PointerChange::up;
    case QEvent::MouseMove:
        // Qt sends MouseMove for hovering and dragging alike; the held buttons tell them apart.
        return static_cast<const QSinglePointEvent&>(event).buttons() == Qt::NoButton ? PointerChange::hover
                                                                                     : PointerChange::move;
    case QEvent::Wheel:
        return wheelChange(static_cast<const QWheelEvent&>(event));
    case QEvent::NativeGesture:
        return gestureChange(static_cast<const QNativeGestureEvent&>(event));
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<PointerBatch> pointerBatchOf(const QEvent& event) {
    // Makes the cast below valid. No value means the event is not a pointer event, while an empty
    // batch means a pointer event with nothing to report.
    if (!event.isPointerEvent()) {
        return std::nullopt;
    }
    const auto& pointerEvent = static_cast<const QPointerEvent&>(event);
    const auto* device = pointerEvent.pointingDevice();
    const auto kind = kindOf(device);
    const auto shared = eventWideChange(event);
    PointerBatch batch;
    batch.reserve(static_cast<std::size_t>(pointerEvent.pointCount()));
    for (const auto& point : pointerEvent.points()) {
        // The event-wide answer wins over the point's state. A touch update with one finger moving
        // and one resting has none, so the states decide and one entry results.
        const auto change = shared ? shared : changeOfPoint(point.state());
        if (change) {
            batch.push_back({*change, kind, pointerIdOf(device, point)});
        }
    }
    return batch;
}

}  // namespace app::pointer
