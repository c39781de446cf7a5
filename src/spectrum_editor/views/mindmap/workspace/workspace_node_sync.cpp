#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"

#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace workspace {

bool WorkspaceDraftAccess::sessionHasPendingDraft(const editor::EditMindmapState& state, const Session& session) {
    if (seedHasPendingDraft(session)) return true;
    if (!session.draftNode) return false;
    const editor::NodePtr draft = session.draftNode();
    const editor::NodePtr mapped = state.findNode(session.nodeId());
    // A session of a node the map no longer holds is not pending.
    if (!draft || !mapped) return false;
    return nodeContentFingerprint(*draft) != nodeContentFingerprint(*mapped);
}

const AuthorNodeSyncVisualStateFamily& authorNodeSyncVisualStateProvider() {
    static const auto provider = makeAuthorNodeSyncVisualStateProvider<WorkspaceDraftAccess>(
        QStringLiteral("authorNodeSyncVisualStateProvider"), editor::nodeEditSessionStackProvider);
    return provider;
}

const PendingDraftNodeIdsProvider& pendingDraftNodeIdsProvider() {
    static const auto provider = makePendingDraftNodeIdsProvider<WorkspaceDraftAccess>(
        QStringLiteral("pendingDraftNodeIdsProvider"), editor::nodeEditSessionStackProvider);
    return provider;
}

}  // namespace workspace
