#include "spectrum_editor/session/services/content_stored_format.h"

#include "content/format/canonical_delta.h"
#include "content/format/delta_readers.h"
#include "content/format/media_references.h"
#include "content/format/media_rewrites.h"
#include "content/format/snapshot_delta_normalizer.h"

namespace editor {

namespace format = content::format;

bool ContentStoredFormat::isDeltaJsonText(const QString& text) const { return format::isDeltaJsonText(text); }

std::optional<Json> ContentStoredFormat::parseDeltaOpList(const QString& text) const {
    return format::parseDeltaOpList(text);
}

std::optional<Json> ContentStoredFormat::deltaOpsOfJson(const QString& text) const {
    return format::deltaOpsOfJson(text);
}

QString ContentStoredFormat::normalizeTitle(const QString& text) const {
    return format::SnapshotDeltaNormalizer::normalizeTitle(text);
}

std::optional<QString> ContentStoredFormat::normalizeDeltaJsonField(const std::optional<QString>& text) const {
    return format::SnapshotDeltaNormalizer::normalizeDeltaJsonField(text);
}

QString ContentStoredFormat::canonicalizeDeltaField(const std::optional<QString>& text) const {
    return format::canonicalizeDeltaField(text);
}

std::vector<CosIndexPtr> ContentStoredFormat::copyCosIndexList(
    const std::optional<std::vector<CosIndexPtr>>& media) const {
    // Entries are immutable records: the payload shares them.
    return media ? *media : std::vector<CosIndexPtr>{};
}

QString ContentStoredFormat::rewriteMediaEmbedsInDeltaJson(const QString& text, const std::vector<CosIndexPtr>& media,
                                                           const QString& ownerId) const {
    std::vector<format::MediaIndexEntry> entries;
    entries.reserve(media.size());
    for (const auto& entry : media)
        entries.push_back({.stringUuidKey = entry->stringUuidKey(),
                           .stringUrl = entry->stringUrl(),
                           .contentType = entry->contentType()});
    return format::rewriteMediaEmbedsInDeltaJson(text, format::MediaIndexKeys::of(entries), ownerId);
}

QString ContentStoredFormat::emptyDeltaJson() const { return format::emptyDeltaJson(); }

}  // namespace editor
