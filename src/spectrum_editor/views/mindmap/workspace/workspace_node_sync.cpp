/*
 * Decides whether an open node edit session holds a pending draft, and hands that one test to two
 * lazily built providers over the session stack, so that the cards' sync look and the set of
 * pending node ids agree.
 */
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"

#include "spectrum_editor/session/node_sessions/draft_detection.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace workspace {

bool WorkspaceDraftAccess::sessionHasPendingDraft(editor::EditMindmapNotifier* notifier,
                                                  const editor::EditMindmapState& state, const Session& session) {
    // The seed is asked first and can settle the answer alone; with a null notifier nothing else
    // is asked and the result is false.
    if (seedHasPendingDraft(session)) return true;
    return notifier && editor::DraftDetectionMixin::sessionHasPendingDraft(*notifier, state, session);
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
