// The author's library, each against its baseline in the same run:
//   the list build (the index, then every draft's load, over HTTP to the
//   stand-in with its seeded nine drafts) ≤ 1.3 × decoding the nine answer
//   texts alone, with the longest stall of the event loop it caused; the
//   stand-in's and the connection's own share is measured beside it, with
//   when the header of the largest answer (78 MB) comes, the part of the
//   list build that its decode, done while the body arrives, cannot overlap;
//   building and laying out 1,000 spectrum cards ≤ 3 × 1,000 bare kit cards.
#include "app/server/create_server_client.h"
#include "common/stall_meter.h"
#include "app/state/client_provider.h"
#include "learning/views/spectrum_card.h"
#include "library/state/spectrum_list_state.h"
#include "library_seed.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/rpc/rpc_client.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/models/records_fwd.h"
#include "protocol/models/editing_sync.h"
#include "protocol/models/runtime/record_text_reader.h"
#include "spectrum_seed.h"
#include "support/server/account_model.h"
#include "support/server/await_task.h"
#include "support/server/object_store_model.h"
#include "support/server/spectrum_cover_calls.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kCards = 1000;
const QString kAuthor = QString::fromLatin1(kAuthorAuthUserId);

class ConnectedMonitor final : public platform::rpc::ConnectivityMonitor {};

using bench_support::StallMeter;

// The stand-in with its seeded library, built, run and destroyed on a
// thread of its own, as a real server runs beside the client: its reading of
// the store and writing of the 78 MB of answers stay out of the window's
// event loop, which then shows the client's own stalls only.
class StandInThread final : public QThread {
public:
    StandInThread() {
        start();
        ready_.acquire();
        if (!url.isValid()) std::abort();
    }
    ~StandInThread() override {
        quit();
        wait();
    }

    // Set before the constructor returns, read-only after.
    QUrl url;
    std::vector<QByteArray> answers;
    std::vector<std::int64_t> draftIds;

protected:
    void run() override {
        {
            testing_support::TestServer server;
            testing_support::AccountModel accounts;
            testing_support::ObjectStoreModel objects;
            if (server.listen() && objects.listen()) {
                accounts.addAuthUser(QStringLiteral("author-token"), kAuthor);
                accounts.install(server);
                testing_support::SpectrumModel model(accounts, testing_support::SpectrumModel::Options{});
                model.install(server);
                seedSpectra(model, server, false);
                testing_support::SpectrumCoverCalls covers(accounts, model, objects);
                covers.install(server);
                seedLibrary(model, objects, server);
                for (const auto& header : model.store().headers())
                    if (auto answer = model.store().answer(header.id); answer && answer->owner == kAuthor) {
                        answers.push_back(answer->text);
                        draftIds.push_back(header.id);
                    }
                url = server.url();
                ready_.release();
                exec();
                return;
            }
        }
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
    }

    QTemporaryDir folder;
    StandInThread standIn;
    std::unique_ptr<app::server::ServerClient> client;
};

std::unique_ptr<Setup>& setupSlot() {
    static std::unique_ptr<Setup> instance;
    return instance;
}

Setup& setup() {
    auto& slot = setupSlot();
    if (!slot) slot = std::make_unique<Setup>();
    return *slot;
}

using Decoded = platform::rpc::CallResult<std::optional<protocol::models::EditSpectrum>>;

// The nine answer texts decoded one after another, as the call decodes each
// (its own wire type, "EditSpectrum?"); the records are let go untimed.
std::vector<Decoded> decodeAnswers(const Setup& s) {
    std::vector<Decoded> decoded;
    for (const auto& text : s.standIn.answers)
        decoded.push_back(platform::rpc::RpcClient::decodeResult<std::optional<protocol::models::EditSpectrum>>(text));
    return decoded;
}

// The list built through its provider, with the longest stall it caused;
// the list (90 MB of records) is let go untimed, as the decoded records are.
struct BuiltList {
    library::state::SpectrumListState list;
    qint64 longestStallMs = 0;
};
BuiltList buildList(const Setup& s, platform::state::Container& container) {
    StallMeter meter;
    auto list = testing_support::awaitTask(container.read(library::state::spectrumListProvider.future()));
    return {std::move(list), meter.longestMs()};
}

platform::state::Container listContainer(const Setup& s) {
    return platform::state::Container(
        std::vector<platform::state::Override>{app::state::clientProvider.overrideWithValue(s.client.get())});
}

void DecodeDraftAnswers(benchmark::State& state) {
    auto& s = setup();
    std::size_t bytes = 0;
    for (const auto& text : s.standIn.answers) bytes += text.size();
    for (auto _ : state) {
        auto decoded = decodeAnswers(s);
        benchmark::DoNotOptimize(decoded.data());
        state.PauseTiming();
        decoded.clear();
        state.ResumeTiming();
    }
    state.counters["drafts"] = static_cast<double>(s.standIn.answers.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BuildList(benchmark::State& state) {
    auto& s = setup();
    qint64 stall = 0;
    std::size_t drafts = 0;
    for (auto _ : state) {
        auto container = listContainer(s);
        auto built = buildList(s, container);
        stall = std::max(stall, built.longestStallMs);
        drafts = built.list.spectra.size();
        state.PauseTiming();
        built = {};
        container.dispose();
        state.ResumeTiming();
    }
    state.counters["drafts"] = static_cast<double>(drafts);
    state.counters["longest_stall_ms"] = static_cast<double>(stall);
}

// The target as one figure: the two measured in turn within each run, so
// that a change in the machine's load falls on both sides alike.
void ListBuildAgainstDecode(benchmark::State& state) {
    auto& s = setup();
    double decodeMs = 0;
    double buildMs = 0;
    for (auto _ : state) {
        std::vector<double> decodes;
        std::vector<double> builds;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer timer;
            timer.start();
            auto decoded = decodeAnswers(s);
            decodes.push_back(double(timer.nsecsElapsed()) / 1e6);
            decoded.clear();
            auto container = listContainer(s);
            timer.restart();
            auto built = buildList(s, container);
            builds.push_back(double(timer.nsecsElapsed()) / 1e6);
            built = {};
            container.dispose();
        }
        std::sort(decodes.begin(), decodes.end());
        std::sort(builds.begin(), builds.end());
        decodeMs = decodes[decodes.size() / 2];
        buildMs = builds[builds.size() / 2];
    }
    state.counters["decode_ms"] = decodeMs;
    state.counters["list_build_ms"] = buildMs;
    state.counters["ratio"] = buildMs / decodeMs;
}

// What the stand-in and the loopback connection cost alone: the index and
// the nine loads posted at once, as the list build posts them, their bodies
// read and dropped. The stand-in's work (reading SQLite, writing the answers
// to the socket) runs on its thread, beside the list build as beside this.
void TransferOnly(benchmark::State& state) {
    auto& s = setup();
    QNetworkAccessManager network;
    qint64 stall = 0;
    qint64 firstByte = 0;
    const auto post = [&](const QString& endpoint, const QByteArray& body) {
        QNetworkRequest request(QUrl(s.standIn.url.toString() + endpoint));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("authorization", "Bearer author-token");
        return network.post(request, body);
    };
    for (auto _ : state) {
        StallMeter meter;
        QElapsedTimer sincePosted;
        sincePosted.start();
        std::vector<QNetworkReply*> replies{post(QStringLiteral("spectrum"), R"({"method":"findAuthorSpectrumIndex"})")};
        for (const auto id : s.standIn.draftIds)
            replies.push_back(post(QStringLiteral("spectrum"),
                                   QStringLiteral(R"({"method":"findEditSpectrumNodes","spectrumId":%1,"editorSessionId":null})")
                                       .arg(id)
                                       .toUtf8()));
        // When the header of the largest answer comes: the stand-in's time
        // before its first byte, which no decode on the client can overlap.
        for (auto* reply : replies)
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&, reply] {
                if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > 50 * 1024 * 1024)
                    firstByte = std::max(firstByte, sincePosted.elapsed());
            });
        for (auto* reply : replies) {
            while (!reply->isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            benchmark::DoNotOptimize(reply->readAll());
            reply->deleteLater();
        }
        stall = std::max(stall, meter.longestMs());
    }
    state.counters["longest_stall_ms"] = static_cast<double>(stall);
    state.counters["largest_header_ms"] = static_cast<double>(firstByte);
}

// Builds `count` views into one laid-out column of a themed window.
template <class Build>
void buildColumn(int count, Build build) {
    platform::ui::ThemeScope window(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
    auto* column = new QWidget();
    auto* layout = new QVBoxLayout(column);
    for (int i = 0; i < count; ++i) layout->addWidget(build(i));
    window.setChild(column);
    window.resize(480, 800);
    layout->activate();
    benchmark::DoNotOptimize(column->sizeHint());
}

void SpectrumCards(benchmark::State& state) {
    for (auto _ : state)
        buildColumn(kCards, [](int i) {
            return new learning::views::SpectrumCard(
                learning::views::SpectrumCardContent{.name = QStringLiteral("高中物理 %1").arg(i),
                                                     .description = QStringLiteral("力学、电磁学与热学的综合题谱"),
                                                     .spectrumId = i},
                [] {});
        });
}

void BareCards(benchmark::State& state) {
    for (auto _ : state)
        buildColumn(kCards, [](int i) {
            auto* card = new platform::ui::Card;
            card->setTitle(QStringLiteral("题谱 高中物理 %1").arg(i));
            card->setDescription(QStringLiteral("力学、电磁学与热学的综合题谱"));
            return card;
        });
}

BENCHMARK(DecodeDraftAnswers)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TransferOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BuildList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ListBuildAgainstDecode)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BareCards)->Unit(benchmark::kMillisecond);
BENCHMARK(SpectrumCards)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    protocol::models::installRecords();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setupSlot().reset();
    return 0;
}
