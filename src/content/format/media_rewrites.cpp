/*
 * Turns pending-upload placeholders, cos references owned by another content and inline data
 * images into the form stored content keeps. The op-list functions copy their input only at the
 * first change, so an empty result means the caller's list still stands and costs no copy.
 * rewritePendingMediaEmbeds chains them, handing each step the output of the one before. The text
 * variants at the end share one template that decodes the stored text, applies a rewrite to its
 * ops and encodes the outcome in the same outer shape.
 */
#include "content/format/media_rewrites.h"

#include "content/format/delta_readers.h"
#include "content/format/table_embeds.h"
#include "platform/json/json_text.h"

#include <algorithm>

namespace content::format {

namespace {

const char* const kUnimportableImage = "[图片无法导入]";

QString cosReference(const QString& contentId, const QString& key) {
    return QStringLiteral("cos://") + contentId + QLatin1Char('/') + key;
}

// Null for a text insert and for an op without an insert, so callers skip both. The pointer leads
// into `op` and must not outlive it.
const Json* insertObjectOf(const Json& op) {
    const Json* insert = member(op, "insert");
    return insert && insert->is_object() ? insert : nullptr;
}

}  // namespace

// Encoded twice, because the inner object is itself a text value of the payload. For kind "image"
// and key U the payload text is {"U":"{\"type\":\"image\"}"}, the nesting that
// replacePendingMediaPlaceholders undoes.
Json pendingMediaEmbedValue(const QString& embedUuid, const QString& kind) {
    Json type = Json::object();
    type["type"] = kind;
    Json payload = Json::object();
    payload[embedUuid.toStdString()] = encodeJsonText(type);
    return Json{{"custom", encodeJsonText(payload)}};
}

std::optional<Json> replacePendingMediaPlaceholders(const Json& ops, const QSet<QString>& imageKeys,
                                                    const QSet<QString>& videoKeys, const QString& contentId) {
    if (!ops.is_array()) return std::nullopt;
    std::optional<Json> result;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const Json* insert = insertObjectOf(ops[i]);
        if (!insert) continue;
        const auto payload = customPayloadOf(*insert, CustomForm::text);
        if (!payload || payload->empty()) continue;
        for (const auto& [name, value] : payload->items()) {
            const QString key = platform::json::toQString(name);
            // A key that is no UUID, or whose value is not text, is passed over and the search
            // goes on to the next key.
            if (!isUuidText(key) || !value.is_string()) continue;
            const auto placeholder = decodeJsonMapLoose(value);
            const auto type = placeholder ? textMember(*placeholder, "type") : std::nullopt;
            // The placeholder's own type and the index sets are joined by "or", and video is
            // tested first when the embed is written. A placeholder of type "image" whose key is
            // in videoKeys therefore becomes a video embed. A missing type compares unequal to
            // both kinds, which leaves the decision to the sets.
            const bool isVideo = type == QStringLiteral("video") || videoKeys.contains(key);
            const bool isImage = type == QStringLiteral("image") || imageKeys.contains(key);
            if (isVideo || isImage) {
                // The copy keeps the positions of `ops`, so index i fits both lists while the loop
                // goes on reading the input. Only "insert" is replaced, which is why attributes
                // survive.
                if (!result) result = ops;
                (*result)[i]["insert"] = Json{{isVideo ? "video" : "image", cosReference(contentId, key)}};
            }
            break;  // only the first UUID key with a text value counts
        }
    }
    return result;
}

std::optional<Json> remapForeignCosKeys(const Json& ops, const QSet<QString>& keys, const QString& contentId) {
    if (!ops.is_array() || ops.empty() || keys.isEmpty()) return std::nullopt;
    std::optional<Json> result;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const Json* insert = insertObjectOf(ops[i]);
        if (!insert) continue;
        for (const char* type : {"image", "video"}) {
            // Once a copy exists it is the one read, so an op holding both an image and a video
            // sees its earlier change.
            const auto reference = textMember(result ? (*result)[i]["insert"] : *insert, type);
            if (!reference) continue;
            const auto cos = splitCosUrl(*reference);
            if (!cos || !isUuidText(cos->prefix) || cos->prefix == contentId || !keys.contains(cos->key)) continue;
            if (!result) result = ops;
            (*result)[i]["insert"][type] = cosReference(contentId, cos->key);
        }
    }
    return result;
}

std::optional<QString> dataImageSourceOf(const Json& run) {
    if (textMember(run, "type") != QStringLiteral("image")) return std::nullopt;
    // A "source" that is no data image does not end the search; "dataUri" is still tried.
    for (const char* key : {"source", "dataUri"}) {
        const auto value = textMember(run, key);
        if (value && value->startsWith(QLatin1String("data:image/"))) return value;
    }
    return std::nullopt;
}

std::optional<Json> replaceDataUriImages(const Json& ops) {
    if (!ops.is_array()) return std::nullopt;
    std::optional<Json> result;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const Json* insert = insertObjectOf(ops[i]);
        const auto image = insert ? textMember(*insert, "image") : std::nullopt;
        if (!image || !image->startsWith(QLatin1String("data:"))) continue;
        // The whole op is replaced here, not just its insert.
        if (!result) result = ops;
        (*result)[i] = Json{{"insert", kUnimportableImage}};
    }
    const Json& current = result ? *result : ops;
    // Looking for a table first avoids a full copy of the list when there is none to rewrite.
    const bool holdsTable = std::any_of(current.begin(), current.end(), [](const Json& op) {
        const Json* insert = insertObjectOf(op);
        return insert && tableJsonOfEmbedValue(*insert);
    });
    if (!holdsTable) return result;
    // Tables are rewritten in a separate copy that already includes the replaced inserts, so
    // `result` is still intact to return when no run changes.
    Json tables = current;
    const bool tablesChanged = rewriteTableEmbedRuns(tables, [](const Json& run) -> std::optional<Json> {
        if (!dataImageSourceOf(run)) return std::nullopt;
        return Json{{"type", "text"}, {"text", kUnimportableImage}};
    });
    if (tablesChanged) return tables;
    return result;
}

// A step that changes nothing must not discard earlier changes, so `current` is overwritten only
// by a result that holds a list. Embeds bound by the first step already carry contentId as prefix,
// and the second step therefore leaves them alone.
std::optional<Json> rewritePendingMediaEmbeds(const Json& ops, const MediaIndexKeys& keys, const QString& contentId) {
    std::optional<Json> current = replacePendingMediaPlaceholders(ops, keys.imageKeys, keys.videoKeys, contentId);
    if (auto remapped = remapForeignCosKeys(current ? *current : ops, keys.allKeys, contentId)) current = remapped;
    if (auto replaced = replaceDataUriImages(current ? *current : ops)) current = replaced;
    return current;
}

namespace {

// The text with its ops rewritten, in the form it had; the very text when
// nothing changed or it does not decode.
template <typename Rewrite>
QString rewriteOpsInDeltaJson(const QString& text, const Rewrite& rewrite) {
    if (text.trimmed().isEmpty()) return text;
    // A platform::Failure raised anywhere in this block, even after a successful rewrite, gives
    // back the stored text untouched.
    try {
        const auto value = tryDecodeStoredJson(text);
        if (!value) return text;
        const auto payload = splitDeltaPayload(*value);
        if (!payload) return text;
        const std::optional<Json> rewritten = rewrite(payload->ops);
        if (!rewritten) return text;
        // A bare list goes back as a bare list. Otherwise the decoded object is copied and only
        // its "ops" exchanged, so its other keys are kept.
        if (!payload->wasOpsObject) return encodeJsonText(*rewritten);
        Json object = *value;
        object["ops"] = *rewritten;
        return encodeJsonText(object);
    } catch (const platform::Failure&) {
        return text;
    }
}

}  // namespace

QString rewriteMediaEmbedsInDeltaJson(const QString& text, const MediaIndexKeys& keys, const QString& contentId) {
    return rewriteOpsInDeltaJson(text, [&](const Json& ops) { return rewritePendingMediaEmbeds(ops, keys, contentId); });
}

QString replacePendingMediaPlaceholdersInDeltaJson(const QString& text, const MediaIndexKeys& keys,
                                                  const QString& contentId) {
    return rewriteOpsInDeltaJson(text, [&](const Json& ops) {
        return replacePendingMediaPlaceholders(ops, keys.imageKeys, keys.videoKeys, contentId);
    });
}

QString remapForeignCosKeysInDeltaJson(const QString& text, const QSet<QString>& keys, const QString& contentId) {
    return rewriteOpsInDeltaJson(text, [&](const Json& ops) { return remapForeignCosKeys(ops, keys, contentId); });
}

}  // namespace content::format
