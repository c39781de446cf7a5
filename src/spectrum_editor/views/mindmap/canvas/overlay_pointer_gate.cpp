/*
 * Lets every pointer through while the gate is off; otherwise asks the shell's gate about the
 * current pointer, first making the event's own pointer current when none is and the event yields
 * a batch.
 */
#include "spectrum_editor/views/mindmap/canvas/overlay_pointer_gate.h"

#include "app/pointer/pointer_kind.h"

namespace mindmap::canvas {

bool OverlayPointerGate::admit(const QEvent& event) const {
    namespace pointer = app::pointer;
    if (!gateOn_) return true;
    if (pointer::pointerState().currentPointerId) return pointer::admitCurrentPointer(gateOn_, otherDevicesAllowed_);
    const auto batch = pointer::pointerBatchOf(event);
    if (!batch) return pointer::admitCurrentPointer(gateOn_, otherDevicesAllowed_);
    bool admitted = false;
    pointer::trackPointerKinds(*batch, [&](const pointer::PointerBatch&) {
        admitted = pointer::admitCurrentPointer(gateOn_, otherDevicesAllowed_);
    });
    return admitted;
}

}  // namespace mindmap::canvas
