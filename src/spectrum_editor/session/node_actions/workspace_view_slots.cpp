/*
 * Holds the view registry and the guide status as process-wide objects, each built on first use,
 * and raises the error for an empty slot.
 */
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"

#include "platform/core/failure.h"

namespace editor {

WorkspaceViewSlots& workspaceViewSlots() {
    static WorkspaceViewSlots registry;
    return registry;
}

void throwEmptySlot(const char* name) {
    throw platform::StateError(QStringLiteral("The workspace view slot %1 is not registered").arg(QLatin1String(name)));
}

UserGuideStatus& userGuideStatus() {
    static UserGuideStatus status;
    return status;
}

}  // namespace editor
