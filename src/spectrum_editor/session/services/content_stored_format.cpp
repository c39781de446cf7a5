/*
 * Implements the editor's stored-format interface by handing each operation to the content
 * library, so that session code can work with delta texts and media lists without including that
 * library. Parsing, normalising and canonicalising go to the format functions, media copying and
 * embed rewriting to the records functions. Nothing takes effect until the install function has
 * registered an instance.
 */
#include "spectrum_editor/session/services/content_stored_format.h"

#include "content/format/canonical_delta.h"
#include "content/format/delta_readers.h"
#include "content/format/media_rewrites.h"
#include "content/format/snapshot_delta_normalizer.h"
#include "content/records/media_index.h"

namespace editor {

namespace format = content::format;

// The format:: prefix matters: inside the class the bare name finds this method first, and the
// call would recurse without end. The same holds for the other methods that share their target's
// name.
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

// Accepts an absent field but returns a plain string, whereas normalizeDeltaJsonField can also
// return an absent value.
QString ContentStoredFormat::canonicalizeDeltaField(const std::optional<QString>& text) const {
    return format::canonicalizeDeltaField(text);
}

std::vector<CosIndexPtr> ContentStoredFormat::copyCosIndexList(
    const std::optional<std::vector<CosIndexPtr>>& media) const {
    return content::records::copyCosIndexList(media);
}

QString ContentStoredFormat::rewriteMediaEmbedsInDeltaJson(const QString& text, const std::vector<CosIndexPtr>& media,
                                                           const QString& ownerId) const {
    return content::records::rewriteMediaEmbedsInDeltaJson(text, media, ownerId);
}

QString ContentStoredFormat::remapMediaOwnerInDeltaJson(const QString& text, const std::vector<CosIndexPtr>& media,
                                                        const QString& ownerId) const {
    // The format function works on keys rather than media records, so the list is first reduced to
    // all the keys it holds.
    return format::remapForeignCosKeysInDeltaJson(text, content::records::mediaIndexKeysOf(media).allKeys, ownerId);
}

QString ContentStoredFormat::emptyDeltaJson() const { return format::emptyDeltaJson(); }

// Has to run before code that relies on the registered format. The methods above use no member
// data, so one shared instance serves every caller.
void installContentStoredFormat() { registerStoredFormat(std::make_shared<ContentStoredFormat>()); }

}  // namespace editor
