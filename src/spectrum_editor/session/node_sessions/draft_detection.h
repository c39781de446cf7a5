#pragma once

#include "spectrum_editor/session/node_sessions/node_edit_session.h"

namespace editor {

class EditMindmapNotifier;
class EditMindmapState;

// Whether open node edit sessions hold drafts that the mind map does not
// have yet. The node editors, the save and sync commands and the publish
// checks ask here; the notifier's container holds the session stack.
namespace DraftDetectionMixin {

// The seed's own additions count first. A session of a node the mind map no
// longer holds is not pending, and is closed by the stale-session clean-up.
// Otherwise the editor's draft (the session's draftNode, with the mind map's
// children) is compared with the mind map's node, hydrated with the
// session's problem contents where the mind map has not loaded them;
// differences that are only a stale title, tag or problem name, or only
// problem content the mind map has not loaded, do not count. A session
// without a draft function has no draft. Any failure is reported silently,
// schedules the clean-up and answers false.
[[nodiscard]] bool sessionHasPendingDraft(EditMindmapNotifier& notifier, const EditMindmapState& state,
                                          const NodeEditSession& session);

// Over the open sessions of the notifier's container.
[[nodiscard]] bool anySessionHasPendingDraft(EditMindmapNotifier& notifier, const EditMindmapState& state);

// Once per node until it has run: after the current task, removes every
// session of the node from the stack, so that the stack never changes while
// a caller walks its copy.
void _scheduleStaleSessionCleanup(EditMindmapNotifier& notifier, const Uuid& nodeId);

}  // namespace DraftDetectionMixin

// The mind map's node with the session's problem contents filled in where
// the mind map holds a problem slot without content (problem nodes only).
[[nodiscard]] NodePtr hydrateBaseFromSession(const NodePtr& mindMapNode, const NodePtr& sessionNode);

}  // namespace editor
