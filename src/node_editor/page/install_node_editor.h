#pragma once

namespace node_editor {

// The node editors' registrations at start-up: the node edit page in the
// workspace's slot (inside the floating toolbar's host), the snapshot
// layers of the restores, and the guide status of the workspace's flows.
// Later node-editor pieces add theirs here.
void installNodeEditor();

}  // namespace node_editor
