/*
 * Turns Qt pointer events into what a drawing surface needs: the kind of device, whether it may
 * draw in the current mode, and a stroke point with a usable pressure. The mode resolves to a
 * profile, and profile and kind together decide admission. The functions keep no state.
 */
#include "learning/blackboard/blackboard_pointer_rules.h"

#include <QEvent>
#include <QEventPoint>
#include <QInputDevice>
#include <QPointerEvent>

#include <algorithm>

namespace learning {

BlackboardPointerProfile resolveBlackboardPointerProfile(BlackboardMode mode) {
    return mode == BlackboardMode::drawing ? BlackboardPointerProfile::desktopDrawing : BlackboardPointerProfile::disabled;
}

bool blackboardPointerAllowed(BlackboardPointerProfile profile, std::optional<PointerDeviceKind> kind) {
    return profile == BlackboardPointerProfile::desktopDrawing && app::pointer::isDrawingKind(kind);
}

// The first pointer of the batch speaks for the whole event.
std::optional<PointerDeviceKind> pointerKindOf(const QEvent& event) {
    const auto batch = app::pointer::pointerBatchOf(event);
    if (!batch || batch->empty()) return std::nullopt;
    return batch->front().kind;
}

bool isInvertedStylus(const QEvent& event) { return pointerKindOf(event) == PointerDeviceKind::invertedStylus; }

BlackboardPoint blackboardStrokePoint(QPointF boardPosition, std::optional<double> reportedPressure) {
    // Zero or negative pressure counts as not reported: 0.0 gives 0.5, 0.3 stays 0.3 and 1.4
    // becomes 1.0.
    const auto pressure = reportedPressure && *reportedPressure > 0 ? std::min(*reportedPressure, 1.0) : 0.5;
    return {boardPosition, pressure};
}

BlackboardPoint blackboardStrokePoint(QPointF boardPosition, const QPointerEvent& event) {
    const auto* device = event.pointingDevice();
    std::optional<double> pressure;
    // The point count is tested first because front() on an empty list is undefined.
    if (device && device->hasCapability(QInputDevice::Capability::Pressure) && event.pointCount() > 0) {
        pressure = event.points().front().pressure();
    }
    return blackboardStrokePoint(boardPosition, pressure);
}

QPointF toBoardPosition(QPointF paintOffset, BlackboardLayerKind layer, QPointF local) {
    // Reverses the painter's shift: local y 40 under an offset of 300 is stored as 340 and painted
    // at 40 again.
    if (layer == BlackboardLayerKind::outer && !paintOffset.isNull()) return local + paintOffset;
    return local;
}

}  // namespace learning
