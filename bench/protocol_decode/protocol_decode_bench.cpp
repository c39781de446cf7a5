// Typed decoding against parsing of the same text: an array of 100,000
// class-named SmsVerifyBindResultV2 objects decoded with the list type, and
// a map from text to any value with 10,000 class-named entries. Each
// iteration parses the text and then decodes the parsed value; the counters
// give both times and their ratio (decode ÷ parse), which should stay at or
// below 1.
#include "platform/json/json.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/protocol.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using platform::json::Json;
using protocol::models::SmsVerifyBindResultV2;

// The server's lists of module records are no registered form; this run
// registers one the way a schema group would.
void registerBenchForms(protocol::ClassRegistry& registry) {
    registry.addListForms(protocol::WireType<SmsVerifyBindResultV2>::descriptor(), protocol::ListForms::List);
}

std::string bindResult(int i) {
    std::string text = R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyBindResultV2","bindToken":"bind-)";
    text += std::to_string(i);
    text += R"(","hasConflict":)";
    text += i % 2 ? "true" : "false";
    text += R"(,"expectedConflictOwnerAuthUserId":"6f9619ff-8b86-4d11-b42d-)";
    const std::string tail = std::to_string(100000000000 + i);
    text += tail.substr(tail.size() - 12);
    text += R"(","bindAndLoginEnabled":1,"bindAndLoginDisabledReason":"policyRejected"})";
    return text;
}

std::string listText(int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += bindResult(i);
    }
    return text + "]";
}

std::string mapText(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += "\"key" + std::to_string(i) + "\":" + bindResult(i);
    }
    return text + "}";
}

template <class Decode>
void parseThenDecode(benchmark::State& state, const std::string& text, const Decode& decode) {
    protocol::models::installRecords();
    protocol::Protocol::installGroup(&registerBenchForms);
    using Clock = std::chrono::steady_clock;
    Clock::duration parsing{}, decoding{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const Json json = platform::json::parse(text);
        const auto parsed = Clock::now();
        benchmark::DoNotOptimize(decode(json));
        const auto decoded = Clock::now();
        parsing += parsed - start;
        decoding += decoded - parsed;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["parse_ms"] = ms(parsing);
    state.counters["decode_ms"] = ms(decoding);
    state.counters["decode/parse"] = ms(decoding) / ms(parsing);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ListOfModuleRecords(benchmark::State& state) {
    const std::string text = listText(100000);
    parseThenDecode(state, text, [](const Json& json) {
        return protocol::Protocol::instance().deserialize<std::vector<SmsVerifyBindResultV2>>(json);
    });
}

void BM_MapToAnyValue(benchmark::State& state) {
    const std::string text = mapText(10000);
    parseThenDecode(state, text, [](const Json& json) {
        return protocol::Protocol::instance().deserialize<protocol::TextMap<protocol::AnyValue>>(json);
    });
}

BENCHMARK(BM_ListOfModuleRecords)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MapToAnyValue)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
