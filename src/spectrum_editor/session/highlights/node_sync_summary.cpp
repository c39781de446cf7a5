/*
 * Decides whether a node or the whole workspace has something to save or to sync, and which
 * commands are offered. State flags, drafts and nodes are first gathered into NodeSyncInputs, then
 * nodeSyncSummaryOf reduces them to two needs and one visual state. The workspace and the single
 * node card share that last step, so the same facts give the same answer in both places.
 */
#include "spectrum_editor/session/highlights/node_sync_summary.h"

#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/mindmap_editor_capabilities.h"

#include <algorithm>

namespace editor {

// Sections and directories answer false before their problems are looked at. For other kinds a
// single problem without a content id, or marked for update, is enough.
bool needsSavingOfProblems(const models::ServerNode& node) {
    if (node.kind() == models::ServerNodeKind::section || node.kind() == models::ServerNodeKind::directory)
        return false;
    return std::any_of(node.problems().begin(), node.problems().end(),
                       [](const ProblemPtr& problem) { return !problem->contentId() || problem->needUpdate(); });
}

NodeSyncSummary nodeSyncSummaryOf(const NodeSyncInputs& inputs) {
    NodeSyncSummary summary{.hasOpenDrafts = inputs.hasOpenDrafts};
    summary.needsSave = !inputs.isAllSavedLocally || inputs.hasOpenDrafts || inputs.hasPendingNodes;
    // The nodes' problems are tested even when the caller reports everything as synced:
    // isFullySynced true with one problem lacking a content id still gives needsSync and
    // savedNotSynced.
    summary.needsSync = !inputs.isFullySynced || inputs.hasPendingNodes ||
                        std::any_of(inputs.dirtyNodes.begin(), inputs.dirtyNodes.end(),
                                    [](const NodePtr& node) { return needsSavingOfProblems(*node); });
    // Drafts and pending nodes win over needsSync, since both states would otherwise read as
    // savedNotSynced.
    summary.visualState = inputs.hasOpenDrafts || inputs.hasPendingNodes ? NodeSyncVisualState::unsavedDraft
                          : summary.needsSync                            ? NodeSyncVisualState::savedNotSynced
                                                                         : NodeSyncVisualState::synced;
    return summary;
}

bool stagingLibraryChanged(const EditMindmapState* state, const std::vector<Uuid>& stagingIds) {
    // The comparison is by position, so the same ids in another order count as a change.
    return state && state->pastedNodeIds().vector() != stagingIds;
}

NodeSyncInputs workspaceSyncInputs(const EditMindmapState& state, bool hasPendingDraft, bool stagingChanged) {
    const auto& snapshot = state.snapshot();
    NodeSyncInputs inputs;
    // Changed and pending ids are taken as they are, so ids without a node in the snapshot are
    // included too; the loop below can only add ids of nodes that are there.
    std::vector<Uuid> ids = snapshot.changedNodeIds().ids();
    ids.insert(ids.end(), snapshot.pendingNodeIds().begin(), snapshot.pendingNodeIds().end());
    for (const auto& node : snapshot.nodes())
        if (snapshot.changedNodeIds().contains(node->id()) || needsSavingOfProblems(*node)) {
            inputs.dirtyNodes.push_back(node);
            ids.push_back(node->id());
        }
    inputs.ids = IdSet::of(ids);
    inputs.hasOpenDrafts = hasPendingDraft;
    inputs.hasPendingNodes = !snapshot.pendingNodeIds().empty();
    // A staging change counts against the local save but not against the sync below. If it is the
    // only change, needsSave is true while needsSync stays false and the visual state stays
    // synced.
    inputs.isAllSavedLocally = state.isSavedLocally() && !state.hasUnsavedChanges() && !hasPendingDraft &&
                               !inputs.hasPendingNodes && !stagingChanged;
    inputs.isFullySynced =
        state.isSynced() && !state.hasUnsavedChanges() && !hasPendingDraft && !inputs.hasPendingNodes;
    return inputs;
}

NodeSyncSummary workspaceSyncSummary(const EditMindmapState& state, bool hasPendingDraft, bool stagingChanged) {
    return nodeSyncSummaryOf(workspaceSyncInputs(state, hasPendingDraft, stagingChanged));
}

NodeSyncSummary nodeSyncSummaryForNode(const NodePtr& node, bool hasOpenDraft, bool isPending, bool isSavedLocally,
                                       bool isInSync) {
    // The node is passed as dirty whatever its state; only its problems are tested, so a node
    // without unsaved problems adds nothing. The node must not be null.
    return nodeSyncSummaryOf({.ids = IdSet::of({node->id()}),
                              .dirtyNodes = {node},
                              .hasOpenDrafts = hasOpenDraft,
                              .hasPendingNodes = isPending,
                              .isAllSavedLocally = isSavedLocally,
                              .isFullySynced = isInSync});
}

bool saveCommandEnabled(const MindmapEditorCapabilities& capabilities, const EditMindmapState* state,
                        bool isRollbackMode, bool hasPendingDraft, const std::vector<Uuid>& stagingIds) {
    // The null test has to come before the summary, which dereferences the state.
    if (!capabilities.canSaveAndSync || !state || isRollbackMode) return false;
    return workspaceSyncSummary(*state, hasPendingDraft, stagingLibraryChanged(state, stagingIds)).needsSave;
}

bool addRootCommandEnabled(const MindmapEditorCapabilities& capabilities, const EditMindmapState* state,
                           bool isRollbackMode) {
    return capabilities.canEditStructure && state && !isRollbackMode;
}

}  // namespace editor
