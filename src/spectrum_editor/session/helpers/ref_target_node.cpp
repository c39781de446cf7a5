#include "spectrum_editor/session/helpers/ref_target_node.h"

#include "spectrum_editor/session/helpers/content_id_candidates.h"
#include "spectrum_editor/session/helpers/reference_ids.h"
#include "spectrum_editor/session/index/mind_map_index.h"

namespace editor {

std::optional<Uuid> resolveRefTargetNode(const MindMapIndex& index, const ProblemIdMapping& aliases,
                                         const QString& key) {
    const auto candidates = aliases.empty() ? std::vector<QString>{key} : contentIdCandidates(aliases, key);
    for (const auto& candidate : candidates) {
        if (const auto id = parseUuidText(candidate))
            if (auto node = index.nodeIdForContent(*id)) return node;
        if (const auto saved = lookupByTrimmedKey(aliases, candidate))
            if (auto node = index.nodeIdForContent(*saved)) return node;
    }
    return std::nullopt;
}

}  // namespace editor
