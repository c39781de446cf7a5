/*
 * Sorts a node commit into an intent and turns that intent into the change to history and pending
 * ids.
 */
#include "spectrum_editor/session/commit/commit_intent.h"

namespace editor {

// For a node that is not pending, confirm has no effect.
NodeHistoryCommitIntent commitIntentFor(bool confirm, const IdSet& pendingNodeIds, const protocol::Uuid& nodeId) {
    if (!pendingNodeIds.contains(nodeId)) return NodeHistoryCommitIntent::stableContentSave;
    return confirm ? NodeHistoryCommitIntent::pendingConfirm : NodeHistoryCommitIntent::pendingContentSave;
}

PendingUpdate pendingUpdateFor(const IdSet& pendingNodeIds, bool structural, NodeHistoryCommitIntent intent,
                               const protocol::Uuid& nodeId) {
    switch (intent) {
        case NodeHistoryCommitIntent::pendingConfirm:
            return {.replaceCurrent = false, .pendingNodeIds = pendingNodeIds.without(nodeId)};
        // The only case where structural counts: true adds a step, false replaces the current one.
        case NodeHistoryCommitIntent::pendingContentSave:
            return {.replaceCurrent = !structural};
        case NodeHistoryCommitIntent::stableContentSave:
            break;
    }
    return {.replaceCurrent = false};
}

}  // namespace editor
