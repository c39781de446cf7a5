/*
 * Turns a reference key into an ordered list of content ids and asks the index for each until one
 * has a node. The order of the list therefore decides which node wins.
 */
#include "spectrum_editor/session/helpers/ref_target_node.h"

#include "spectrum_editor/session/helpers/content_id_candidates.h"
#include "spectrum_editor/session/helpers/reference_ids.h"
#include "spectrum_editor/session/index/mind_map_index.h"

namespace editor {

std::vector<Uuid> refTargetContentIds(const ProblemIdMapping& aliases, const QString& key) {
    const auto candidates = aliases.empty() ? std::vector<QString>{key} : contentIdCandidates(aliases, key);
    std::vector<Uuid> ids;
    for (const auto& candidate : candidates) {
        // A candidate goes in ahead of the id saved for it. A temporary id that is no UUID adds
        // only its saved id. Repeats are possible and cost just another lookup.
        if (const auto id = parseUuidText(candidate)) ids.push_back(*id);
        if (const auto saved = lookupByTrimmedKey(aliases, candidate)) ids.push_back(*saved);
    }
    return ids;
}

std::optional<Uuid> resolveRefTargetNode(const MindMapIndex& index, const ProblemIdMapping& aliases,
                                         const QString& key) {
    for (const auto& contentId : refTargetContentIds(aliases, key))
        if (auto node = index.nodeIdForContent(contentId)) return node;
    return std::nullopt;
}

}  // namespace editor
