#pragma once

#include "app/state/node_edit_session_selection.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"

namespace editor {

// What the shell's selection makers read of a session.
struct NodeEditSessionAccess {
    using Session = NodeEditSession;
    static Uuid nodeId(const NodeEditSession& session) { return session.nodeId(); }
    // The title as typed; the shell's keys add the session's identity themselves.
    static QString draftTitle(const NodeEditSession& session) {
        return session.titleHolder ? session.titleHolder->value.value_or(QString()) : QString();
    }
};

// The top session, or null for an empty stack; told only when the top
// session or its node's sessions change.
extern const platform::state::Provider<NodeEditSessionPtr> nodeEditSessionProvider;

// By node id: that node's session nearest the top, or null.
using SessionForNodeFamily =
    decltype(app::state::makeSessionForNodeProvider<NodeEditSessionAccess, Uuid>(QString(), nodeEditSessionStackProvider));
extern const SessionForNodeFamily sessionForNodeProvider;

}  // namespace editor
