// Ratios to baselines run in the same process:
//   a cache write after one status change with 20 uploads of 20 MiB held,
//   against the same write with 1 KiB uploads (target: at most 2x);
//   a restore of 200 records with 5 MiB byte files, against reading the
//   byte files alone (target: at most 1.5x).
#include "content/media/pending_media_cache_store.h"
#include "content/media/pending_media_notifier.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using content::media::PendingMediaStatus;
using content::media::PendingMediaUpload;

// Measures how the pending-media cache behaves with large byte files: once for a status change in
// a live notifier, once for a restore from disk. Both overloads of run() drive a coroutine to its
// end from plain code by spinning a local event loop. uploadsOf() supplies the records, and each
// benchmark writes them to a temporary folder before its timed loop. The storage root is shared by
// the whole process, so every fixture points it at its own folder first.
template <class T>
T run(QCoro::Task<T> task) {
    std::optional<T> result;
    QEventLoop loop;
    auto wrap = [&]() -> QCoro::Task<> {
        result.emplace(co_await std::move(task));
        loop.quit();
    };
    auto started = wrap();
    // The coroutine starts at once and may finish without suspending. quit() then came before
    // exec() and has no effect, so entering the loop would never return; the result is checked
    // first.
    if (!result) loop.exec();
    return std::move(*result);
}

// The same for a task without a value: a flag takes the place of the result as the sign that the
// loop need not be entered.
void run(QCoro::Task<> task) {
    bool done = false;
    QEventLoop loop;
    auto wrap = [&]() -> QCoro::Task<> {
        co_await std::move(task);
        done = true;
        loop.quit();
    };
    auto started = wrap();
    if (!done) loop.exec();
}

std::vector<PendingMediaUpload> uploadsOf(int count, qsizetype size) {
    std::vector<PendingMediaUpload> uploads;
    for (int i = 0; i < count; ++i) {
        PendingMediaUpload upload;
        upload.embedUuid = protocol::Uuid::v4().toString();
        upload.nodeId = protocol::Uuid::v4();
        upload.spectrumId = 1001;
        upload.contentType = QStringLiteral("image/png");
        upload.fileName = QStringLiteral("a.png");
        // Each upload gets its own buffer, filled with one letter: 0 gives a, 19 gives t, and 20
        // starts again at a. The 20 uploads of a status run thus all differ in content.
        upload.bytes = QByteArray(size, char('a' + i % 20));
        upload.status = PendingMediaStatus::awaitingSync;
        uploads.push_back(std::move(upload));
    }
    return uploads;
}

// One status change of a notifier holding `count` uploads of `size` bytes,
// and its cache write.
void statusChangeWrite(benchmark::State& state, qsizetype size) {
    QTemporaryDir dir;
    platform::storage::AppDirectories::setRootForTesting(dir.path());
    platform::state::Container container;
    const auto notifier = container.read(content::media::pendingMediaProvider.notifier());
    const auto uploads = uploadsOf(20, size);
    for (const auto& upload : uploads) notifier->addUpload(upload);
    // Waits for the writes caused by adding the uploads, so the first timed pass does not pay for
    // them.
    run(notifier->persisted());
    int flip = 0;
    for (auto _ : state) {
        // Alternates the two marks, so that every pass brings a real change: odd passes mark the
        // upload as uploading, even ones as ready. Repeating one mark would leave the status as it
        // was.
        if (++flip % 2)
            notifier->markUploading(uploads[0].embedUuid);
        else
            notifier->markReadyToUpload(uploads[0].embedUuid);
        run(notifier->persisted());
    }
    platform::storage::AppDirectories::setRootForTesting({});
}

void BM_StatusChangeWith20MiBUploads(benchmark::State& state) { statusChangeWrite(state, 20 * 1024 * 1024); }
void BM_StatusChangeWith1KiBUploads(benchmark::State& state) { statusChangeWrite(state, 1024); }

// Writes 200 × 5 MiB, or 1000 MiB, to disk when constructed, which both restore benchmarks do
// ahead of their timed loops.
struct RestoreFixture {
    QTemporaryDir dir;
    std::vector<QString> byteFiles;
    RestoreFixture() {
        platform::storage::AppDirectories::setRootForTesting(dir.path());
        content::media::PendingMediaCacheStore store(dir.path() + QStringLiteral("/pending_media_cache"));
        auto uploads = uploadsOf(200, 5 * 1024 * 1024);
        // The id must match the one that uploadsOf() puts in the records and that the benchmark
        // passes to load().
        run(store.save(1001, {}, uploads));
        for (const auto& upload : uploads)
            byteFiles.push_back(dir.path() + QStringLiteral("/pending_media_cache/") + upload.embedUuid + ".bin");
    }
    ~RestoreFixture() { platform::storage::AppDirectories::setRootForTesting({}); }
};

void BM_Restore200RecordsOf5MiB(benchmark::State& state) {
    RestoreFixture fixture;
    // A second store over the same folder, so the restore cannot draw on anything the saving
    // object kept in memory.
    content::media::PendingMediaCacheStore store(fixture.dir.path() + QStringLiteral("/pending_media_cache"));
    for (auto _ : state) {
        auto cached = run(store.load(1001));
        benchmark::DoNotOptimize(cached);
    }
}

void BM_ReadThe200ByteFilesAlone(benchmark::State& state) {
    RestoreFixture fixture;
    // The bytes are held, as a restore holds them for the uploads.
    for (auto _ : state) {
        // Declared inside the loop, so each pass starts empty and at most one set of 1000 MiB is
        // held here at a time.
        std::vector<QByteArray> held;
        for (const auto& path : fixture.byteFiles) held.push_back(*platform::storage::readFileBytes(path));
        benchmark::DoNotOptimize(held);
    }
}

BENCHMARK(BM_StatusChangeWith1KiBUploads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusChangeWith20MiBUploads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThe200ByteFilesAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Restore200RecordsOf5MiB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the benchmarks, since run() and the notifier's writes depend on Qt's event
    // loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
