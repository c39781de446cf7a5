#pragma once

#include "platform/json/json.h"
#include "protocol/uuid.h"

#include <QString>

#include <optional>

// Reading the ids that rich text and stored keys refer to. None of these
// throws, whatever the input.
namespace editor {

// The text as a UUID when it has the 8-4-4-4-12 hexadecimal form and builds
// as one.
[[nodiscard]] std::optional<protocol::Uuid> parseUuidText(const QString& text);

// The node id text a custom embed's value refers to: the value is JSON text
// (decoded first) or a map; its "nodes" must be JSON text of a map whose
// "id" is text.
[[nodiscard]] std::optional<QString> referencedNodeIdText(const platform::json::Json& customValue);

// referencedNodeIdText as a UUID.
[[nodiscard]] std::optional<protocol::Uuid> embedReferencedId(const platform::json::Json& customValue);

}  // namespace editor
