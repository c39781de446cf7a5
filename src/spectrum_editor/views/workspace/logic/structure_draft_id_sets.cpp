#include "spectrum_editor/views/workspace/logic/structure_draft_id_sets.h"

#include "spectrum_editor/session/state/mindmap_snapshot.h"

namespace workspace {

StructureDraftIdSets StructureDraftIdSets::of(const editor::MindmapSnapshot& snapshot) {
    std::vector<editor::Uuid> nodeIds;
    std::vector<editor::Uuid> childIds;
    nodeIds.reserve(snapshot.nodes().size());
    for (const auto& node : snapshot.nodes()) {
        nodeIds.push_back(node->id());
        childIds.insert(childIds.end(), node->childrenIds().begin(), node->childrenIds().end());
    }
    return {editor::IdSet::of(nodeIds), editor::IdSet::of(childIds), editor::IdSet::of(snapshot.rootNodeOrder().vector()),
            editor::IdSet::of(snapshot.removedNodes().vector())};
}

}  // namespace workspace
