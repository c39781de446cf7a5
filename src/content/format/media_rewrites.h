#pragma once

#include "content/format/media_references.h"
#include "content/format/stored_json.h"

#include <QString>

#include <optional>

// Rewrites of the media embeds of stored content into stored form. Each
// takes an op list and answers the new list, or nullopt when nothing
// changed (the caller keeps its input).
namespace content::format {

// The placeholder of a pending upload: {"custom": JSON text of {embedUuid:
// JSON text of {"type": kind}}}, kind "image" or "video".
[[nodiscard]] Json pendingMediaEmbedValue(const QString& embedUuid, const QString& kind);

// Placeholders of pending uploads ({"custom": JSON text of {upload UUID:
// JSON text of {"type"}}}) become {"video"|"image": "cos://" + contentId +
// "/" + UUID}: video when the placeholder says so or the key is a video
// key, image likewise; other keys of the op stay.
[[nodiscard]] std::optional<Json> replacePendingMediaPlaceholders(const Json& ops, const QSet<QString>& imageKeys,
                                                                  const QSet<QString>& videoKeys,
                                                                  const QString& contentId);

// Image and video references of another content whose key this content's
// index holds now point at this content.
[[nodiscard]] std::optional<Json> remapForeignCosKeys(const Json& ops, const QSet<QString>& keys,
                                                      const QString& contentId);

// "data:" images become the text "[图片无法导入]" (attributes dropped), and
// so do data-image runs of tables.
[[nodiscard]] std::optional<Json> replaceDataUriImages(const Json& ops);
// The "source", else the "dataUri", of an image run when it is a text that
// begins "data:image/".
[[nodiscard]] std::optional<QString> dataImageSourceOf(const Json& run);

// The three rewrites in order.
[[nodiscard]] std::optional<Json> rewritePendingMediaEmbeds(const Json& ops, const MediaIndexKeys& keys,
                                                            const QString& contentId);
// The same on a stored text, written back in the form it had ({"ops"} with
// its other keys, or a bare list); the very text when nothing changed or it
// does not decode.
[[nodiscard]] QString rewriteMediaEmbedsInDeltaJson(const QString& text, const MediaIndexKeys& keys,
                                                    const QString& contentId);
// Only the placeholders of pending uploads bound, in the same way: what a
// content saved before it had an id still holds once it has one.
[[nodiscard]] QString replacePendingMediaPlaceholdersInDeltaJson(const QString& text, const MediaIndexKeys& keys,
                                                                 const QString& contentId);
// remapForeignCosKeys on a stored text, in the same way.
[[nodiscard]] QString remapForeignCosKeysInDeltaJson(const QString& text, const QSet<QString>& keys,
                                                     const QString& contentId);

}  // namespace content::format
