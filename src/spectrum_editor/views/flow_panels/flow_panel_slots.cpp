#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"

namespace workspace {

// One shared instance, built on first use, for registering and reading.
FlowPanelSlots& flowPanelSlots() {
    static FlowPanelSlots slots_;
    return slots_;
}

}  // namespace workspace
