#pragma once

#include "content/format/stored_json.h"

#include <QString>

#include <optional>

namespace content::format {

// A reference to a child node inside content: a custom embed "nodes" whose
// payload is the JSON text of {"id", "title"}.
struct NodeReferenceEmbed {
    QString id;
    std::optional<QString> title;

    // {"custom": JSON text of {"nodes": JSON text of {"id", "title"?}}}.
    [[nodiscard]] Json toEmbedValue() const;
};

// The decoded payload map of a "nodes" embed value (payload given as JSON
// text or as object).
[[nodiscard]] std::optional<Json> nodeReferencePayloadMap(const Json& embedValue);

}  // namespace content::format
