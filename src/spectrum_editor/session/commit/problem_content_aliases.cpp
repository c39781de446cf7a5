/*
 * Works out which ids a problem's content goes by, so that flows keyed under another of them can
 * still be matched to it. ProblemContentAliases::of picks one canonical id and collects the
 * others; aliasKeysOf flattens the result into lookup keys.
 */
#include "spectrum_editor/session/commit/problem_content_aliases.h"

#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"

#include <algorithm>

namespace editor {

std::optional<ProblemContentAliases> ProblemContentAliases::of(const models::Problem& problem,
                                                               const ProblemIdMapping& mapping) {
    const auto tempId = trimmedTempIdOf(problem);
    std::optional<QString> canonical;
    if (problem.contentId())
        canonical = problem.contentId()->toString();
    else if (problem.content() && problem.content()->id())
        canonical = problem.content()->id()->toString();
    else if (problem.content() && problem.content()->tempId()) {
        // A temporary id the mapping lacks stands for itself; if it is blank, tempId is none and
        // so is the whole result.
        if (const auto saved = lookupByTrimmedKey(mapping, *problem.content()->tempId()))
            canonical = saved->toString();
        else
            canonical = tempId;
    }
    if (!canonical) return std::nullopt;

    ProblemContentAliases result{.canonicalId = canonical->trimmed(), .tempId = tempId};
    const auto add = [&](const QString& alias) {
        if (alias.isEmpty() || alias == result.canonicalId) return;
        if (std::find(result.aliases.begin(), result.aliases.end(), alias) == result.aliases.end())
            result.aliases.push_back(alias);
    };
    if (tempId) add(*tempId);
    // Saved ids are compared as lower-case text. The loop stops at the first matching key, so
    // further keys under the same id are not added here.
    const QString lowered = result.canonicalId.toLower();
    for (const auto& [key, saved] : mapping.entries())
        if (saved.toString() == lowered && !key.trimmed().isEmpty()) {
            add(key.trimmed());
            break;
        }
    return result;
}

// Keys can repeat: canonicalId c1 with tempId t1 gives c1, t1, t1, because t1 is also among the
// aliases.
std::vector<QString> aliasKeysOf(const ProblemContentAliases& aliases) {
    std::vector<QString> keys;
    const auto add = [&](const QString& key) {
        const QString trimmed = key.trimmed();
        if (!trimmed.isEmpty()) keys.push_back(trimmed);
    };
    add(aliases.canonicalId);
    if (aliases.tempId) add(*aliases.tempId);
    for (const auto& alias : aliases.aliases) add(alias);
    return keys;
}

}  // namespace editor
