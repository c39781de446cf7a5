// The client's own cost of a call (encoding the arguments, the framing,
// decoding the answer, dispatch) against a bare QNetworkAccessManager POST
// of the same 10 kB body to the same in-process server, 1,000 calls at a
// time, one after another and all at once. The target: client ≤ 1.2 × bare.
// The server shares the process, so the CPU column counts its work too, the
// same for both. BareOneShot is the bare POST with the client's one-shot
// body, which keeps Qt from sending a POST twice; EncodeCall and
// DecodeAnswer are the client's own steps without the network.
//
// DecodeLargeOnUiThread and DecodeLargeOnWorker decode the same 10 MB answer
// (a list of records) where it is decoded today, on a worker through the
// off-thread helper, against doing it in place on the calling thread. The
// target: worker ≤ 1.2 × in place.
//
// HundredMegabyteCallPeak makes a call answered with 100 MB of records and
// reports the most memory the process held above its start, as a multiple
// of the body (the kernel's high-water mark of resident memory, reset before
// the call); ParsedTreePeak is the baseline, the same body decoded through a
// parsed tree as answers were before. The target: under 3 × the body.
#include "platform/rpc/one_shot_body.h"
#include "platform/rpc/rpc_client.h"
#include "platform/rpc/rpc_transport.h"
#include "protocol/models/help_guides.h"
#include "protocol/models/records_fwd.h"
#include "support/server/large_answer.h"
#include "support/server/test_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::json::Json;
using platform::rpc::CallArguments;

constexpr int kCalls = 1000;
constexpr int kBodyBytes = 10 * 1024;

struct Setup {
    Setup() {
        if (!server.listen()) std::abort();
        client.emplace(server.url().toString());
        // The answer: a 10 kB text, decoded by the client as its declared type.
        server.on("bench", "echo", testing_support::Response::json(Json(payload.toStdString())));
        url = QUrl(server.url().toString() + QStringLiteral("bench"));
        bareBody = platform::rpc::RpcTransport::encodeCallBody(Json{{"payload", payload.toStdString()}},
                                                               QStringLiteral("echo"));
    }

    QString payload = QString(kBodyBytes, u'x');
    testing_support::TestServer server;
    std::optional<platform::rpc::RpcClient> client;
    QNetworkAccessManager bare;
    QUrl url;
    QByteArray bareBody;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

QCoro::Task<qsizetype> clientCall() {
    const QString answer = co_await setup().client->call<QString>(QStringLiteral("bench"), QStringLiteral("echo"),
                                                                  CallArguments().add("payload", setup().payload));
    co_return answer.size();
}

QCoro::Task<qsizetype> bareCall() {
    QNetworkRequest request(setup().url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    std::unique_ptr<QNetworkReply> reply(setup().bare.post(request, setup().bareBody));
    co_await qCoro(reply.get()).waitForFinished();
    co_return reply->readAll().size();
}

QCoro::Task<qsizetype> bareOneShotCall() {
    QNetworkRequest request(setup().url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    platform::rpc::OneShotBody::prepare(request, setup().bareBody.size());
    auto* body = new platform::rpc::OneShotBody(setup().bareBody);
    std::unique_ptr<QNetworkReply> reply(setup().bare.post(request, body));
    body->setParent(reply.get());
    co_await qCoro(reply.get()).waitForFinished();
    co_return reply->readAll().size();
}

template <class Call>
QCoro::Task<qsizetype> sequential(Call call) {
    qsizetype total = 0;
    for (int i = 0; i < kCalls; ++i) total += co_await call();
    co_return total;
}

template <class Call>
QCoro::Task<qsizetype> concurrent(Call call) {
    std::vector<QCoro::Task<qsizetype>> running;
    running.reserve(kCalls);
    for (int i = 0; i < kCalls; ++i) running.push_back(call());
    qsizetype total = 0;
    for (auto& task : running) total += co_await task;
    co_return total;
}

template <class Run>
void measure(benchmark::State& state, Run run) {
    setup();
    for (auto _ : state) benchmark::DoNotOptimize(QCoro::waitFor(run()));
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_SequentialClient(benchmark::State& state) { measure(state, [] { return sequential(&clientCall); }); }
void BM_SequentialBare(benchmark::State& state) { measure(state, [] { return sequential(&bareCall); }); }
void BM_SequentialBareOneShot(benchmark::State& state) { measure(state, [] { return sequential(&bareOneShotCall); }); }
void BM_ConcurrentClient(benchmark::State& state) { measure(state, [] { return concurrent(&clientCall); }); }
void BM_ConcurrentBare(benchmark::State& state) { measure(state, [] { return concurrent(&bareCall); }); }

// The client's own steps of one call, without the network.
void BM_EncodeCall(benchmark::State& state) {
    for (auto _ : state) {
        auto args = CallArguments().add("payload", setup().payload);
        benchmark::DoNotOptimize(platform::rpc::RpcTransport::encodeCallBody(std::move(args).take(), QStringLiteral("echo")));
    }
}
void BM_DecodeAnswer(benchmark::State& state) {
    const QByteArray answer = platform::json::encodeBytes(Json(setup().payload.toStdString()));
    for (auto _ : state) benchmark::DoNotOptimize(platform::rpc::RpcClient::decodeResult<QString>(answer));
}
using LargeList = std::vector<protocol::models::HelpTopicAdminDetail>;

const QByteArray& largeAnswer() {
    static const QByteArray body = [] {
        protocol::models::installRecords();
        return testing_support::LargeAnswer(10 * 1024 * 1024).whole();
    }();
    return body;
}

void BM_DecodeLargeOnUiThread(benchmark::State& state) {
    const QByteArray& body = largeAnswer();
    for (auto _ : state) benchmark::DoNotOptimize(platform::rpc::RpcClient::decodeResult<LargeList>(body).size());
    state.SetBytesProcessed(state.iterations() * body.size());
}
void BM_DecodeLargeOnWorker(benchmark::State& state) {
    const QByteArray& body = largeAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(platform::rpc::RpcClient::decodeAnswer<LargeList>(body)).size());
    state.SetBytesProcessed(state.iterations() * body.size());
}
// Resident memory grown over a stretch of work: the high-water mark is reset
// as the stretch begins.
class PeakResident {
public:
    PeakResident() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = statusField("VmRSS:");
    }
    [[nodiscard]] double grownPer(qint64 bytes) const {
        return double(statusField("VmHWM:") - start_) / double(bytes);
    }

private:
    static std::int64_t statusField(const std::string& name) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(name, 0) == 0) return std::stoll(line.substr(name.size())) * 1024;
        return 0;
    }
    std::int64_t start_ = 0;
};

constexpr qint64 kHundredMegabytes = 100 * 1024 * 1024;

void BM_HundredMegabyteCallPeak(benchmark::State& state) {
    protocol::models::installRecords();
    const testing_support::LargeAnswer answer(kHundredMegabytes);
    setup().server.on("spectrum", "all",
                      testing_support::Response::streamed(answer.length(), [answer] { return answer.pieces(); }));
    for (auto _ : state) {
        const PeakResident peak;
        const auto records = QCoro::waitFor(setup().client->call<LargeList>(
            QStringLiteral("spectrum"), QStringLiteral("all"), {},
            platform::rpc::CallOptions{.maxReplyBytes = 256 * 1024 * 1024}));
        state.counters["peak_per_body"] = peak.grownPer(answer.length());
        benchmark::DoNotOptimize(records.size());
    }
}
void BM_ParsedTreePeak(benchmark::State& state) {
    protocol::models::installRecords();
    for (auto _ : state) {
        QByteArray body = testing_support::LargeAnswer(kHundredMegabytes).whole();
        const qint64 length = body.size();
        const PeakResident peak;
        const auto tree = platform::json::parse(std::exchange(body, QByteArray()));
        const auto records = protocol::Protocol::instance().deserialize<LargeList>(tree);
        state.counters["peak_per_body"] = peak.grownPer(length);
        benchmark::DoNotOptimize(records.size());
    }
}
BENCHMARK(BM_HundredMegabyteCallPeak)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ParsedTreePeak)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK(BM_DecodeLargeOnUiThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_DecodeLargeOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK(BM_EncodeCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAnswer)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_SequentialBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SequentialClient)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SequentialBareOneShot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ConcurrentBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ConcurrentClient)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
