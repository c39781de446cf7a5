#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/common/shared_list.h"

namespace editor {

// The references after a commit of `node`: every reference made by a
// content that is not one of the node's stays; then, for each problem with
// embedded content and a content id, the references of its content
// document, and those of its answer when the answer holds one. Both stored
// forms of a document are read; malformed text holds no reference. The very
// `refs` list comes back when nothing changes.
[[nodiscard]] SharedList<ContentRefPtr> rebuildProblemContentRefs(const SharedList<ContentRefPtr>& refs,
                                                                  const models::ServerNode& node);

}  // namespace editor
