/*
 * Reduces the edit state to whether it has a value and which spectrum id it carries, so other
 * edits compare equal.
 */
#include "spectrum_editor/views/workspace/logic/node_sync_state_provider.h"

namespace workspace {

NodeSyncReadiness nodeSyncReadinessOf(const platform::state::AsyncValue<editor::EditMindmapState>& state) {
    const auto* value = state.valueOrNull();
    if (!value) return {};
    return {.hasValue = true, .spectrumId = value->spectrum() ? value->spectrum()->id() : std::nullopt};
}

}  // namespace workspace
