// The editing session on the seeded 5,000-node spectrum, each against its
// baseline in the same run:
//   open from the cache   ≤ 3 × parsing the cache file's text;
//   open from the server  ≤ 4 × parsing the reply's text (touch, version,
//                          fetch, cache write and first state);
//   local save            ≤ 2 × the canonical encoder on the same records.
// Each also reports the longest stall of the event loop it caused, measured
// by a 1 ms timer: the save's must stay under 100 ms.
#include "app/server/create_server_client.h"
#include "common/author_spectrum_server.h"
#include "common/stall_meter.h"
#include "app/state/client_provider.h"
#include "platform/json/json.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "protocol/models/auth_core_module.h"
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/editor_session_scope.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/account_model.h"
#include "support/server/await_task.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The server's seed, the route arguments and the cache file path all take this one id, so the file
// a benchmark removes or reads belongs to the spectrum it opens.
constexpr std::int64_t kSpectrumId = 1002;

using bench_support::StallMeter;

struct Setup {
    Setup() { server.addSpectrum(testing_support::buildEditSpectrum()->toJson(), kSpectrumId, kSpectrumId + 4000); }

    // Opens the spectrum in a fresh container and waits for its first state.
    void openAndWait() {
        // The scope was built on a reference to the container, so it has to go before that
        // container is disposed.
        scope.reset();
        if (container) container->dispose();
        // A new container starts without the state the last open left in its providers, so the
        // load runs again. What carries over from one open to the next is the server and the cache
        // file on disk, and the cache file decides which of the two open paths is timed.
        container = server.newContainer();
        scope = std::make_unique<editor::EditorSessionScope>(
            *container, app::router::MindmapEditArguments{.spectrumId = kSpectrumId,
                                                          .editorSessionId = QStringLiteral("bench-session")});
        (void)testing_support::awaitTask(container->read(editor::editMindmapProvider.future()));
    }

    // Members are destroyed in reverse order: the scope first, then the container it refers to,
    // and the server last.
    bench_support::AuthorSpectrumServer server;
    std::unique_ptr<platform::state::Container> container;
    std::unique_ptr<editor::EditorSessionScope> scope;
};

// Built on the first call, so after main has created the application, and then shared by every
// benchmark in the run. Seeding the server is therefore paid once, but the open container and the
// cache file pass from one benchmark to the next.
Setup& setup() {
    static Setup instance;
    return instance;
}

QByteArray cacheText() {
    QFile file(editor::MindmapLocalCacheStore::fileFor(kSpectrumId));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void OpenFromServer(benchmark::State& state) {
    auto& s = setup();
    qint64 stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each open writes the cache again, so without this removal the second iteration would
        // measure the cache path. It is kept outside the timing.
        QFile::remove(editor::MindmapLocalCacheStore::fileFor(kSpectrumId));
        state.ResumeTiming();
        StallMeter meter;
        s.openAndWait();
        // Keeps the worst iteration, not the mean: stalls of 12, 40 and 25 ms are reported as 40.
        stall = std::max(stall, meter.longestMs());
    }
    state.counters["longest_stall_ms"] = static_cast<double>(stall);
}

void ParseReplyText(benchmark::State& state) {
    auto& s = setup();
    // The text is made once, before the loop, so only parsing it is timed.
    const std::string reply = s.server.model->store().spectrum(kSpectrumId)->doc.dump();
    for (auto _ : state) benchmark::DoNotOptimize(platform::json::parse(reply));
    state.counters["bytes"] = static_cast<double>(reply.size());
}

void OpenFromCache(benchmark::State& state) {
    auto& s = setup();
    s.openAndWait();  // writes the cache
    qint64 stall = 0;
    for (auto _ : state) {
        StallMeter meter;
        s.openAndWait();
        stall = std::max(stall, meter.longestMs());
    }
    state.counters["longest_stall_ms"] = static_cast<double>(stall);
}

void ParseCacheText(benchmark::State& state) {
    // Makes sure the cache file exists, also when a filter runs this benchmark alone.
    setup().openAndWait();
    const QByteArray text = cacheText();
    for (auto _ : state) benchmark::DoNotOptimize(platform::json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void LocalSave(benchmark::State& state) {
    auto& s = setup();
    s.openAndWait();
    // The service comes from the container that is open now. Another openAndWait() would dispose
    // that container, so the loop saves repeatedly without reopening.
    auto service = s.container->read(editor::mindmapSaveServiceProvider.notifier());
    qint64 stall = 0;
    for (auto _ : state) {
        StallMeter meter;
        testing_support::awaitTask(service->saveLocal(true));
        stall = std::max(stall, meter.longestMs());
    }
    state.counters["longest_stall_ms"] = static_cast<double>(stall);
}

void CanonicalEncode(benchmark::State& state) {
    auto& s = setup();
    s.openAndWait();
    // The value is there to dereference only because openAndWait() has waited for the load to
    // finish.
    const auto loaded = s.container->read(editor::editMindmapInitProvider).valueOrNull()->record;
    for (auto _ : state) {
        // The file holds the draft and, when they differ, the baseline.
        benchmark::DoNotOptimize(platform::json::encode(loaded->toJson()));
    }
}

// Each baseline is registered just before the operation it is compared with, so the two times of a
// ratio are taken close together. The opens and saves run a fixed number of times.
BENCHMARK(ParseReplyText)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFromServer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ParseCacheText)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFromCache)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CanonicalEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(LocalSave)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The shared Setup is static and outlives the application object, which is local to main. The
    // scope and the container are therefore released here, in the order openAndWait() uses, while
    // the application still exists.
    setup().scope.reset();
    // The container is null when no benchmark opened the spectrum, for example when a filter
    // selects ParseReplyText alone.
    if (setup().container) setup().container->dispose();
    return 0;
}
