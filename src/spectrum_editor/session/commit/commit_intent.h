#pragma once

#include "protocol/wire_enum.h"
#include "spectrum_editor/session/common/id_set.h"

#include <optional>

namespace editor {

LORVAN_ENUM(NodeHistoryCommitIntent, pendingConfirm, pendingContentSave, stableContentSave)

// What a node commit does to the history and the pending ids.
struct PendingUpdate {
    // The commit takes the current history step's place.
    bool replaceCurrent = false;
    // The new pending ids; none keeps the snapshot's.
    std::optional<IdSet> pendingNodeIds;
};

// A pending node: pendingConfirm when confirmed, else pendingContentSave;
// any other node: stableContentSave.
[[nodiscard]] NodeHistoryCommitIntent commitIntentFor(bool confirm, const IdSet& pendingNodeIds,
                                                      const protocol::Uuid& nodeId);

// Confirming a pending node settles it (it leaves the pending ids, also when
// the commit is not structural); saving a pending node's content again
// replaces the current step; anything else adds a step and keeps the ids.
[[nodiscard]] PendingUpdate pendingUpdateFor(const IdSet& pendingNodeIds, bool structural,
                                             NodeHistoryCommitIntent intent, const protocol::Uuid& nodeId);

}  // namespace editor
