/*
 * Turns an edited document back into the text its field is stored as, judged against the text that
 * was loaded. The constructor decodes that text once into Parts; storedTextOf then rewrites and
 * strips the document's ops, compares them with the loaded ops and encodes new JSON only when they
 * differ. storedBodyText does both steps for a single use.
 */
#include "content/records/stored_body_text.h"

#include "content/format/delta_readers.h"
#include "content/format/media_rewrites.h"
#include "content/format/scope_references.h"
#include "content/format/stored_json.h"

namespace content::records {

struct StoredBodyBaseline::Parts {
    std::optional<QString> contentId;
    content::format::MediaIndexKeys keys;
    std::optional<QString> loadedText;
    // The loaded ops, and the same in stored form (a reference saved under
    // the content's earlier version id reads back under its new one).
    std::optional<content::format::DeltaPayload> loaded;
    // Taken when first needed: a document that still holds the loaded ops
    // never needs it.
    mutable std::optional<content::format::Json> loadedAsStored;

    // Without a content id, or when the rewrite returns nothing, the ops come back as they are.
    [[nodiscard]] content::format::Json asStored(const content::format::Json& ops) const {
        if (!contentId) return ops;
        auto rewritten = content::format::rewritePendingMediaEmbeds(ops, keys, *contentId);
        return rewritten ? std::move(*rewritten) : ops;
    }
};

StoredBodyBaseline::StoredBodyBaseline(const CosIndexList& media, const std::optional<QString>& contentId,
                                       const std::optional<QString>& loadedText) {
    auto parts = std::make_unique<Parts>();
    parts->contentId = contentId;
    parts->keys = content::format::MediaIndexKeys::of(mediaIndexEntriesOf(media));
    parts->loadedText = loadedText;
    // Missing or undecodable text leaves `loaded` empty, and storedTextOf then writes the ops as a
    // bare array.
    const auto decoded = loadedText ? content::format::tryDecodeStoredJson(*loadedText) : std::nullopt;
    parts->loaded = decoded ? content::format::splitDeltaPayload(*decoded) : std::nullopt;
    // Parts is const from here on; only the mutable loadedAsStored is still filled in later.
    parts_ = std::move(parts);
}

// Defined here because unique_ptr needs the complete Parts to delete it.
StoredBodyBaseline::~StoredBodyBaseline() = default;

QString StoredBodyBaseline::storedTextOf(const platform::richtext::Delta& document) const {
    auto ops = parts_->asStored(document.toJson());
    if (auto stripped = content::format::stripScopeReferenceEmbeds(ops)) ops = *stripped;
    const auto& loaded = parts_->loaded;
    // Ops are compared rather than text, so the loaded text's own spacing survives. A set `loaded`
    // implies that loadedText is set too.
    if (loaded && loaded->ops == ops) return *parts_->loadedText;
    if (loaded) {
        if (!parts_->loadedAsStored) parts_->loadedAsStored = parts_->asStored(loaded->ops);
        if (*parts_->loadedAsStored == ops) return *parts_->loadedText;
    }
    if (loaded && loaded->wasOpsObject) return content::format::encodeJsonText(content::format::Json{{"ops", ops}});
    return content::format::encodeJsonText(ops);
}

QString storedBodyText(const platform::richtext::Delta& document, const CosIndexList& media,
                       const std::optional<QString>& contentId, const std::optional<QString>& loadedText) {
    return StoredBodyBaseline(media, contentId, loadedText).storedTextOf(document);
}

}  // namespace content::records
