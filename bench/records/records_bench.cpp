// The records' hot paths on a large spectrum in edit: reading the local
// cache or a sync answer, writing it back, and copying it for undo. Each is
// set against the raw JSON work it rests on; the closing lines print the
// ratios that the records must keep:
//   decoding (parse included) <= 2 x the raw parse
//   encoding to text          <= 2 x the raw dump
//   deep copy                 <  decoding
#include "platform/json/json.h"
#include "protocol/models/records.h"
#include "protocol/protocol.h"
#include "support/records/edit_spectrum_builder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace protocol::models;
using platform::json::Json;

struct Fixture {
    Ptr<EditSpectrum> record;
    std::string text;
    Json json;
};

const Fixture& fixture() {
    static const Fixture instance = [] {
        protocol::models::installRecords();
        Fixture f;
        f.record = testing_support::buildEditSpectrum({.nodes = 5000});
        f.text = f.record->toJsonText();
        f.json = platform::json::parse(f.text);
        return f;
    }();
    return instance;
}

void rawParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::json::parse(fixture().text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}

void decode(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            protocol::Protocol::instance().deserialize<EditSpectrum>(platform::json::parse(fixture().text)));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}

void rawDump(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fixture().json.dump());
}

void encode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fixture().record->toJsonText());
}

// The same text by way of the JSON value, for comparison.
void encodeThroughJson(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::json::encode(fixture().record->toJson()));
}

void deepCopy(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fixture().record->deepCopy());
}

BENCHMARK(rawParse)->Unit(benchmark::kMillisecond);
BENCHMARK(decode)->Unit(benchmark::kMillisecond);
BENCHMARK(rawDump)->Unit(benchmark::kMillisecond);
BENCHMARK(encode)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeThroughJson)->Unit(benchmark::kMillisecond);
BENCHMARK(deepCopy)->Unit(benchmark::kMillisecond);

// The median of several timed runs, in milliseconds.
double median(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void printRatios() {
    const Fixture& f = fixture();
    const double parse = median([&] { benchmark::DoNotOptimize(platform::json::parse(f.text)); });
    // nlohmann's own reader, without the program's depth cap, for reference.
    const double plainParse = median([&] { benchmark::DoNotOptimize(Json::parse(f.text)); });
    const double decoding = median([&] {
        benchmark::DoNotOptimize(protocol::Protocol::instance().deserialize<EditSpectrum>(platform::json::parse(f.text)));
    });
    const double dump = median([&] { benchmark::DoNotOptimize(f.json.dump()); });
    const double encoding = median([&] { benchmark::DoNotOptimize(f.record->toJsonText()); });
    const double copying = median([&] { benchmark::DoNotOptimize(f.record->deepCopy()); });
    std::printf("\nfixture: %zu nodes, %.1f MB of JSON text\n", f.record->spectrum()->nodes().size(),
                static_cast<double>(f.text.size()) / 1e6);
    std::printf("raw parse %.1f ms, decode %.1f ms: decode / parse = %.2f (at most 2)\n", parse, decoding,
                decoding / parse);
    std::printf("  (nlohmann's reader without the cap: %.1f ms, decode / that = %.2f)\n", plainParse,
                decoding / plainParse);
    std::printf("raw dump %.1f ms, encode %.1f ms: encode / dump = %.2f (at most 2)\n", dump, encoding,
                encoding / dump);
    std::printf("deep copy %.1f ms: deep copy / decode = %.2f (below 1)\n", copying, copying / decoding);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    (void)fixture();  // built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
