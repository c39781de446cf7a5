#include "content/records/stored_body_text.h"

#include "content/format/delta_readers.h"
#include "content/format/media_rewrites.h"
#include "content/format/scope_references.h"
#include "content/format/stored_json.h"

namespace content::records {

QString storedBodyText(const platform::richtext::Delta& document, const CosIndexList& media,
                       const std::optional<QString>& contentId, const std::optional<QString>& loadedText) {
    // Under a content id, what the loading rewrote: the loaded ops in that
    // form still count as unchanged (a reference saved under the content's
    // earlier version id reads back under its new one).
    const auto keys = content::format::MediaIndexKeys::of(mediaIndexEntriesOf(media));
    const auto asStored = [&](const content::format::Json& ops) {
        if (!contentId) return ops;
        auto rewritten = content::format::rewritePendingMediaEmbeds(ops, keys, *contentId);
        return rewritten ? std::move(*rewritten) : ops;
    };
    auto ops = asStored(document.toJson());
    if (auto stripped = content::format::stripScopeReferenceEmbeds(ops)) ops = *stripped;
    const auto decoded = loadedText ? content::format::tryDecodeStoredJson(*loadedText) : std::nullopt;
    const auto loaded = decoded ? content::format::splitDeltaPayload(*decoded) : std::nullopt;
    if (loaded && (loaded->ops == ops || asStored(loaded->ops) == ops)) return *loadedText;
    if (loaded && loaded->wasOpsObject) return content::format::encodeJsonText(content::format::Json{{"ops", ops}});
    return content::format::encodeJsonText(ops);
}

}  // namespace content::records
