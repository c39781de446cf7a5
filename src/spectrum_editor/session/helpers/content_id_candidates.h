#pragma once

#include "spectrum_editor/session/common/problem_id_mapping.h"

#include <QString>

#include <optional>
#include <vector>

namespace editor {

// The saved id of a temporary id: the entry of the key itself; else, when
// the trimmed key is not empty, the entry of the trimmed key; else the first
// entry whose trimmed key equals it. None for an empty mapping.
[[nodiscard]] std::optional<protocol::Uuid> lookupByTrimmedKey(const ProblemIdMapping& mapping, const QString& key);

// The ids a problem content may be known by: the content id; then, when the
// mapping has entries, the first trimmed non-empty temporary id saved under
// it (compared as lower-case text); then the id saved for it as a key. Each
// text once.
[[nodiscard]] std::vector<QString> contentIdCandidates(const ProblemIdMapping& mapping, const QString& contentId);

}  // namespace editor
