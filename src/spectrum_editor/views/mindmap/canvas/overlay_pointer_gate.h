#pragma once

#include <QHash>
#include <QPointingDevice>

namespace mindmap::canvas {

// Which pointers may reach a gated overlay (the presentation whiteboard over
// the map); a refused pointer passes through to the map below. With the gate
// off every pointer passes. With it on, a mouse or a stylus passes and its
// device is remembered as a drawing device; a touch does not, and its device
// is remembered as a non-drawing one; any other kind (a trackpad) gets what
// was remembered for its device, or else `otherDevicesAllowed`. A device is
// forgotten once its pointer goes up or is cancelled.
//
// The shell's process-wide pointer-kind tracking, which remembers the last
// down, move or pan-zoom event of every packet the application dispatches,
// is not built yet; this gate remembers what the canvas itself receives.
class OverlayPointerGate {
public:
    OverlayPointerGate(bool gateOn = false, bool otherDevicesAllowed = false)
        : gateOn_(gateOn), otherDevicesAllowed_(otherDevicesAllowed) {}

    enum class Phase { down, move, up, cancel };

    // Whether the pointer now dispatched may reach the overlay.
    [[nodiscard]] bool admit(const QPointingDevice* device, QPointingDevice::PointerType kind, Phase phase);

    [[nodiscard]] bool gateOn() const { return gateOn_; }
    [[nodiscard]] bool otherDevicesAllowed() const { return otherDevicesAllowed_; }

private:
    bool gateOn_;
    bool otherDevicesAllowed_;
    QHash<const QPointingDevice*, bool> drawing_;
};

}  // namespace mindmap::canvas
