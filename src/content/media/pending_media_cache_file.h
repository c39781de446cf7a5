#pragma once

#include "app/state/problem_id_mapping.h"
#include "content/media/pending_media_upload.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace content::media {

// The cache file of one spectrum's pending uploads, as text: what the cache
// store writes and reads, without touching any file.

// "<embedUuid>.bin" for an embed id that is UUID-shaped, else none: only
// such names ever become byte files, so no name read from a file can lead
// outside the cache folder or onto another file of it.
[[nodiscard]] std::optional<QString> byteFileNameOf(const QString& embedUuid);

struct CacheFileEntry {
    PendingMediaUpload upload;
    // The byte file written for it, or none.
    std::optional<QString> bytesFileName;
};

// The file's text: keys in their fixed order, "savedAt" as UTC ISO 8601
// with milliseconds and "Z".
[[nodiscard]] QByteArray encodePendingMediaCacheFile(std::int64_t spectrumId, const app::state::ProblemIdMapping& mapping,
                                                     const std::vector<CacheFileEntry>& entries,
                                                     const QDateTime& savedAt);

struct DecodedPendingMediaCacheFile {
    // Without bytes; `bytesFileName` says which byte file holds them, and is
    // set only when it is the one name the entry's id allows.
    std::vector<CacheFileEntry> entries;
    app::state::ProblemIdMapping mapping;
};

// None for text that is not a cache file of `spectrumId` (another schema,
// another spectrum, not JSON, too deep, a "deltaType", "kind" or "status"
// that is neither text nor null). Entries that cannot be read are skipped.
// The restart rule is not applied here: it needs the bytes.
[[nodiscard]] std::optional<DecodedPendingMediaCacheFile> decodePendingMediaCacheFile(const QByteArray& text,
                                                                                      std::int64_t spectrumId);

// The byte files a cache file's text lists, each a name byteFileNameOf
// allows for its entry; empty for text that cannot be read.
[[nodiscard]] std::vector<QString> byteFilesListedIn(const QByteArray& text);

}  // namespace content::media
