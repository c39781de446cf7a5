/*
 * Opens a node's snapshot page through the view slot registered for it, so this code needs no
 * knowledge of the page's widget. The second function fills the request from the spectrum in edit
 * and binds the page's actions to the two restore functions, then hands it to the first.
 */
#include "spectrum_editor/session/restore/node_snapshot_page.h"

#include "platform/state/container.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/restore/node_snapshot_restore.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QPointer>

namespace editor {

QCoro::Task<> openNodeSnapshotPage(QWidget* context, NodeSnapshotPageRequest request) {
    const auto& build = requireSlot(workspaceViewSlots().nodeSnapshotPage, "nodeSnapshotPage");
    // The request is moved into the builder, which thus owns what it needs however long the page
    // stays open.
    co_await pushPageRoute(context, [&build, request = std::move(request)](Container& container) {
        return build(container, request);
    });
}

QCoro::Task<> openNodeSnapshotPageFor(QWidget* context, Container& container, NodePtr node, bool viewFlag,
                                      bool branchRestorable) {
    const auto state = container.read(editMindmapProvider.notifier())->currentState();
    if (!state || !node) co_return;
    // The actions run later, from the open page, when the widget below may be gone; the guard then
    // reads as null.
    const QPointer<QWidget> guard(context);
    NodeSnapshotPageRequest request{
        .index = state->mindMapIndexPtr(),
        .viewFlag = viewFlag,
        .node = node,
        .restoreNode = [guard, &container, node, viewFlag](SnapshotLayer layer) -> QCoro::Task<> {
            co_await restoreNodeFromSnapshot(guard, container, node, layer, viewFlag);
        },
        .spectrumId = spectrumIdOfState(container, *state)};
    // Left unset otherwise, and an empty function is what tells the page not to offer the branch
    // restore.
    if (branchRestorable)
        request.restoreBranch = [guard, &container, node]() -> QCoro::Task<> {
            (void)restoreBranchFromSnapshot(guard, container, node);
            co_return;
        };
    co_await openNodeSnapshotPage(context, std::move(request));
}

}  // namespace editor
