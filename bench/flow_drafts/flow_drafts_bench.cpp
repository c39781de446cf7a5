// Ratios to baselines run in the same process:
//   a burst of 1,000 flow changes on one scope (one draft write), against
//   1,000 restarts of one timer on the async clock (target: at most 2x);
//   a persist of the seeded 500-segment flow, against writeFlowIntoDraft
//   alone (target: at most 1.5x);
//   materializeDocxDelta of a 20 MiB delta with 50 data images, against
//   decoding its JSON and the images' Base64 (target: at most 2x);
//   the preview request of a 50 MiB document, against its Base64 and the
//   canonical encoder of the call's body (target: at most 2x, and no
//   event-loop stall over 100 ms; the "stall_ms" counter).
#include "common/stall_meter.h"
#include "content/format/stored_json.h"
#include "node_editor/actions/docx_import.h"
#include "node_editor/actions/solution_flow_draft_bridge.h"
#include "spectrum_editor/session/flows/default_solution_flow.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "platform/async/clock.h"
#include "platform/async/microtask.h"
#include "platform/async/timer.h"
#include "platform/json/json.h"
#include "platform/async/off_thread.h"
#include "platform/rpc/call_arguments.h"
#include "platform/rpc/rpc_transport.h"
#include "support/solution_flow/seeded_flow_builder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

namespace {

using namespace node_editor::actions;
using platform::json::Json;
namespace models = protocol::models;

// Both configOf and the plain writeFlowIntoDraft baseline pass this owner, so the two sides of the
// persist ratio do the same media rewriting.
const QString kOwner = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const protocol::Uuid kNode = protocol::Uuid::parse(QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7"));

std::shared_ptr<SolutionFlowPanelConfig> configOf(std::shared_ptr<editor::NodeEditSeed> draft, const QString& ref,
                                                  int& written) {
    auto config = std::make_shared<SolutionFlowPanelConfig>();
    config->nodeDraft = std::move(draft);
    config->nodeId = kNode;
    config->scopeRefId = ref;
    // The callback holds a reference to the caller's counter, so the counter must outlive the
    // config and any persist still holding it.
    config->onDraftWritten = [&written] { ++written; };
    // As a problem's flow is opened: its media rewritten against the content.
    config->mediaOwnerId = kOwner;
    return config;
}

void BM_TimerRestarts1000(benchmark::State& state) {
    platform::async::VirtualClock clock;
    // While this override lives, timers follow the virtual clock, and the 400 ms below pass
    // without real waiting. The clock is declared first so that it outlives the override.
    platform::async::ClockOverride over(clock);
    platform::async::OneShotTimer timer;
    int fired = 0;
    for (auto _ : state) {
        // One timer object is started over and over, which leaves a single pending callback for
        // the advance below to fire.
        for (int i = 0; i < 1000; ++i) timer.start(std::chrono::milliseconds(400), [&fired] { ++fired; });
        clock.advance(std::chrono::milliseconds(400));
    }
    benchmark::DoNotOptimize(fired);
}

void BM_BurstOf1000Changes(benchmark::State& state) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride over(clock);
    auto bridge = std::make_shared<SolutionFlowDraftBridge>();
    auto draft = std::make_shared<editor::NodeEditSeed>();
    int written = 0;
    const QString ref = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
    const auto config = configOf(draft, ref, written);
    const auto flow = editor::defaultSolutionFlow(models::SolutionFlowScopeKind::problem, ref);
    for (auto _ : state) {
        // The flow and the config are the same in each call, so all 1,000 changes fall on one
        // scope and can share one write.
        for (int i = 0; i < 1000; ++i) bridge->scheduleDraftPersist(flow, config);
        clock.advance(std::chrono::milliseconds(400));
        // Advancing the clock only starts the persist; its continuations run as microtasks and
        // have to be drained before the next burst begins.
        platform::async::drainMicrotasks();
    }
    // Guards the meaning of the measurement: 200 bursts must give 200 writes. If each change
    // wrote, the count would be 200,000.
    if (written != int(state.iterations())) state.SkipWithError("a burst did not write exactly once");
}

// Built once and shared by the baseline and the persist, so both work on the same flow. Both fetch
// it before their loops, which keeps the building out of the timing.
const models::Ptr<models::SolutionFlow>& seededFlow500() {
    static const auto flow = testing_support::buildSeededFlow({.segments = 500});
    return flow;
}

void BM_WriteFlowIntoDraft500(benchmark::State& state) {
    const auto& flow = seededFlow500();
    for (auto _ : state) {
        // A fresh draft each time, so each write meets an empty one and not the result of the
        // iteration before.
        editor::NodeEditSeed draft;
        writeFlowIntoDraft({}, kOwner, std::nullopt, flow, draft, models::SolutionFlowScopeKind::problem, flow->scopeRefId());
        benchmark::DoNotOptimize(draft.solutionFlows.size());
    }
}

void BM_Persist500(benchmark::State& state) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride over(clock);
    const auto& flow = seededFlow500();
    auto bridge = std::make_shared<SolutionFlowDraftBridge>();
    int written = 0;
    for (auto _ : state) {
        // Matches the fresh draft of the baseline, so the ratio shows what the bridge adds around
        // the write.
        auto draft = std::make_shared<editor::NodeEditSeed>();
        const auto config = configOf(draft, flow->scopeRefId(), written);
        // Goes straight to the persist queue under the key of this node, kind and scope, so there
        // is no delay to wait out and the clock is never advanced.
        auto job = bridge->enqueuePersist(scopedSolutionFlowKey(kNode, models::SolutionFlowScopeKind::problem,
                                                                flow->scopeRefId()),
                                          {config, flow});
        platform::async::drainMicrotasks();
        // No event loop runs here, so the job must be able to finish on microtasks alone.
        if (!job.isReady()) state.SkipWithError("the persist did not finish");
    }
    // A job can be ready without having written, so the writes are counted as well.
    if (written != int(state.iterations())) state.SkipWithError("a persist did not write");
}

// 20 MiB of Delta: 50 PNG-typed data images of 300 KiB and text between.
const QString& delta20MiB() {
    static const QString text = [] {
        Json ops = Json::array();
        // Base64 turns these 286,720 bytes into 382,296 characters. Fifty of them with fifty 20
        // KiB paragraphs come to about 20.1 million bytes, a little under the 20,971,520 of 20
        // MiB, which leaves room for the padding.
        QByteArray picture(280 * 1024, '\0');
        // A fixed seed gives the same bytes in each run, so results stay comparable.
        QRandomGenerator random(7);
        for (auto& byte : picture) byte = char(random.bounded(256));
        // Only the eight-byte PNG signature is real; the rest stays noise and does not decode as a
        // picture.
        picture.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
        const std::string uri = "data:image/png;base64," + picture.toBase64().toStdString();
        const std::string paragraph(std::size_t(20 * 1024), 'x');
        for (int i = 0; i < 50; ++i) {
            ops.push_back(Json{{"insert", paragraph + "\n"}});
            ops.push_back(Json{{"insert", Json{{"image", uri}}}});
        }
        // Pad with text to 20 MiB.
        const auto size = platform::json::encode(ops).size();
        // The comparison also protects the unsigned subtraction, which would wrap to a huge length
        // if the text were already longer. The padding operation's own punctuation takes the
        // result a few bytes past 20 MiB.
        if (size < 20u * 1024 * 1024) ops.push_back(Json{{"insert", std::string(20u * 1024 * 1024 - size, 'y') + "\n"}});
        return QString::fromStdString(platform::json::encode(ops));
    }();
    return text;
}

void BM_DecodeJsonAndBase64_20MiB(benchmark::State& state) {
    const auto& text = delta20MiB();
    for (auto _ : state) {
        const Json ops = content::format::decodeStoredJson(text);
        qsizetype bytes = 0;
        for (const auto& op : ops) {
            // Text operations carry a plain string here; only the image operations hold an object.
            if (!op["insert"].is_object()) continue;
            // Taken by reference, since a copy of each long URI would be charged to the baseline.
            const auto& uri = op["insert"]["image"].get_ref<const std::string&>();
            const auto comma = uri.find(',');
            // The payload starts after the comma, which is at index 21 of
            // "data:image/png;base64,". fromRawData wraps it without copying, which is valid
            // because ops outlives the call.
            bytes += QByteArray::fromBase64(QByteArray::fromRawData(uri.data() + comma + 1, qsizetype(uri.size() - comma - 1))).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_Materialize20MiB(benchmark::State& state) {
    const auto& text = delta20MiB();
    for (auto _ : state) {
        auto result = materializeDocxDelta(text, models::DeltaType::problemContent, kNode, std::nullopt, QStringLiteral("t"), 1);
        // All 50 images have identical bytes, so this also requires that equal images are not
        // merged into one upload.
        if (result.uploads.size() != 50) state.SkipWithError("not 50 uploads");
        benchmark::DoNotOptimize(result.deltaJson.size());
    }
}

const QByteArray& document50MiB() {
    static const QByteArray bytes = [] {
        QByteArray made(50 * 1024 * 1024, '\0');
        QRandomGenerator random(11);
        for (auto& byte : made) byte = char(random.bounded(256));
        return made;
    }();
    return bytes;
}

void BM_Base64AndEncode50MiB(benchmark::State& state) {
    const auto& bytes = document50MiB();
    for (auto _ : state) {
        // Built anew in each iteration because it is moved into the body below. The 52,428,800
        // document bytes become 69,905,068 Base64 characters.
        Json request = Json::object();
        request["__className__"] = "DocImportPreviewRequest";
        request["dryRun"] = true;
        request["runOracleCompare"] = false;
        request["docxBytesBase64"] = bytes.toBase64().toStdString();
        request["fileName"] = "卷一.docx";
        Json body = Json::object();
        body["request"] = std::move(request);
        body["method"] = "previewImport";
        benchmark::DoNotOptimize(platform::json::encodeBytes(body).size());
    }
}

// Runs a task to its end from plain code while the event loop keeps turning, so timers such as the
// stall meter's still fire. A blocking wait would itself count as a stall.
template <class T>
T runToEnd(QCoro::Task<T> task) {
    std::optional<T> result;
    QEventLoop loop;
    // The coroutine reaches its captures through this lambda object, so the lambda needs a name
    // and must live until the coroutine has finished.
    auto wrapper = [&]() -> QCoro::Task<> {
        result = co_await std::move(task);
        loop.quit();
    };
    auto running = wrapper();
    // The wrapper starts running as soon as it is called. If the task finished at once, quit()
    // came before exec() and had no effect, and entering the loop now would never return.
    if (!result) loop.exec();
    return std::move(*result);
}

void BM_Request50MiB(benchmark::State& state) {
    const auto& bytes = document50MiB();
    qint64 stall = 0;
    for (auto _ : state) {
        bench_support::StallMeter meter;
        auto request = runToEnd(docxPreviewRequest({.bytes = bytes, .name = QStringLiteral("卷一.docx")}));
        // What the call then does: its generated caller builds the arguments
        // on a worker, and the transport writes a body of megabytes on one.
        auto arguments = runToEnd(platform::async::runOffThread(
            [request] { return std::make_shared<const Json>(platform::rpc::CallArguments().add("request", request).take()); }));
        // The capture copies only the shared pointer. The full copy of the arguments, about 70 MB
        // of text, is made inside the worker and so stays off the event loop.
        const auto body = runToEnd(platform::async::runOffThread([arguments] {
            return platform::rpc::RpcTransport::encodeCallBody(Json(*arguments), QStringLiteral("previewImport"));
        }));
        benchmark::DoNotOptimize(body.size());
        // The meter spans all three stages, and the largest stall of any iteration is kept.
        stall = std::max(stall, meter.longestMs());
    }
    state.counters["stall_ms"] = double(stall);
}

// Each baseline comes directly before the benchmark it is compared with. The document-sized pairs
// below run a fixed five iterations on both sides.
BENCHMARK(BM_TimerRestarts1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BurstOf1000Changes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFlowIntoDraft500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Persist500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeJsonAndBase64_20MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Materialize20MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Base64AndEncode50MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Request50MiB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // The event loop in runToEnd needs an application object, so it is created before any
    // benchmark runs.
    QCoreApplication application(argc, argv);
    // The media rewrites read the stored format, as the program registers it.
    editor::registerStoredFormat(std::make_shared<editor::ContentStoredFormat>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
