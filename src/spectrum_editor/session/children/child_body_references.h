#pragma once

#include "platform/json/json.h"
#include "platform/richtext/delta.h"

#include <QString>

#include <optional>
#include <map>

// Node references in a body text: the block embed "nodes" whose value is
// the JSON text of {"id", "title"}.
namespace editor {

// The node id a reference's insert value names, or none: a map's "nodes"
// (a map, or non-empty JSON text of one) gives its "id" as text; failing
// that its "custom" (non-empty JSON text of a map, or a map) is read the
// same way through its own "nodes". Anything else, an empty id or broken
// JSON is no reference; nothing here throws.
[[nodiscard]] std::optional<QString> parseNodePastePayload(const platform::json::Json& insertValue);

// The body offset of each referenced node's first reference, by the id as
// written (lower-cased).
[[nodiscard]] std::map<QString, qint64> firstNodeReferenceOffsets(const platform::richtext::Delta& body);

// The reference block's embed for a node.
[[nodiscard]] platform::json::Json nodeReferenceEmbed(const QString& nodeId, const QString& title);

}  // namespace editor
