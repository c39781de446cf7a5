#pragma once

#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <optional>

namespace editor {

class MindMapIndex;

// The node that holds the problem content a problem-scoped reference names:
// each candidate id of the key (the key alone with an empty alias map) as a
// content id of the index, else through the alias map (exact, then trimmed)
// to a content id of the index. The first hit wins.
[[nodiscard]] std::optional<Uuid> resolveRefTargetNode(const MindMapIndex& index, const ProblemIdMapping& aliases,
                                                       const QString& key);

}  // namespace editor
