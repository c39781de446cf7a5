/*
 * Places nodes and commits node edits through the edit notifier: each change is a function that
 * applyStructureEdit calls with a state and that returns the edit computed from it. A placement is
 * validated first and takes the node off the paste board before the edit is applied. Saving a
 * session runs in a fixed order: check the flows, commit the node, refresh its open previews, then
 * save locally or clear the unsaved flag. The previews are thus reloaded from the committed node.
 */
#include "spectrum_editor/session/placement/node_placement_flows.h"

#include "app/dialogs/page_context.h"
#include "app/state/problem_id_mapping.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/cloning/state_lookups.h"
#include "spectrum_editor/session/commit/commit_flows.h"
#include "spectrum_editor/session/commit/commit_intent.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/edits/node_placement.h"
#include "spectrum_editor/session/flows/solution_flow_save_check.h"
#include "spectrum_editor/session/history/problem_content_ref_ops.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/preview_content_updates.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"

namespace editor {

bool placeExistingNode(Container& container, const NodePtr& parent, const NodePtr& node, QWidget* context,
                       int position) {
    auto notifier = container.read(editMindmapProvider.notifier());
    const auto state = notifier->requireEditState(QStringLiteral("placeExistingNode"));
    const auto check = validateNodePlacement(*node, state.mindMapIndex(), parent.get());
    // A refusal returns before the paste board is touched, so a node that may not be placed stays
    // where it was.
    if (!check.allowed) {
        app::dialogs::WidgetPageContext(context).toast(QString::fromUtf16(kIllegalOperationTitle), check.message);
        return false;
    }
    removeFromPasteBoardIfPresent(container, node->id());
    // The detached ids are read after the node left the staging library, so
    // that a placement among the roots keeps it in the root order.
    const auto detached = notifier->detachedNodeIds();
    // The edit is computed from the state passed in, not from the one read for the check, which
    // dates from before the paste board removal.
    return notifier->applyStructureEdit([&](const EditMindmapState& current) -> std::optional<StructureEdit> {
        return placeExistingNodeEdit(current, detached, parent.get(), node, position);
    });
}

void addParentAbove(Container& container, const NodePtr& newParent, const NodePtr& root, const MindMapEdge& rootEntry) {
    auto notifier = container.read(editMindmapProvider.notifier());
    const auto detached = notifier->detachedNodeIds();
    notifier->applyStructureEdit([&](const EditMindmapState& state) -> std::optional<StructureEdit> {
        return addParentAboveEdit(state, detached, newParent, *root, rootEntry);
    });
}

void applyNodeEditResult(Container& container, const NodePtr& node, bool confirm, const std::vector<FlowPtr>& flows) {
    applyNodeEditResult(*container.read(editMindmapProvider.notifier()),
                        container.read(app::state::problemIdMappingProvider), node, confirm, flows);
}

// Commits the node as one structure edit: the node, its changed mark, its content references, the
// flows and the pending ids go in together, so that no state in between holds only some of them.
void applyNodeEditResult(EditMindmapNotifier& notifier, const app::state::ProblemIdMapping& problemIds,
                         const NodePtr& node, bool confirm, const std::vector<FlowPtr>& flows) {
    const ProblemIdMapping mapping(problemIds);
    notifier
        .applyStructureEdit([&](const EditMindmapState& state) -> std::optional<StructureEdit> {
            const auto& snapshot = state.snapshot();
            // The children come from the state being edited, since the editor's node may carry an
            // older list. The steps below use this refreshed node, not the one passed in.
            const auto refreshed = refreshNodeChildren(state, node);
            StructureEdit edit{.nodes = replaceOrAppendNode(snapshot.nodes(), refreshed),
                               .changedNodeIds = snapshot.changedNodeIds().with(refreshed->id()),
                               .problemContentNodeRefs =
                                   rebuildProblemContentRefs(snapshot.problemContentNodeRefs(), *refreshed)};
            // An empty list skips the reconciliation and leaves the edit's flow field at its
            // default.
            if (!flows.empty())
                edit.solutionFlows =
                    reconcileCommitFlows(snapshot.solutionFlows(), flows, mapping, refreshed->problems());
            const auto intent = commitIntentFor(confirm, snapshot.pendingNodeIds(), refreshed->id());
            // Reads the pending ids from the same snapshot as the intent above, so the two cannot
            // disagree on whether the node was pending.
            const auto update = pendingUpdateFor(snapshot.pendingNodeIds(), false, intent, refreshed->id());
            edit.pendingNodeIds = update.pendingNodeIds;
            edit.replaceCurrent = update.replaceCurrent;
            return edit;
        });
}

// The node, flows and page are taken by value, so the coroutine owns them across its await. The
// container is only referenced and must outlive the task.
QCoro::Task<> saveNodeEditSession(Container& container, NodePtr node, std::vector<FlowPtr> flows,
                                  std::shared_ptr<app::dialogs::PageContext> page) {
    if (!flows.empty()) {
        FlowValidationOptions options;
        options.childNodeIds.emplace(node->childrenIds().begin(), node->childrenIds().end());
        const auto check = SolutionFlowSaveCheck::build(options, flows);
        // Checked before anything is committed, so a blocking flow leaves the edit state as it
        // was. The toast names the first flow problem and needs a page that is still shown; the
        // error is thrown either way, so the caller learns of the refusal without a page too.
        if (check.isBlocking()) {
            if (page && page->isShown()) page->toast(QString::fromUtf16(kFlowMustFixToast) + check.mustFix.front());
            throw platform::StateError(QString::fromUtf16(kFlowMustFixError));
        }
        // From here on the list returned by the check is committed, not the caller's.
        flows = check.flows;
    }
    auto notifier = container.read(editMindmapProvider.notifier());
    const auto state = notifier->currentState();
    // Only a node still among the pending ids is confirmed; without an edit state this is false.
    const bool confirm = state && state->snapshot().pendingNodeIds().contains(node->id());
    applyNodeEditResult(container, node, confirm, flows);
    refreshPreviewsOfNode(container, node->id());
    if (!container.read(editorCapabilitiesProvider).canSaveAndSync)
        clearUnsavedFlagUnlessCapable(container);
    else
        co_await container.read(mindmapSaveServiceProvider.notifier())->saveLocal(true, page);
    // The container may have been disposed during the await, so that is asked first and the
    // notifier is read again. If the save throws, this line is not reached and the node stays
    // marked as edited since the last save.
    if (!container.isDisposed()) container.read(editMindmapProvider.notifier())->nodesEditedSinceSave.erase(node->id());
}

void clearUnsavedFlagUnlessCapable(Container& container) {
    // Asks for the capability itself, so it does nothing in a container that can save and sync,
    // whoever calls it.
    if (!container.read(editorCapabilitiesProvider).canSaveAndSync)
        container.read(editMindmapProvider.notifier())->clearUnsavedFlag();
}

}  // namespace editor
