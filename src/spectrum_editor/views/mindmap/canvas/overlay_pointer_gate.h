#pragma once

class QEvent;

namespace mindmap::canvas {

// Which pointers may reach a gated overlay (the presentation whiteboard over
// the map); a refused pointer passes through to the map below. It asks the
// shell's pointer-kind gate (`app::pointer::admitCurrentPointer`) with
// `gateOn` and `otherDevicesAllowed`: with the gate off every pointer passes;
// with it on a mouse or a stylus passes and a touch does not (both remembered
// per pointer until it ends), and any other kind (a trackpad) gets what was
// remembered for its pointer, or else `otherDevicesAllowed`.
class OverlayPointerGate {
public:
    OverlayPointerGate(bool gateOn = false, bool otherDevicesAllowed = false)
        : gateOn_(gateOn), otherDevicesAllowed_(otherDevicesAllowed) {}

    // Whether the pointer of `event`, now dispatched, may reach the overlay.
    // The application's pointer-kind tracking names the current pointer while
    // it dispatches a batch; an event that arrives outside such a batch (sent
    // straight to the canvas, or under an application without the tracking)
    // is tracked as a batch of its own, so the gate never judges a pointer it
    // was not told about.
    [[nodiscard]] bool admit(const QEvent& event) const;

    [[nodiscard]] bool gateOn() const { return gateOn_; }
    [[nodiscard]] bool otherDevicesAllowed() const { return otherDevicesAllowed_; }

private:
    bool gateOn_;
    bool otherDevicesAllowed_;
};

}  // namespace mindmap::canvas
