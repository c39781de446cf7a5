// Ratios to baselines run in the same process:
//   uploadOne of 100 MiB to the stand-in's loopback object store (its signed
//   addresses asked, the PUT, the confirmation), against a bare
//   QNetworkAccessManager PUT of the same bytes to a signed address of the
//   same store (target: at most 1.5x, and no event-loop stall over 50 ms);
//   the compression candidates of a 12-megapixel JPEG, against one decode
//   plus the three resizes and encodes with bare QImage calls (target: at
//   most 1.5x).
#include "app/server/create_server_client.h"
#include "app/state/client_provider.h"
#include "common/stall_meter.h"
#include "content/media/deferred_media_uploader.h"
#include "content/media/image_compression.h"
#include "content/media/pending_media_notifier.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "protocol/models/auth_core_module.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/account_model.h"
#include "support/server/await_task.h"
#include "support/server/object_store_model.h"
#include "support/server/pending_media_calls.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace {

const QString kAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
constexpr std::int64_t kSpectrum = 1001;
constexpr qsizetype kUploadBytes = 100 * 1024 * 1024;

// Overrides nothing, so the client gets the base class's own behaviour as its view of the
// connection.
class ConnectedMonitor final : public platform::rpc::ConnectivityMonitor {};

// The stand-in (RPC server, media calls and object store) on a thread of its
// own, as a real server runs beside the client: receiving and keeping the
// 100 MiB stays out of the client's event loop, whose stalls are measured.
class StandInThread final : public QThread {
public:
    // Blocks until run() has either published its address or given up. The semaphore also orders
    // the memory: what run() wrote before releasing it can be read here without a lock. An address
    // that is still invalid means that one of the two servers could not listen.
    StandInThread() {
        start();
        ready_.acquire();
        if (!url.isValid()) std::abort();
    }
    // quit() ends the exec() in run(), and wait() holds until the servers there have been
    // destroyed on their own thread. Without the wait, the members would go while the thread still
    // ran.
    ~StandInThread() override {
        quit();
        wait();
    }

    // Both fields are written once by run() before it releases the semaphore, and stay unchanged
    // afterwards. That is why other threads may read them freely once the constructor has
    // returned.
    QUrl url;
    protocol::Uuid problemId;

protected:
    void run() override {
        {
            // Created inside run() and not as members, because Qt objects belong to the thread
            // that creates them: their events are then handled by the exec() below and not by the
            // client's loop.
            testing_support::TestServer server;
            testing_support::AccountModel accounts;
            testing_support::ObjectStoreModel objects;
            if (server.listen() && objects.listen()) {
                accounts.addAuthUser(QStringLiteral("author-token"), kAuthor);
                accounts.install(server);
                testing_support::SpectrumModel model(accounts, testing_support::SpectrumModel::Options{});
                model.install(server);
                const auto built = testing_support::buildPhysicsSpectrum(
                    {.spectrumId = kSpectrum, .editSpectrumId = kSpectrum + 4000, .ownerId = protocol::Uuid::parse(kAuthor)});
                model.addSpectrum(kAuthor, built.editSpectrum->toJson());
                model.setBalance(kAuthor, 1'000'000, 0);
                testing_support::PendingMediaCalls media(accounts, model, objects);
                media.install(server);
                problemId = protocol::Uuid::v4();
                // The fields must be set before the release, since the constructor reads the
                // address as soon as it wakes.
                url = server.url();
                ready_.release();
                exec();
                return;
            }
        }
        // Reached only when a server could not listen. The release is still needed, or the
        // constructor would wait for ever instead of seeing the invalid address.
        ready_.release();
    }

private:
    QSemaphore ready_;
};

struct Setup {
    Setup() {
        platform::storage::AppDirectories::setRootForTesting(folder.path());
        client = app::server::createServerClient(standIn.url.toString(),
                                                 {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                                                  .connectivityMonitor = std::make_unique<ConnectedMonitor>()});
        testing_support::awaitTask(client->authSessionManager().updateSignedInUser(
            protocol::models::AuthGrant::create({.authStrategy = QStringLiteral("jwt"),
                                                 .token = QStringLiteral("author-token"),
                                                 .authUserId = protocol::Uuid::parse(kAuthor),
                                                 .scopeNames = std::vector<QString>{QStringLiteral("user")}})));
        // The array starts uninitialised because the loop writes every byte. The pattern climbs by
        // one and now and then skips a value: index 42 gives 42 (5502 / 128), index 43 gives 44
        // (5633 / 128), and the cast keeps the low eight bits.
        bytes = QByteArray(kUploadBytes, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 131) >> 7);
    }

    QTemporaryDir folder;
    StandInThread standIn;
    std::unique_ptr<app::server::ServerClient> client;
    QByteArray bytes;
};

// Built by whichever network benchmark runs first. Both call it ahead of their timed loop, so
// filling the bytes and signing in are not measured.
Setup& setup() {
    static std::unique_ptr<Setup> instance;
    if (!instance) instance = std::make_unique<Setup>();
    return *instance;
}

content::media::PendingMediaUpload readyUpload(const QString& embedUuid, const QByteArray& bytes,
                                               const protocol::Uuid& problemId) {
    content::media::PendingMediaUpload upload;
    upload.embedUuid = embedUuid;
    upload.nodeId = protocol::Uuid::v4();
    upload.spectrumId = kSpectrum;
    upload.problemContentId = problemId;
    upload.kind = content::media::PendingMediaKind::video;
    upload.contentType = QStringLiteral("video/mp4");
    upload.fileName = QStringLiteral("lecture.mp4");
    upload.bytes = bytes;
    upload.status = content::media::PendingMediaStatus::readyToUpload;
    return upload;
}

void BM_UploadOne100MiB(benchmark::State& state) {
    auto& s = setup();
    // A container of its own for this benchmark, with the client provider replaced by the
    // signed-in client. The pointer is not owned; Setup keeps the client alive beyond the
    // container.
    platform::state::Container container(
        std::vector<platform::state::Override>{app::state::clientProvider.overrideWithValue(s.client.get())});
    const auto notifier = container.read(content::media::pendingMediaProvider.notifier());
    const auto uploader = container.read(content::media::deferredMediaUploaderProvider);
    // One key serves all passes. That works because each pass checks that its record has gone
    // before the next one adds it again.
    const QString key = protocol::Uuid::v4().toString();
    qint64 stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The record and its byte file in the cache, as after an insert.
        notifier->addUpload(readyUpload(key, s.bytes, s.standIn.problemId));
        testing_support::awaitTask(notifier->persisted());
        state.ResumeTiming();
        // Created after the timer resumes, so it watches the upload alone and not the cache write
        // before it. The counter reports the worst stall over all passes, not an average.
        bench_support::StallMeter meter;
        testing_support::awaitTask(uploader->uploadOne(*notifier->upload(key)));
        stall = std::max(stall, meter.longestMs());
        state.PauseTiming();
        if (notifier->upload(key)) std::abort();  // it must have been sent and confirmed
        // Lets the cache writes that follow the upload finish outside the timed part, before the
        // next pass adds the same key.
        testing_support::awaitTask(notifier->persisted());
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = static_cast<double>(stall);
    state.SetBytesProcessed(state.iterations() * kUploadBytes);
}

// The address and the bytes are taken by value because a coroutine outlives its call expression:
// the frame must own them while it is suspended. The network manager is only referenced, so the
// caller has to await the task before the manager goes away.
QCoro::Task<> barePut(QNetworkAccessManager& network, QUrl url, QByteArray bytes) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("video/mp4"));
    auto* reply = network.put(request, bytes);
    co_await qCoro(reply).waitForFinished();
    if (reply->error() != QNetworkReply::NoError) std::abort();
    reply->deleteLater();
}

void BM_BareNetworkPut100MiB(benchmark::State& state) {
    auto& s = setup();
    QNetworkAccessManager network;
    const QString key = protocol::Uuid::v4().toString();
    // Asked for once, before the timing, and used for every pass. The baseline therefore times
    // only the PUT, while the upload it is compared with also pays for its address requests and
    // confirmation.
    const auto address = testing_support::awaitTask(s.client->cos().putSpectrumContentSignedUrl(
        kSpectrum, s.standIn.problemId, key, QStringLiteral("video/mp4")));
    if (!address) std::abort();
    qint64 stall = 0;
    for (auto _ : state) {
        bench_support::StallMeter meter;
        testing_support::awaitTask(barePut(network, QUrl(*address), s.bytes));
        stall = std::max(stall, meter.longestMs());
    }
    state.counters["longest_stall_ms"] = static_cast<double>(stall);
    // Five passes of 104,857,600 bytes count as 524,288,000, from which the library derives a rate
    // that can be compared with the upload's.
    state.SetBytesProcessed(state.iterations() * kUploadBytes);
}

// A 4000 × 3000 photograph-like picture (gradients and fine detail), as JPEG.
const QByteArray& twelveMegapixelJpeg() {
    // Drawn and encoded once, on the first call. Both image benchmarks make that call before their
    // loops, so they time work on identical bytes and leave the drawing out.
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 4000, 3000);
        sky.setColorAt(0, QColor(0x3B, 0x82, 0xF6));
        sky.setColorAt(1, QColor(0xF5, 0x9E, 0x0B));
        painter.fillRect(image.rect(), sky);
        painter.setPen(QColor(255, 255, 255, 90));
        // Draws 572 lines whose lower ends wrap round the width, so that they cross at many
        // angles: the one from 105 ends at 3885, the one from 112 at 144 (4144 - 4000).
        for (int i = 0; i < 4000; i += 7) painter.drawLine(i, 0, (i * 37) % 4000, 3000);
        painter.end();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(92);
        writer.write(image);
        return out;
    }();
    return bytes;
}

void BM_CompressionCandidates12MP(benchmark::State& state) {
    const auto& jpeg = twelveMegapixelJpeg();
    std::size_t options = 0;
    for (auto _ : state) {
        auto built = content::media::computeImageCompressionOptions(QStringLiteral("image/jpeg"), jpeg);
        options = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    // The candidate count is checked after the loop, so a run that returned early with fewer
    // results cannot pass as a fast one.
    if (options != 4) std::abort();
    state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}

// The same pixels' work with bare QImage calls: one decode, then for each of
// the three presets (scale 0.9 / 0.75 / 0.6 at quality 85 / 70 / 50) one
// smooth resize and one JPEG encode.
void BM_OneDecodeThreeEncodes12MP(benchmark::State& state) {
    const auto& jpeg = twelveMegapixelJpeg();
    constexpr std::pair<double, int> kPresets[] = {{0.9, 85}, {0.75, 70}, {0.6, 50}};
    for (auto _ : state) {
        QBuffer source;
        source.setData(jpeg);
        source.open(QIODevice::ReadOnly);
        QImageReader reader(&source);
        // Decoded once per pass, outside the preset loop. Each resize starts from this full
        // picture and not from the previous, smaller one.
        const QImage decoded = reader.read();
        for (const auto& [scale, quality] : kPresets) {
            // The sizes come to 3600 × 2700, 3000 × 2250 and 2400 × 1800. Both sides use the same
            // factor, so ignoring the aspect ratio does not distort the picture.
            const QImage resized = decoded.scaled(int(std::lround(decoded.width() * scale)),
                                                  int(std::lround(decoded.height() * scale)), Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation);
            QByteArray out;
            QBuffer buffer(&out);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(quality);
            writer.write(resized);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

// The iteration counts are fixed, and equal within each pair, so the library does not repeat these
// long passes to reach its usual minimum time.
BENCHMARK(BM_BareNetworkPut100MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UploadOne100MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OneDecodeThreeEncodes12MP)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompressionCandidates12MP)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Must exist before a benchmark runs, as the network calls need an event loop on this thread.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
