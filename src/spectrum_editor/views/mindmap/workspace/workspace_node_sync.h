#pragma once

#include "spectrum_editor/session/node_sessions/node_edit_session.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/views/workspace/logic/node_sync_state.h"
#include "spectrum_editor/views/workspace/logic/node_sync_state_provider.h"
#include "spectrum_editor/views/workspace/logic/pending_node_drafts.h"

namespace workspace {

// What the workspace's sync looks read of an open node edit session: the
// session's full draft detection, so that a node only opened (its draft
// holding the problem contents the map has not loaded) is not pending.
struct WorkspaceDraftAccess {
    using Session = editor::NodeEditSession;
    static editor::Uuid nodeId(const Session& session) { return session.nodeId(); }
    static bool seedHasPendingDraft(const Session& session) {
        return session.seed && editor::seedHasPendingDraft(*session.seed);
    }
    static bool sessionHasPendingDraft(editor::EditMindmapNotifier* notifier, const editor::EditMindmapState& state,
                                       const Session& session);
};

// The node's sync look on the workspace's cards. Made on first use: the
// session stack they watch is a provider of another library, which may not
// be initialised yet while this one's statics are.
using AuthorNodeSyncVisualStateFamily = decltype(makeAuthorNodeSyncVisualStateProvider<WorkspaceDraftAccess>(
    QString(), editor::nodeEditSessionStackProvider));
[[nodiscard]] const AuthorNodeSyncVisualStateFamily& authorNodeSyncVisualStateProvider();
// The ids of the nodes whose open session holds a pending draft.
using PendingDraftNodeIdsProvider = decltype(makePendingDraftNodeIdsProvider<WorkspaceDraftAccess>(
    QString(), editor::nodeEditSessionStackProvider));
[[nodiscard]] const PendingDraftNodeIdsProvider& pendingDraftNodeIdsProvider();

}  // namespace workspace
