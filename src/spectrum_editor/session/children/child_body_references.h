#pragma once

#include "platform/json/json.h"
#include "platform/richtext/delta.h"
#include "protocol/uuid.h"

#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// Node references in a body text: the block embed "nodes" whose value is
// the JSON text of {"id", "title"}.
namespace editor {

// The node id a reference's insert value names, or none: a map's "nodes"
// (a map, or non-empty JSON text of one) gives its "id" as text; failing
// that its "custom" (non-empty JSON text of a map, or a map) is read the
// same way through its own "nodes". Anything else, an empty id or broken
// JSON is no reference; nothing here throws.
[[nodiscard]] std::optional<QString> parseNodePastePayload(const platform::json::Json& insertValue);

// The body offset of each referenced node's first reference, keyed by the id
// as written, lower-cased. The callers ask it once per child of a section
// with hundreds of references, so it is two flat lists sorted by key: an id
// written as a UUID (36 characters, any case) is kept as its 16 bytes, any
// other id as its lower-cased text.
class NodeReferenceOffsets {
public:
    [[nodiscard]] std::optional<qint64> offsetOf(const protocol::Uuid& id) const;
    // Any case; the same key as a Uuid when the text is one.
    [[nodiscard]] std::optional<qint64> offsetOf(QStringView id) const;
    [[nodiscard]] bool contains(const protocol::Uuid& id) const { return offsetOf(id).has_value(); }
    [[nodiscard]] bool empty() const { return uuids_.empty() && others_.empty(); }
    [[nodiscard]] std::size_t size() const { return uuids_.size() + others_.size(); }
    // Every entry by its lower-cased id text.
    [[nodiscard]] std::map<QString, qint64> byLowerCasedId() const;

private:
    friend NodeReferenceOffsets firstNodeReferenceOffsets(const platform::richtext::Delta& body);
    std::vector<std::pair<protocol::Uuid, qint64>> uuids_;
    std::vector<std::pair<QString, qint64>> others_;
};

[[nodiscard]] NodeReferenceOffsets firstNodeReferenceOffsets(const platform::richtext::Delta& body);

// The reference block's embed for a node.
[[nodiscard]] platform::json::Json nodeReferenceEmbed(const QString& nodeId, const QString& title);

}  // namespace editor
