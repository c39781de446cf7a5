#pragma once

#include "spectrum_editor/session/common/records.h"

namespace editor {

class EditMindmapState;

// The node with its children as the spectrum in edit holds it now, so that
// structure edits made while it was open are kept; the node itself when the
// state lacks it.
[[nodiscard]] NodePtr refreshNodeChildren(const EditMindmapState& state, const NodePtr& node);

}  // namespace editor
