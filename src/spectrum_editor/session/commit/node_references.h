#pragma once

#include "platform/json/json.h"
#include "spectrum_editor/session/common/records.h"

#include <unordered_set>
#include <vector>

namespace editor {

// An op whose insert is a map with a "custom" node reference (see
// referencedNodeIdText) to a valid node id.
[[nodiscard]] bool isNodeRefEmbed(const platform::json::Json& op);

// One new reference (new random id, not dirty) from the content to each
// node an op of `ops` refers to, in op order.
[[nodiscard]] std::vector<ContentRefPtr> refsFromEmbeds(const platform::json::Json& ops, const Uuid& contentId);

// A reference made by a content that is not one of the node's own.
[[nodiscard]] bool isForeignRef(const models::ProblemContentNodeRef& ref,
                                const std::unordered_set<Uuid>& nodeContentIds);

}  // namespace editor
