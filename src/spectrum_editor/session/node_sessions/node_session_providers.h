#pragma once

#include "app/state/node_edit_session_selection.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"

namespace editor {

// What the shell's selection makers read of a session.
struct NodeEditSessionAccess {
    using Session = NodeEditSession;
    static Uuid nodeId(const NodeEditSession& session) { return session.nodeId(); }
    static qint64 serial(const NodeEditSession& session) { return session.serial; }
};

// The top session, or null for an empty stack; told only when the top
// session or its node's sessions change.
extern const platform::state::Provider<NodeEditSessionPtr> nodeEditSessionProvider;

// By node id: that node's session nearest the top, or null.
using SessionForNodeFamily =
    decltype(app::state::makeSessionForNodeProvider<NodeEditSessionAccess, Uuid>(QString(), nodeEditSessionStackProvider));
extern const SessionForNodeFamily sessionForNodeProvider;

}  // namespace editor
