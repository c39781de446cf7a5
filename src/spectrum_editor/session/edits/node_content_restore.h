#pragma once

#include "spectrum_editor/session/history/structure_edit.h"

namespace editor {

class EditMindmapState;

// The node's content as one layer holds it, over its current record: a
// section or directory takes the layer's title and intro body; a problem
// node's problem j takes the content embedded in the layer's problem j
// (keeping its name, content ids and update flag), and stays as it is when
// the layer has no content there.
[[nodiscard]] NodePtr nodeWithLayerContent(const NodePtr& current, const models::ServerNode& layer);

// Writes a node's content back into the structure as one step: the
// replacement keeps the children the state holds for it, takes the place of
// its record (or is appended), counts as changed and gets its content
// references rebuilt. The removed content ids are made to agree with what
// the nodes use afterwards: an id some node uses leaves that list (a content
// brought back must not be deleted by the next sync), and the ids only the
// old record used join it. The history intent follows the node's pending
// state, without a confirmation.
[[nodiscard]] StructureEdit restoreNodeContentEdit(const EditMindmapState& state, const NodePtr& replacement);

}  // namespace editor
