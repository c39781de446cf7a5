/*
 * Holds the page's registries as function-local statics, created on first use, so registration at
 * start-up and later lookups reach the same objects.
 */
#include "spectrum_editor/views/workspace/workspace_page_slots.h"

#include <QWidget>

namespace workspace {

WorkspacePageSlots& workspacePageSlots() {
    static WorkspacePageSlots pageSlots;
    return pageSlots;
}

PendingUploadsLeaveCheck& pendingUploadsLeaveCheck() {
    static PendingUploadsLeaveCheck check;
    return check;
}

QWidget* emptySlotArea(const QString& name) {
    auto* area = new QWidget;
    area->setObjectName(name);
    return area;
}

}  // namespace workspace
