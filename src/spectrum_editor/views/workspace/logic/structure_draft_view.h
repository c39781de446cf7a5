#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/views/workspace/logic/structure_draft_id_sets.h"

#include <cstdint>
#include <optional>

namespace editor {
class EditMindmapState;
class MindMapIndex;
class MindmapSnapshot;
}  // namespace editor

namespace workspace {

enum class StructureDraftNodeSurfaceAppearance : std::uint8_t { destructiveStructural, none };

// A node card's structural warning: removed, orphaned, or hanging under
// parents that no longer list it. Owns nothing; built per card build.
struct StructureDraftView {
    const editor::MindmapSnapshot& snapshot;
    // What the map shows.
    const editor::MindMapIndex& index;
    // Given, they answer membership without walking the snapshot.
    const StructureDraftIdSets* idSets = nullptr;

    [[nodiscard]] StructureDraftNodeSurfaceAppearance nodeSurfaceAppearance(const editor::Uuid& id) const;
};

// Changed, pending, unknown to the server, or with a problem never stored.
[[nodiscard]] bool nodeHasLocalChanges(const editor::EditMindmapState& state, const editor::models::ServerNode& node);

[[nodiscard]] bool nodeHasProblemWithoutContent(const editor::models::ServerNode& node);

}  // namespace workspace
