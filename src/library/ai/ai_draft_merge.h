#pragma once

#include "library/ai/fresh_uuid_source.h"
#include "protocol/models/ai_draft.h"
#include "spectrum_editor/session/common/records.h"

#include <unordered_set>
#include <vector>

namespace editor {
class EditMindmapState;
}

namespace library::ai {

// The spectrum in edit with an AI draft added behind it: the existing
// nodes, flows and markers as they were (the very same records), then the
// draft's, every draft id that collides with one in use replaced and every
// reference inside the draft following it.
struct DraftMergeResult {
    std::vector<editor::NodePtr> nodes;
    std::vector<editor::Uuid> rootNodeOrder;
    std::vector<editor::FlowPtr> solutionFlows;
    std::vector<editor::MarkerPtr> violationMarkers;
    // The final ids of the draft's nodes.
    std::unordered_set<editor::Uuid> injectedNodeIds;
};

// Pure: neither input changes. Every problem content of the draft gets a new
// temporary id (the same draft temporary id always the same new one), no
// saved id and the update flag. A draft child id that names no node at all
// (neither the spectrum's nor the draft's) is dropped, since the editor's
// index cannot hold it.
[[nodiscard]] DraftMergeResult mergeAiDraft(const editor::EditMindmapState& state,
                                            const protocol::models::AiGenerationDraftPayload& draft,
                                            const FreshUuidSource& freshUuid = randomUuidSource());

// The key under which two markers are the same finding:
// nodeId:problemContentId:field:label:subLabel, "-" for an absent part.
[[nodiscard]] QString violationMarkerKey(const protocol::models::ViolationMarker& marker);

}  // namespace library::ai
