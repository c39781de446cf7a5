/*
 * Runs the node panel's actions by handing the work to the session's editing, saving and deletion
 * flows. Each action is a coroutine, so the state it started from can change during an await; the
 * container is checked for disposal before it is used for a follow-up step such as selecting a
 * node.
 */
#include "spectrum_editor/session/node_actions/node_panel_actions.h"

#include "platform/state/container.h"
#include "spectrum_editor/session/deletion/branch_delete.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/node_actions/new_node_drafts.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

QCoro::Task<> openNodeEditorPageFromPanel(QWidget* panelContext, Container& container, NodePtr node) {
    QPointer<QWidget> guard(panelContext);
    // `true` requires the node to be live at commit, so an edit to a node trashed while the page
    // was open is not written.
    co_await openNodeEditorForNode(panelContext, container, std::move(node), 0, true);
    if (guard) popToEditorPage(guard);
}

QCoro::Task<> addNodeOfKindAndEdit(QWidget* context, Container& container, NodePlacement place, int position,
                                   models::ServerNodeKind kind, NodePtr prepared) {
    auto notifier = container.read(editMindmapProvider.notifier());
    (void)notifier->requireEditState(QStringLiteral("新增节点"));
    auto saveService = container.read(mindmapSaveServiceProvider.notifier());
    if (prepared) {
        co_await place(prepared, position);
        co_await saveService->saveLocalSilently();
        co_return;
    }
    const auto draft = newNodeDraftOfKind(kind, readEditSpectrumOwnerId(container));
    co_await place(draft, position);
    // Saved before the editor opens, so the placed node does not depend on the edit page being
    // confirmed.
    co_await saveService->saveLocalSilently();
    QPointer<QWidget> guard(context);
    if (!guard || container.isDisposed()) co_return;
    co_await openNodeEditorForNode(guard, container, draft, 0, false);
    if (guard) popToEditorPage(guard);
}

QCoro::Task<> deleteBranchFromPanel(QWidget* panelContext, Container& container, NodePtr node, NodePtr parent) {
    co_await deleteBranchFlow(panelContext, std::move(node), std::move(parent), container, true);
}

QCoro::Task<> commitNodeEditAndSelect(Container& container, NodeEditResult result, QPointer<QWidget> context) {
    const auto value = container.read(editMindmapProvider);
    const auto* state = value.valueOrNull();
    // Checked here, with `false` passed to commitEditedNode below, because a node that is gone
    // must be neither written nor selected, and the pane must stay as it is. The result's
    // clearSeed is not run on this path.
    if (!state || !isLiveNode(*state, result.node->id())) {
        showNodeSaveFailedToast(context);
        co_return;
    }
    // Taken before `result` is moved away, since the selection after the commit still needs the
    // id.
    const auto nodeId = result.node->id();
    co_await commitEditedNode(container, std::move(result), context, false);
    if (container.isDisposed()) co_return;
    container.read(workspaceSelectedNodeProvider.notifier())->select(nodeId);
    container.read(workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
}

}  // namespace editor
