/*
 * Searches the mapping of temporary to saved ids in both directions. lookupByTrimmedKey goes from
 * a temporary id to its saved one; contentIdCandidates first goes backwards from a saved id, then
 * forwards through that lookup.
 */
#include "spectrum_editor/session/helpers/content_id_candidates.h"

#include <algorithm>

namespace editor {

std::optional<protocol::Uuid> lookupByTrimmedKey(const ProblemIdMapping& mapping, const QString& key) {
    if (mapping.empty() || key.isEmpty()) return std::nullopt;
    if (auto exact = mapping.value(key)) return exact;
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (auto byTrimmed = mapping.value(trimmed)) return byTrimmed;
    // Reached when the blanks are in the stored key: with " a " stored and "a" asked for, both
    // direct lookups miss and this scan finds it.
    for (const auto& [k, id] : mapping.entries())
        if (k.trimmed() == trimmed) return id;
    return std::nullopt;
}

std::vector<QString> contentIdCandidates(const ProblemIdMapping& mapping, const QString& contentId) {
    std::vector<QString> candidates{contentId};
    const auto add = [&](const QString& candidate) {
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(candidate);
    };
    if (mapping.empty()) return candidates;
    const QString lowered = contentId.toLower();
    for (const auto& [tempId, savedId] : mapping.entries()) {
        const QString trimmed = tempId.trimmed();
        if (!trimmed.isEmpty() && savedId.toString() == lowered) {
            add(trimmed);
            // Several temporary ids may share one saved id; only the first with a non-blank key is
            // offered.
            break;
        }
    }
    if (const auto saved = lookupByTrimmedKey(mapping, contentId)) add(saved->toString());
    return candidates;
}

}  // namespace editor
