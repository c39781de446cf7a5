#pragma once

#include "platform/json/json.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// Media references inside rich content: "cos://" + content id + "/" + media
// key, http(s) URLs, "/api/media/" paths and "data:" images, and how a
// reference becomes a URL to load.
namespace content::format {

// Media key to the URL to show it by.
using MediaPreviewMap = QHash<QString, QString>;

// The fields of one media-index entry that these functions read.
struct MediaIndexEntry {
    QString stringUuidKey;
    std::optional<QString> stringUrl;
    QString contentType;  // "image" or "video", or a MIME type of one ("image/png")
};

// Key to trimmed URL, for entries whose trimmed URL is not empty; later
// entries win.
[[nodiscard]] MediaPreviewMap trimmedNonEmptyMap(const std::vector<MediaIndexEntry>& entries);
// The keys of entries of `kind`: a contentType that is the kind itself or a
// MIME type of it ("image" takes "image" and "image/png").
[[nodiscard]] QSet<QString> mediaUuidsOfKind(const std::vector<MediaIndexEntry>& entries, const QString& kind);
[[nodiscard]] QSet<QString> cosIndexKeys(const std::vector<MediaIndexEntry>& entries);

// The key sets the content rewrites need from a media index.
struct MediaIndexKeys {
    QSet<QString> imageKeys;
    QSet<QString> videoKeys;
    QSet<QString> allKeys;

    [[nodiscard]] static MediaIndexKeys of(const std::vector<MediaIndexEntry>& entries);
};

[[nodiscard]] const QString& uuidTextPattern();
[[nodiscard]] bool isUuidText(const QString& text);

struct CosReference {
    QString prefix;
    QString key;
};
// "cos://" + prefix + "/" + key, with the first "/" neither first nor last.
[[nodiscard]] std::optional<CosReference> splitCosUrl(const QString& reference);
// The owning content id of each media key that the image and video embeds
// of `ops` (a Delta's operations) reference as "cos://<id>/<key>", the id
// lower-cased; a later embed wins, and a first segment that is not a UUID
// names no owner.
[[nodiscard]] std::map<QString, QString> mediaOwnerIdsOfOps(const platform::json::Json& ops);
// The preview URL of a cos reference's key.
[[nodiscard]] std::optional<QString> resolveCosUrl(const QString& reference, const MediaPreviewMap& previewMap);

// The server address that "/api/media/" paths resolve against; trimmed, and
// an empty text unsets it.
void setMediaBaseUrl(const std::optional<QString>& url);
[[nodiscard]] std::optional<QString> mediaBaseUrl();

// A trimmed http(s) URL as it is; a "/api/media/" path resolved against the
// media base (or as it is without one); nullopt for anything else and for a
// path with a "." or ".." segment, plain or percent-encoded, which would
// leave the media route.
[[nodiscard]] std::optional<QString> absoluteMediaUrl(const QString& text);

// The URL to load a reference from, or nullopt: the preview URL of a cos
// reference, else the reference; only http or https (any case) and
// "/api/media/" paths resolved against the media base are loaded.
[[nodiscard]] std::optional<QString> loadableMediaUrlOf(const QString& reference,
                                                        const MediaPreviewMap& previewMap);

// The non-empty query value "ck" of a URL: the disk-cache key under which
// URLs that differ only in their signature share one image.
[[nodiscard]] std::optional<QString> mediaCacheKeyOf(const QString& url);

// The end of a signed URL's validity: the second part of "q-sign-time" (or
// "q-key-time"), seconds since the epoch; nullopt when there is none or it
// lies beyond what a date holds.
[[nodiscard]] std::optional<QDateTime> signedUrlExpiry(const QString& url);
// True unless the URL stays valid for more than ten more minutes.
[[nodiscard]] bool signedUrlNeedsRefresh(const QString& url,
                                         const QDateTime& now = QDateTime::currentDateTimeUtc());

// Whether a pending upload belongs to a content: by the content's id when it
// has one, else by its temporary id.
[[nodiscard]] bool pendingMediaMatchesContent(const std::optional<QString>& uploadProblemContentId,
                                              const std::optional<QString>& uploadProblemContentTempId,
                                              const std::optional<QString>& contentId,
                                              const std::optional<QString>& contentTempId);

}  // namespace content::format
