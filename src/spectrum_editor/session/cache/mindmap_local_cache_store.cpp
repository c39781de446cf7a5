/*
 * Reads, writes and copies aside the cache files of single spectra. An operation first takes its
 * turn in the queue under the spectrum's id, then works out the path and, where a file may be set
 * aside, the time suffix, and only then hands a self-contained job to runCacheFileWork; log lines
 * travel back in the job's outcome. Failures part ways here: a read turns an exception into no
 * entry, while a write or a kept copy passes it on to the awaiting caller.
 */
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"

#include "platform/async/clock.h"
#include "platform/async/serial_queue.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/safe_path.h"
#include "platform/storage/storage_error.h"
#include "spectrum_editor/session/cache/cache_file_format.h"
#include "spectrum_editor/session/cache/cache_file_work.h"
#include "spectrum_editor/session/helpers/backup_timestamp.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <variant>

namespace editor {

namespace {

// A function-local static, made on first use, so that separate store objects still meet in the
// same queue. A queue held by each object would let two stores work on one file at once.
platform::async::SerialQueue<std::int64_t>& cacheQueue() {
    static platform::async::SerialQueue<std::int64_t> queue;
    return queue;
}

// The first name not yet on disk: the base itself, then base-2, base-3 and so on. Two files of one
// spectrum set aside with the same time suffix T thus end in .corrupt-T and .corrupt-T-2, and the
// second does not collide with the first.
QString freeName(const QString& base) {
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n) name = base + QStringLiteral("-%1").arg(n);
    return name;
}

// The suffix time of a file set aside, taken on the UI thread from the
// program's clock (the virtual one in tests).
QString asideTime() { return backupTimestamp(platform::async::clock().currentDateTime()); }

// Runs on a worker thread: everything it reads comes in by value.
CacheFileOutcome<std::optional<LocalCacheEntry>> readEntry(const QString& path, std::int64_t spectrumId,
                                                           const QString& timestamp) {
    CacheFileOutcome<std::optional<LocalCacheEntry>> outcome;
    const auto bytes = platform::storage::readFileBytes(path);
    // No bytes means no entry and no log line: a spectrum without a cache file is an ordinary
    // case.
    if (!bytes) return outcome;
    auto decoded = decodeCacheFile(*bytes, spectrumId);
    if (auto* entry = std::get_if<LocalCacheEntry>(&decoded)) {
        outcome.value = std::move(*entry);
        return outcome;
    }
    // Set aside before anything can overwrite it.
    const QString reason = std::get<CacheFileRejected>(decoded).reason;
    const QString aside = freeName(path + QStringLiteral(".corrupt-") + timestamp);
    // A rename, not a copy, takes the file off its own path, so the next read finds nothing there
    // and does not report the same file again.
    if (!QFile::rename(path, aside)) {
        outcome.logLines << QStringLiteral("[mindmap-cache] %1 is not a valid entry (%2) and could not be set aside")
                                .arg(path, reason);
    } else {
        outcome.logLines << QStringLiteral("[mindmap-cache] %1 is not a valid entry (%2); set aside as %3")
                                .arg(path, reason, aside);
    }
    return outcome;
}

}  // namespace

QString MindmapLocalCacheStore::directory() {
    const QString folder = platform::storage::fileInFolder(platform::storage::AppDirectories::applicationSupport(),
                                                           QStringLiteral("mindmap_local_cache"));
    // mkpath also succeeds when the folder already exists. As fileFor comes through here, asking
    // for a path creates the folder too, and can throw.
    if (!QDir().mkpath(folder))
        throw platform::storage::StorageError(QStringLiteral("Cannot create the folder %1").arg(folder));
    return folder;
}

QString MindmapLocalCacheStore::fileFor(std::int64_t spectrumId) {
    return platform::storage::fileInFolder(directory(), QStringLiteral("spectrum_%1.json").arg(spectrumId));
}

QCoro::Task<std::optional<LocalCacheEntry>> MindmapLocalCacheStore::read(std::int64_t spectrumId) const {
    co_return co_await cacheQueue().enqueue(spectrumId, [spectrumId]() -> QCoro::Task<std::optional<LocalCacheEntry>> {
        try {
            // Path and time are worked out in the captures, before the worker starts, so a folder
            // that cannot be created also ends in the catch below.
            co_return co_await runCacheFileWork<std::optional<LocalCacheEntry>>(
                [path = fileFor(spectrumId), spectrumId, timestamp = asideTime()] {
                    return readEntry(path, spectrumId, timestamp);
                });
        } catch (const std::exception& error) {
            qDebug().noquote() << QStringLiteral("[mindmap-cache] read failed spectrumId=%1: %2")
                                      .arg(spectrumId)
                                      .arg(QString::fromUtf8(error.what()));
            // To the caller a failed read looks like a missing file; only the log line tells them
            // apart.
            co_return std::nullopt;
        }
    });
}

QCoro::Task<> MindmapLocalCacheStore::write(EditSpectrumPtr draft, EditSpectrumPtr remoteBaseline,
                                            std::int64_t spectrumId, std::optional<std::int64_t> spectrumVersion,
                                            std::vector<Uuid> pendingNodeIds) const {
    // savedAt is the time of this call, not of the moment the file is written, which may come
    // later when the queue is busy.
    CacheFileContent content{.draft = std::move(draft),
                             .remoteBaseline = std::move(remoteBaseline),
                             .spectrumId = spectrumId,
                             .spectrumVersion = spectrumVersion,
                             .pendingNodeIds = std::move(pendingNodeIds),
                             .savedAt = platform::async::clock().currentDateTime()};
    // The worker owns the content: the records are immutable and shared,
    // so the UI thread may go on using them while they are encoded.
    auto shared = std::make_shared<const CacheFileContent>(std::move(content));
    co_await cacheQueue().enqueue(spectrumId, [shared]() -> QCoro::Task<> {
        co_await runCacheFileWork<bool>([shared, path = fileFor(shared->spectrumId)] {
            // The text is encoded in full before the write begins, so an exception while encoding
            // leaves the file on disk as it was.
            platform::storage::writeFileAtomically(path, encodeCacheFile(*shared));
            return CacheFileOutcome<bool>{.value = true, .logLines = {}};
        });
    });
}

QCoro::Task<> MindmapLocalCacheStore::keepReplacedCopy(std::int64_t spectrumId) const {
    co_await cacheQueue().enqueue(spectrumId, [spectrumId]() -> QCoro::Task<> {
        co_await runCacheFileWork<bool>([spectrumId, path = fileFor(spectrumId), timestamp = asideTime()] {
            CacheFileOutcome<bool> outcome;
            if (!QFileInfo::exists(path)) return outcome;
            const QString kept = freeName(path + QStringLiteral(".replaced-") + timestamp);
            // The original stays in place and readable. The exception lets a caller stop before it
            // overwrites work that has no copy.
            if (!QFile::copy(path, kept))
                throw platform::storage::StorageError(QStringLiteral("Cannot keep %1 as %2").arg(path, kept));
            outcome.value = true;
            outcome.logLines << QStringLiteral(
                                    "[mindmap-cache] unsynchronised work of spectrumId=%1 is replaced by the "
                                    "server's copy; kept as %2")
                                    .arg(spectrumId)
                                    .arg(kept);
            return outcome;
        });
    });
}

QCoro::Task<> MindmapLocalCacheStore::settled(std::int64_t spectrumId) const {
    co_await cacheQueue().waitFor(spectrumId);
}

}  // namespace editor
