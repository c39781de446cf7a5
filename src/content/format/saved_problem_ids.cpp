/*
 * Looks up a saved problem id by scanning the mapping in order, so when entries share a saved id,
 * the first with a non-blank temporary id wins.
 */
#include "content/format/saved_problem_ids.h"

#include "content/format/media_references.h"

namespace content::format {

std::optional<QString> tempIdOfSavedProblemId(const ProblemIdMapping& mapping, const QString& savedId) {
    const QString wanted = savedId.trimmed();
    if (!isUuidText(wanted)) return std::nullopt;
    for (const auto& [tempId, saved] : mapping) {
        const QString trimmed = tempId.trimmed();
        if (!trimmed.isEmpty() && saved.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return trimmed;
    }
    return std::nullopt;
}

}  // namespace content::format
