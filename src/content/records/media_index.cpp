/*
 * Adapts the media index carried by records to the entry type the format functions take. The list
 * conversion is the common step: the preview map and key sets are built from it, and the rewrite
 * and decode wrappers start from those key sets. Nothing is cached, so each call converts its list
 * again.
 */
#include "content/records/media_index.h"

#include "content/format/media_rewrites.h"
#include "content/format/stored_documents.h"

namespace content::records {

namespace models = protocol::models;

format::MediaIndexEntry mediaIndexEntryOf(const models::CosIndex& index) {
    return {.stringUuidKey = index.stringUuidKey(), .stringUrl = index.stringUrl(), .contentType = index.contentType()};
}

std::vector<format::MediaIndexEntry> mediaIndexEntriesOf(const CosIndexList& media) {
    std::vector<format::MediaIndexEntry> entries;
    entries.reserve(media.size());
    // The result can be shorter than the input, so positions in the two lists need not match.
    for (const auto& index : media)
        if (index) entries.push_back(mediaIndexEntryOf(*index));
    return entries;
}

format::MediaPreviewMap previewMapOf(const CosIndexList& media) {
    return format::trimmedNonEmptyMap(mediaIndexEntriesOf(media));
}

format::MediaIndexKeys mediaIndexKeysOf(const CosIndexList& media) {
    return format::MediaIndexKeys::of(mediaIndexEntriesOf(media));
}

CosIndexList copyCosIndexList(const std::optional<CosIndexList>& media) {
    CosIndexList copy;
    if (!media) return copy;
    copy.reserve(media->size());
    // An empty change set makes copyWith yield a plain copy of each entry.
    for (const auto& index : *media)
        if (index) copy.push_back(index->copyWith({}));
    return copy;
}

QString rewriteMediaEmbedsInDeltaJson(const QString& text, const CosIndexList& media, const QString& contentId) {
    return format::rewriteMediaEmbedsInDeltaJson(text, mediaIndexKeysOf(media), contentId);
}

platform::richtext::Delta decodeDocument(const QString& text, const models::ProblemContent& content) {
    // A content without an id is decoded with none rather than with an empty text.
    const auto id = content.id() ? std::optional<QString>(content.id()->toString()) : std::nullopt;
    return format::decodeDocument(text, mediaIndexKeysOf(content.cosIndexes()), id);
}

}  // namespace content::records
