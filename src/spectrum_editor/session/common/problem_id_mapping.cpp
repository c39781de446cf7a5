/*
 * Pairs an ordered entry array with a hash from key to array position, so a value is found by key
 * without losing the recorded order.
 */
#include "spectrum_editor/session/common/problem_id_mapping.h"

namespace editor {

ProblemIdMapping::ProblemIdMapping(const std::vector<std::pair<QString, protocol::Uuid>>& entries) {
    for (const auto& [key, id] : entries) {
        if (const auto at = positions_.constFind(key); at != positions_.constEnd()) {
            // The position stays as it was: a:1, b:2, a:3 becomes a:3, b:2 with size 2.
            entries_[static_cast<std::size_t>(*at)].second = id;
            continue;
        }
        positions_.insert(key, static_cast<qsizetype>(entries_.size()));
        entries_.emplace_back(key, id);
    }
}

std::optional<protocol::Uuid> ProblemIdMapping::value(const QString& key) const {
    const auto at = positions_.constFind(key);
    if (at == positions_.constEnd()) return std::nullopt;
    return entries_[static_cast<std::size_t>(*at)].second;
}

}  // namespace editor
