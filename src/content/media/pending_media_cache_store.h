#pragma once

#include "app/state/problem_id_mapping.h"
#include "content/media/pending_media_upload.h"
#include "platform/state/provider.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace content::media {

// The largest file the media road takes: 800 MiB.
inline constexpr qint64 kMediaSizeLimit = 838'860'800;

struct CachedPendingMedia {
    // In file order, the restart rule applied.
    std::vector<PendingMediaUpload> uploads;
    app::state::ProblemIdMapping mapping;
};

// The pending uploads of each spectrum across restarts: in its folder, one
// file "spectrum_<id>.json" per spectrum and one "<embedUuid>.bin" per
// upload that holds bytes. Every file is replaced atomically, so a kill at
// any moment leaves a whole old or a whole new file. A byte file is written
// once per upload and reused while a whole file of the bytes' length is
// there: an upload's bytes never change, and rewriting up to 800 MiB on
// every status change would stall the disk.
//
// Every file operation runs off the UI thread; the tasks resume on it.
class PendingMediaCacheStore {
public:
    explicit PendingMediaCacheStore(QString directory);

    // The folder (made when missing) and a spectrum's cache file.
    [[nodiscard]] QString pendingMediaCacheDirectory() const;
    [[nodiscard]] QString pendingMediaCachePath(std::int64_t spectrumId) const;

    // Writes the byte files the uploads still need, then the cache file;
    // then deletes the byte files the previous file listed and this one does
    // not. Fails with the file system's error.
    QCoro::Task<> save(std::int64_t spectrumId, app::state::ProblemIdMapping mapping,
                       std::vector<PendingMediaUpload> uploads);
    // Deletes the cache file and the byte files it lists. Never fails.
    QCoro::Task<> clear(std::int64_t spectrumId);
    // The spectrum's cached uploads and mapping; none when there are neither
    // or the file cannot be read. Never fails.
    QCoro::Task<std::optional<CachedPendingMedia>> load(std::int64_t spectrumId);
    // The bytes in memory, else the regular file at `localPath` when it is
    // within the size limit; else MediaUploadError "本地文件不存在或已被清理".
    QCoro::Task<QByteArray> readUploadBytes(PendingMediaUpload upload);

private:
    QString directory_;
};

// One store for the run, in "pending_media_cache" under the application
// support folder.
[[nodiscard]] std::shared_ptr<PendingMediaCacheStore> makePendingMediaCacheStore(platform::state::Ref& ref);
inline const platform::state::Provider<std::shared_ptr<PendingMediaCacheStore>> pendingMediaCacheStoreProvider{
    QStringLiteral("pendingMediaCacheStoreProvider"), makePendingMediaCacheStore};

}  // namespace content::media
