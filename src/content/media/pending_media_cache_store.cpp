/*
 * Keeps pending uploads on disk per spectrum, loads them back after a restart and supplies the
 * bytes for an upload. The off-thread jobs work on copies of the directory and the arguments, so
 * they do not touch the store object. The cache file is the list of its byte files, which fixes
 * the order of steps: save writes byte files before the list that names them, and clear deletes
 * them before the list. save passes errors on, clear swallows them and load turns them into none.
 */
#include "content/media/pending_media_cache_store.h"

#include "content/media/media_upload_errors.h"
#include "content/media/pending_media_cache_file.h"
#include "platform/async/clock.h"
#include "platform/async/off_thread.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/safe_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace content::media {

namespace {

using platform::storage::fileInFolder;

// A cache file holds records, never bytes: far below this.
constexpr qint64 kCacheFileLimit = 64 * 1024 * 1024;

// Run by each save, clear and load, so a folder that vanished during the run is made again.
QString makeDirectory(const QString& directory) {
    if (!QDir().mkpath(directory))
        throw platform::storage::StorageError(QStringLiteral("The pending media folder cannot be made."));
    return directory;
}

QString cacheFileName(std::int64_t spectrumId) { return QStringLiteral("spectrum_%1.json").arg(spectrumId); }

// A failed read counts as no cache file: load then gives none, and save has no earlier list from
// which to delete byte files.
std::optional<QByteArray> readCacheText(const QString& path) {
    try {
        return platform::storage::readFileBytes(path, kCacheFileLimit);
    } catch (...) {
        return std::nullopt;
    }
}

// A whole byte file of `size` bytes: an earlier write finished it (files
// are renamed into place only once complete).
bool holdsWholeFile(const QString& path, qint64 size) {
    const QFileInfo info(path);
    // isFile follows links, hence the separate link test. The content is not compared, just the
    // length.
    return info.isFile() && !info.isSymLink() && info.size() == size;
}

// A byte file that cannot be deleted must not fail the save or stop the loop over the remaining
// names.
void removeQuietly(const QString& directory, const QString& name) {
    try {
        QFile::remove(fileInFolder(directory, name));
    } catch (...) {
    }
}

}  // namespace

PendingMediaCacheStore::PendingMediaCacheStore(QString directory) : directory_(std::move(directory)) {}

QString PendingMediaCacheStore::pendingMediaCacheDirectory() const { return makeDirectory(directory_); }

QString PendingMediaCacheStore::pendingMediaCachePath(std::int64_t spectrumId) const {
    return fileInFolder(pendingMediaCacheDirectory(), cacheFileName(spectrumId));
}

QCoro::Task<> PendingMediaCacheStore::save(std::int64_t spectrumId, app::state::ProblemIdMapping mapping,
                                           std::vector<PendingMediaUpload> uploads) {
    // Taken before the hop to the other thread, so it marks the time of the call and not of the
    // write.
    const QDateTime savedAt = platform::async::clock().currentDateTime();
    co_await platform::async::runOffThread([directory = directory_, spectrumId, mapping = std::move(mapping),
                                            uploads = std::move(uploads), savedAt] {
        const QString folder = makeDirectory(directory);
        std::vector<CacheFileEntry> entries;
        entries.reserve(uploads.size());
        std::vector<QString> listed;
        for (const auto& upload : uploads) {
            CacheFileEntry entry{upload, std::nullopt};
            // The record needs no bytes, so the copy drops them; the code below therefore tests
            // and writes upload, not entry.upload.
            entry.upload.bytes.clear();
            // An upload with an id like "abc" or without bytes is still recorded, but with no byte
            // file.
            if (const auto name = byteFileNameOf(upload.embedUuid); name && upload.hasBytes()) {
                const QString path = fileInFolder(folder, *name);
                if (!holdsWholeFile(path, upload.bytes.size()))
                    platform::storage::writeFileAtomically(path, upload.bytes);
                entry.bytesFileName = name;
                listed.push_back(*name);
            }
            entries.push_back(std::move(entry));
        }
        const QString path = fileInFolder(folder, cacheFileName(spectrumId));
        // Must be read before the write below replaces it. If the old file lists A.bin and B.bin
        // and the new one just A.bin, B.bin is deleted at the end.
        const auto previous = readCacheText(path);
        platform::storage::writeFileAtomically(path, encodePendingMediaCacheFile(spectrumId, mapping, entries, savedAt));
        // Only now, with the new file in place: a kill before this point
        // leaves the old file with every byte file it lists.
        if (previous)
            for (const auto& name : byteFilesListedIn(*previous))
                if (std::find(listed.begin(), listed.end(), name) == listed.end()) removeQuietly(folder, name);
    });
}

QCoro::Task<> PendingMediaCacheStore::clear(std::int64_t spectrumId) {
    try {
        co_await platform::async::runOffThread([directory = directory_, spectrumId] {
            const QString folder = makeDirectory(directory);
            const QString path = fileInFolder(folder, cacheFileName(spectrumId));
            if (!QFileInfo::exists(path)) return;
            // The list goes last: after a kill in between, the cache file still names the byte
            // files and a later clear can finish.
            if (const auto text = readCacheText(path))
                for (const auto& name : byteFilesListedIn(*text)) removeQuietly(folder, name);
            QFile::remove(path);
        });
    } catch (...) {
    }
}

QCoro::Task<std::optional<CachedPendingMedia>> PendingMediaCacheStore::load(std::int64_t spectrumId) {
    try {
        co_return co_await platform::async::runOffThread(
            [directory = directory_, spectrumId]() -> std::optional<CachedPendingMedia> {
                const QString folder = makeDirectory(directory);
                const auto text = readCacheText(fileInFolder(folder, cacheFileName(spectrumId)));
                if (!text) return std::nullopt;
                auto decoded = decodePendingMediaCacheFile(*text, spectrumId);
                if (!decoded) return std::nullopt;
                CachedPendingMedia cached;
                cached.mapping = std::move(decoded->mapping);
                for (auto& entry : decoded->entries) {
                    if (entry.bytesFileName) {
                        try {
                            const QString path = fileInFolder(folder, *entry.bytesFileName);
                            // A missing byte file is no error: the upload stays in the result
                            // without bytes.
                            if (QFileInfo(path).isFile())
                                entry.upload.bytes =
                                    platform::storage::readFileBytes(path, kMediaSizeLimit).value_or(QByteArray());
                        } catch (...) {
                            // An unreadable byte file leaves the upload without
                            // bytes; its upload then tries the local path.
                        }
                    }
                    // Called after the bytes are filled in, because the restart rule depends on
                    // them.
                    cached.uploads.push_back(entry.upload.restoredAfterRestart());
                }
                // A mapping without uploads is still returned, since the notifier's restore hands
                // it on.
                if (cached.uploads.empty() && cached.mapping.empty()) return std::nullopt;
                return cached;
            });
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<QByteArray> PendingMediaCacheStore::readUploadBytes(PendingMediaUpload upload) {
    if (upload.hasBytes()) co_return upload.bytes;
    // The job captures just this path, not the whole upload.
    const auto path = upload.localPath;
    auto bytes = co_await platform::async::runOffThread([path]() -> std::optional<QByteArray> {
        if (!path || path->isEmpty()) return std::nullopt;
        const QFileInfo info(*path);
        // A file of exactly the limit passes. The limit is given to the read as well, since the
        // file may grow after this test.
        if (!info.isFile() || info.size() > kMediaSizeLimit) return std::nullopt;
        try {
            return platform::storage::readFileBytes(*path, kMediaSizeLimit);
        } catch (...) {
            return std::nullopt;
        }
    });
    // An empty file is treated like a missing one, so a caller that gets a result has at least one
    // byte to send.
    if (!bytes || bytes->isEmpty()) throw MediaUploadError(QStringLiteral("本地文件不存在或已被清理"));
    co_return std::move(*bytes);
}

std::shared_ptr<PendingMediaCacheStore> makePendingMediaCacheStore(platform::state::Ref&) {
    // Constructing the store merely keeps the path; the folder is made by the first operation that
    // needs it.
    return std::make_shared<PendingMediaCacheStore>(platform::storage::AppDirectories::applicationSupport() +
                                                    QStringLiteral("/pending_media_cache"));
}

}  // namespace content::media
