#pragma once

#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <optional>
#include <vector>

namespace editor {

// The ids one problem's content goes by, given the temporary-to-saved id
// mapping.
struct ProblemContentAliases {
    // contentId, else the content's id, else the id the mapping saved the
    // temporary id under, else the temporary id; trimmed.
    QString canonicalId;
    // The content's temporary id, trimmed, when not empty.
    std::optional<QString> tempId;
    // The temporary id and the first mapping key saved under the canonical
    // id, each once and never the canonical id itself.
    std::vector<QString> aliases;

    // None for a problem without any of these ids.
    [[nodiscard]] static std::optional<ProblemContentAliases> of(const models::Problem& problem,
                                                                 const ProblemIdMapping& mapping);
};

// canonicalId, tempId, then the aliases, trimmed, empty ones dropped.
[[nodiscard]] std::vector<QString> aliasKeysOf(const ProblemContentAliases& aliases);

}  // namespace editor
