#pragma once

#include "platform/state/family.h"
#include "platform/state/provider.h"
#include "spectrum_editor/session/common/records.h"

namespace node_editor {

// Whether the node's open edit session holds changes not yet in the map:
// the workspace's one answer (the node's first session decides, with the
// session's full draft detection). Rebuilt on a change of the edit state or
// of the node's sessions, never for another node's session.
using PendingDraftForNodeFamily = platform::state::Family<editor::Uuid, platform::state::Provider<bool>>;
[[nodiscard]] const PendingDraftForNodeFamily& pendingDraftForNodeProvider();

}  // namespace node_editor
