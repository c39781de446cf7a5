/*
 * Times writing one synthetic rich-text document as JSON text and reading it back. The document is
 * built before the timed loop and stays constant, so each iteration does only the encode, the dump
 * or the parse. All three report bytes of JSON text per second, which keeps the two writers
 * comparable at 10,000 ops even where their texts differ in length.
 */
#include "platform/json/json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using platform::json::Json;

// A long stored document: text runs in Chinese and Latin with inline
// formatting, headers, and formula embeds whose payload is JSON text.
Json deltaDocument(int ops) {
    Json doc = Json::array();
    for (int i = 0; i < ops; ++i) {
        Json op = Json::object();
        // The five shapes come round in turn, so 1,000 ops hold 200 of each.
        switch (i % 5) {
        case 0:
            op["insert"] = "已知函数 f(x) = x² + " + std::to_string(i) + "，求其最小值。";
            break;
        case 1:
            op["insert"] = "bold step " + std::to_string(i);
            op["attributes"] = {{"bold", true}, {"italic", true}};
            break;
        case 2: {
            // % and * bind before +, left to right: i = 7 gives 16.0 + (7 % 3) * 0.5 = 16.5.
            const Json payload = {{"latex", "\\frac{a_" + std::to_string(i) + "}{b}"},
                                  {"fontSize", 16.0 + i % 3 * 0.5},
                                  {"visual", nullptr},
                                  {"templateId", "1714550400000000_" + std::to_string(i)}};
            // The payload is text inside text, so its escapes multiply: the one backslash of \frac
            // is 2 after the inner encode, 4 after the outer one and 8 once the document itself is
            // encoded.
            op["insert"] = {{"custom", platform::json::encode(
                                           Json::object({{"math", platform::json::encode(payload)}}))}};
            break;
        }
        case 3:
            op["insert"] = "\n";
            op["attributes"] = {{"header", 2}, {"indent", 1}};
            break;
        default:
            op["insert"] = {{"image", "cos://content-" + std::to_string(i) + "/media/a.png"}};
            op["attributes"] = {{"width", 320.5}, {"height", 240}};
        }
        doc.push_back(std::move(op));
    }
    return doc;
}

void BM_EncodeDelta(benchmark::State& state) {
    const Json doc = deltaDocument(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = platform::json::encode(doc);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeDelta)->Arg(1'000)->Arg(10'000);

// nlohmann's own writer on the same document, for comparison (it does not
// write reals in the form the program needs).
void BM_NlohmannDumpDelta(benchmark::State& state) {
    const Json doc = deltaDocument(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = doc.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NlohmannDumpDelta)->Arg(10'000);

void BM_ParseDelta(benchmark::State& state) {
    const std::string text = platform::json::encode(deltaDocument(static_cast<int>(state.range(0))));
    // The parsed tree is a temporary, so freeing it is timed along with the parse.
    for (auto _ : state) benchmark::DoNotOptimize(platform::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDelta)->Arg(10'000);

}  // namespace

BENCHMARK_MAIN();
