#pragma once

#include "platform/state/container.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/views/workspace/logic/node_edit_session_pin.h"

namespace workspace {

// What the workspace's pins reach of the editing session's stack.
struct WorkspacePinAccess {
    using Anchor = editor::NodeEditSessionStackPinAnchor;
    static const auto& registryProvider() { return editor::nodeEditSessionStackPinRegistryProvider; }
    static void pin(editor::NodeEditSessionStackPinRegistryNotifier& notifier, Anchor anchor) { notifier.pin(anchor); }
    static void unpin(editor::NodeEditSessionStackPinRegistryNotifier& notifier, Anchor anchor) {
        notifier.unpin(anchor);
    }
    static void readStack(const platform::state::WeakContainer& container) {
        (void)container.read(editor::nodeEditSessionStackProvider);
    }
};

// NodeEditSessionStackPinScope: the pin a view holds while it is shown.
using NodeEditSessionStackPinScope = PinNodeEditSessionAfterFrame<WorkspacePinAccess>;

}  // namespace workspace
