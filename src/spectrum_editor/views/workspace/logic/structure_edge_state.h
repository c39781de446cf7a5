#pragma once

#include "spectrum_editor/session/common/id_set.h"

#include <cstdint>

namespace editor {
class MindMapIndex;
}

// Whether a line of the map shows the structure as last synced.
namespace workspace {

enum class StructureEdgeVisualState : std::uint8_t { synced, notSynced };

struct StructureSyncInput {
    // What the map shows.
    const editor::MindMapIndex* displayIndex = nullptr;
    // The structure as last loaded or synced.
    const editor::MindMapIndex* baselineIndex = nullptr;
    editor::IdSet pendingNodeIds;
    bool rollback = false;
};

// The line from parent P to child C: synced in the rollback view and for a
// line the map does not show; not synced for a pending child, under a parent
// the baseline does not know, or where C stands at another place among P's
// children than in the baseline.
[[nodiscard]] StructureEdgeVisualState structureEdgeVisualState(const StructureSyncInput& input,
                                                                const protocol::Uuid& childId,
                                                                const protocol::Uuid& parentId);

}  // namespace workspace
