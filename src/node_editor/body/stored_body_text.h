#pragma once

#include "content/records/media_index.h"
#include "platform/richtext/delta.h"

#include <QString>

#include <optional>

namespace node_editor::body {

// The stored text of a rich body field: the document's ops as JSON, with
// every embed kept (tables, images, to-dos, node references). With a
// content id, pending-media placeholders become object-store references of
// that content; flow reference embeds are stripped.
[[nodiscard]] QString storedBodyText(const platform::richtext::Delta& document,
                                     const content::records::CosIndexList& media,
                                     const std::optional<QString>& contentId);

}  // namespace node_editor::body
