#pragma once

#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <optional>
#include <vector>

namespace editor {

class MindMapIndex;

// The node that holds the problem content a problem-scoped reference names:
// each candidate id of the key (the key alone with an empty alias map) as a
// content id of the index, else through the alias map (exact, then trimmed)
// to a content id of the index. The first hit wins.
[[nodiscard]] std::optional<Uuid> resolveRefTargetNode(const MindMapIndex& index, const ProblemIdMapping& aliases,
                                                       const QString& key);
// The content ids that lookup tries, in its order: what decides its answer
// besides the index.
[[nodiscard]] std::vector<Uuid> refTargetContentIds(const ProblemIdMapping& aliases, const QString& key);

}  // namespace editor
