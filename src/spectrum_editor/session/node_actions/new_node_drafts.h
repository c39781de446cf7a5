#pragma once

#include "spectrum_editor/session/common/records.h"

#include <optional>

namespace editor {

// New nodes the add sheets and the staging library start from; none is part
// of the structure until it is placed or staged.

// A problem node with one problem holding a new empty content of the owner
// (a temporary id, no content id).
[[nodiscard]] NodePtr newProblemNodeDraft(const std::optional<Uuid>& ownerId);
// A section node: empty title, children and tags, and an empty body document.
[[nodiscard]] NodePtr newSectionNodeDraft();
// A directory node with empty children, problems and title.
[[nodiscard]] NodePtr newDirectoryNodeDraft();
[[nodiscard]] NodePtr newNodeDraftOfKind(models::ServerNodeKind kind, const std::optional<Uuid>& ownerId);

}  // namespace editor
