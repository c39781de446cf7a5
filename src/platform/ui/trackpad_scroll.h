#pragma once

class QWheelEvent;

namespace platform::ui {

// A scroll from a trackpad rather than a mouse wheel: a touchpad device, or
// a scroll with phases (which only trackpads report). The canvases pan on
// one and zoom on the other.
[[nodiscard]] bool isTrackpadScroll(const QWheelEvent& event);

}  // namespace platform::ui
