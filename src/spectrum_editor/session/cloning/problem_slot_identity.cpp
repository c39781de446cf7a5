/*
 * Derives the ids a problem slot goes by, so that saved and unsaved contents can be compared
 * through one structure.
 */
#include "spectrum_editor/session/cloning/problem_slot_identity.h"

#include "spectrum_editor/session/helpers/reference_ids.h"

namespace editor {

std::optional<QString> trimmedTempIdOf(const models::Problem& problem) {
    if (!problem.content() || !problem.content()->tempId()) return std::nullopt;
    const QString trimmed = problem.content()->tempId()->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

ProblemSlotIdentity ProblemSlotIdentity::of(const models::Problem& problem) {
    ProblemSlotIdentity identity;
    std::optional<Uuid> savedId = problem.contentId();
    if (!savedId && problem.content()) savedId = problem.content()->id();
    const auto tempId = trimmedTempIdOf(problem);
    if (savedId) {
        identity.contentIdText = savedId->toString();
        identity.contentUuid = savedId;
        // The prefixes keep a saved id and a temporary id of the same text apart.
        identity.key = QStringLiteral("id-") + savedId->toString();
    } else if (tempId) {
        // The temporary id counts only when there is no saved id. With tempId " n7 " the text is
        // "n7" and the key "temp-n7", but contentUuid stays empty because "n7" is no UUID.
        identity.contentIdText = tempId;
        identity.contentUuid = parseUuidText(*tempId);
        identity.key = QStringLiteral("temp-") + *tempId;
    }
    if (identity.contentUuid) identity.uuidText = identity.contentUuid->toString();
    return identity;
}

std::optional<Uuid> ProblemSlotIdentity::contentOf(const models::Problem& problem) { return of(problem).contentUuid; }

std::optional<QString> ProblemSlotIdentity::contentIdOf(const models::Problem& problem) {
    return of(problem).contentIdText;
}

}  // namespace editor
