#include "spectrum_editor/views/mindmap/canvas/overlay_pointer_gate.h"

namespace mindmap::canvas {

bool OverlayPointerGate::admit(const QPointingDevice* device, QPointingDevice::PointerType kind, Phase phase) {
    if (!gateOn_) return true;
    bool allowed = otherDevicesAllowed_;
    switch (kind) {
    case QPointingDevice::PointerType::Generic:  // a mouse
    case QPointingDevice::PointerType::Pen:
    case QPointingDevice::PointerType::Eraser:
        allowed = true;
        drawing_.insert(device, true);
        break;
    case QPointingDevice::PointerType::Finger:
        if (device && device->type() == QInputDevice::DeviceType::TouchPad) {
            allowed = drawing_.value(device, otherDevicesAllowed_);
        } else {
            allowed = false;
            drawing_.insert(device, false);
        }
        break;
    default:
        allowed = drawing_.value(device, otherDevicesAllowed_);
        break;
    }
    if (phase == Phase::up || phase == Phase::cancel) drawing_.remove(device);
    return allowed;
}

}  // namespace mindmap::canvas
