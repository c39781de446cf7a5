/*
 * Answers per node whether its edit session holds changes that the map lacks, by joining the
 * session stack with the edit state under the workspace's own draft rules.
 */
#include "node_editor/panel/pending_draft_for_node.h"

#include "app/state/provider_catalogue.h"
#include "platform/state/make_family.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/logic/pending_node_drafts.h"

namespace node_editor {

const PendingDraftForNodeFamily& pendingDraftForNodeProvider() {
    // Made on first use: the session stack is another library's static.
    static const auto provider = platform::state::family<editor::Uuid>(
        QStringLiteral("pendingDraftForNodeProvider"),
        [](platform::state::Ref& ref, const editor::Uuid& nodeId) -> bool {
            using Access = workspace::WorkspaceDraftAccess;
            // The watch exists for its trigger alone and its value is dropped. The selected key
            // covers this node's sessions, so a change in another node's session leaves the answer
            // standing.
            const auto& stack = editor::nodeEditSessionStackProvider;
            (void)ref.watch(stack.select([nodeId](const auto& sessions) {
                return workspace::nodeDraftSessionKey<Access>(sessions, nodeId);
            }));
            const auto state = ref.watch(editor::editMindmapProvider);
            // The stack is read here and not watched; watching it whole would rebuild each node's
            // answer on every session change.
            return workspace::nodeHasPendingDraft<Access>(workspace::mountedEditNotifier(ref, state), state.valueOrNull(),
                                                          ref.read(stack), nodeId);
        },
        app::state::catalogueOptions("pendingDraftForNodeProvider"));
    return provider;
}

}  // namespace node_editor
