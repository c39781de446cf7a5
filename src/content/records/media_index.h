#pragma once

#include "content/format/media_references.h"
#include "platform/richtext/delta.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/spectrum.h"

#include <QString>

#include <optional>
#include <vector>

// A content's media index as the records carry it (`CosIndex` entries),
// handed to the rich-content format functions, which read only the key, the
// URL and the kind of each entry. A null entry is no entry: it is skipped.
namespace content::records {

using CosIndexList = std::vector<protocol::models::Ptr<protocol::models::CosIndex>>;

[[nodiscard]] format::MediaIndexEntry mediaIndexEntryOf(const protocol::models::CosIndex& index);
[[nodiscard]] std::vector<format::MediaIndexEntry> mediaIndexEntriesOf(const CosIndexList& media);

// Media key to trimmed URL (see format::trimmedNonEmptyMap).
[[nodiscard]] format::MediaPreviewMap previewMapOf(const CosIndexList& media);
// The image, video and all keys the content rewrites need.
[[nodiscard]] format::MediaIndexKeys mediaIndexKeysOf(const CosIndexList& media);

// A new list of copies of the entries (each through its copy operation);
// empty for none.
[[nodiscard]] CosIndexList copyCosIndexList(const std::optional<CosIndexList>& media);

// format::rewriteMediaEmbedsInDeltaJson over a record media index.
[[nodiscard]] QString rewriteMediaEmbedsInDeltaJson(const QString& text, const CosIndexList& media,
                                                    const QString& contentId);

// format::decodeDocument of one stored field of a problem content (its
// content or its answer), with the content's media index and id.
[[nodiscard]] platform::richtext::Delta decodeDocument(const QString& text,
                                                       const protocol::models::ProblemContent& content);

}  // namespace content::records
