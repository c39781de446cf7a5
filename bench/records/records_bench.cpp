// The records' hot paths on a large spectrum in edit: reading the local
// cache or a sync answer, writing it back, and copying it for undo. Each is
// set against the raw JSON work it rests on; the closing lines print the
// ratios that the records must keep:
//   decoding (parse included) <= 2 x the raw parse
//   reading the text straight into records < nlohmann's own parse alone
//   encoding to text          <= 2 x the raw dump
//   deep copy                 <  decoding
#include "common/record_payloads.h"
#include "platform/json/json.h"
#include "protocol/models/records.h"
#include "protocol/models/runtime/json_text_writer.h"
#include "protocol/models/runtime/record_text_reader.h"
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

// One spectrum in three forms, derived from each other in this order: the record gives the text,
// and the text gives the JSON value. Each benchmark starts from the form it needs, so all of them
// handle the same content.
struct Fixture {
    Ptr<EditSpectrum> record;
    std::string text;
    Json json;
};

const Fixture& fixture() {
    static const Fixture instance = [] {
        // Done here so that the records are installed whichever caller comes first. The payloads
        // below rely on it as well, because main calls fixture() before it builds them.
        protocol::models::installRecords();
        Fixture f;
        f.record = testing_support::buildEditSpectrum({.nodes = 5000});
        f.text = f.record->toJsonText();
        // Parsed from the text and not taken from the record, so the raw dump works on just what
        // the parser produces.
        f.json = platform::json::parse(f.text);
        return f;
    }();
    return instance;
}

// The baseline for decode. The fixture is already built when timing starts, so each call to it
// costs no more than the check of a static.
void rawParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::json::parse(fixture().text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}

// The parse is inside the timed part, as the target counts it in. At most 2 times the raw parse
// thus means that building the records may cost no more than the parse itself: with a parse of 40
// ms, the whole may take 80 ms.
void decode(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            protocol::Protocol::instance().deserialize<EditSpectrum>(platform::json::parse(fixture().text)));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}

// The stored text straight into records, as a cached spectrum is read.
void decodeText(benchmark::State& state) {
    // No JSON value is built in between, which is why this path can be held against a bare parse
    // and be expected to win.
    for (auto _ : state) benchmark::DoNotOptimize(decodeRecordText<EditSpectrum>(fixture().text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}

// nlohmann's own reader into its own (unordered) value, for reference.
void plainNlohmannParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(fixture().text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().text.size()));
}

// The baseline for encode: it writes the JSON value that was parsed in advance, so no parsing is
// counted.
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
BENCHMARK(decodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(plainNlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(rawDump)->Unit(benchmark::kMillisecond);
BENCHMARK(encode)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeThroughJson)->Unit(benchmark::kMillisecond);
BENCHMARK(deepCopy)->Unit(benchmark::kMillisecond);

// The median of several timed runs, in milliseconds.
double median(const std::function<void()>& run) {
    // Seven runs, sorted, leave three on each side of index 3. A slow first run with cold caches,
    // or a single interruption, therefore does not move the result, as it would move a mean.
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Takes its own measurements with median and does not reuse the results of the benchmark library,
// so the ratios are printed whatever filter was given on the command line. The limits appear in
// the text beside each ratio; exceeding one changes neither the flow nor the exit code.
void printRatios() {
    const Fixture& f = fixture();
    const double parse = median([&] { benchmark::DoNotOptimize(platform::json::parse(f.text)); });
    // nlohmann's own readers, without the program's depth cap, for reference.
    const double plainParse = median([&] { benchmark::DoNotOptimize(Json::parse(f.text)); });
    const double plainUnordered = median([&] { benchmark::DoNotOptimize(nlohmann::json::parse(f.text)); });
    const double direct = median([&] { benchmark::DoNotOptimize(decodeRecordText<EditSpectrum>(f.text)); });
    // Parses inside the timed lambda, to match the definition of the decode target.
    const double decoding = median([&] {
        benchmark::DoNotOptimize(protocol::Protocol::instance().deserialize<EditSpectrum>(platform::json::parse(f.text)));
    });
    const double dump = median([&] { benchmark::DoNotOptimize(f.json.dump()); });
    const double encoding = median([&] { benchmark::DoNotOptimize(f.record->toJsonText()); });
    const double copying = median([&] { benchmark::DoNotOptimize(f.record->deepCopy()); });
    // Megabytes are counted as 1,000,000 bytes here and in the lines below.
    std::printf("\nfixture: %zu nodes, %.1f MB of JSON text\n", f.record->spectrum()->nodes().size(),
                static_cast<double>(f.text.size()) / 1e6);
    std::printf("raw parse %.1f ms, decode %.1f ms: decode / parse = %.2f (at most 2)\n", parse, decoding,
                decoding / parse);
    std::printf("  (nlohmann's reader without the cap: %.1f ms, decode / that = %.2f)\n", plainParse,
                decoding / plainParse);
    std::printf("text straight into records %.1f ms; plain nlohmann::json parse alone %.1f ms: "
                "records / plain parse = %.2f (below 1)\n",
                direct, plainUnordered, direct / plainUnordered);
    std::printf("raw dump %.1f ms, encode %.1f ms: encode / dump = %.2f (at most 2)\n", dump, encoding,
                encoding / dump);
    // A smaller spectrum, of the size of a typical stored one.
    const std::string small = testing_support::buildEditSpectrum({.nodes = 500})->toJsonText();
    // Both readers get the same text, and the record it came from is built before the timing. A
    // smaller size shows whether the fixed costs of the direct reader eat up its lead.
    const double smallPlain = median([&] { benchmark::DoNotOptimize(nlohmann::json::parse(small)); });
    const double smallDirect = median([&] { benchmark::DoNotOptimize(decodeRecordText<EditSpectrum>(small)); });
    std::printf("  at 500 nodes (%.1f MB): records %.1f ms, plain parse %.1f ms: records / plain parse = %.2f\n",
                static_cast<double>(small.size()) / 1e6, smallDirect, smallPlain, smallDirect / smallPlain);
    std::printf("deep copy %.1f ms: deep copy / decode = %.2f (below 1)\n", copying, copying / decoding);
}

// The payloads of other screens, each against the same two targets: a
// transaction list as the CSV export reads it whole, a page of feedback
// cases each with its conversation and audit trail, and a document import
// carrying 10 MB of Base64.
struct Payload {
    // Becomes part of the benchmark names and the heading of the printed ratios.
    const char* name;
    // Serves twice: as the input to decode, and as the exact text that encode is expected to give
    // back.
    std::string text;
    // Takes a value that is already parsed, so a caller that wants the parse counted has to do it
    // inside its own timed part.
    std::function<void(const Json&)> decode;
    // Takes no argument: the record to write is a static inside payloads(), which the lambda can
    // name without capturing it.
    std::function<std::string()> encode;
};

using bench_payloads::isoTime;
using bench_payloads::transactionJson;
using bench_payloads::uuidOf;

// Builds one case as raw JSON, varied by its number. The value keeps its keys in the order they
// are added, and printPayloadRatios compares the record's encoded text with this one, so the
// position of a key here matters as well as its value.
Json feedbackCaseJson(int c) {
    const std::string caseId = uuidOf(c + 1);
    Json k = Json::object();
    k["__className__"] = "FeedbackCase";
    k["id"] = caseId;
    k["submitterId"] = uuidOf(900000 + c);
    k["title"] = "导出失败 #" + std::to_string(c);
    k["tagsCsv"] = "bug,enhancement";
    k["status"] = "supportActive";
    k["source"] = "app";
    k["feishuSyncStatus"] = "synced";
    k["githubSyncStatus"] = "notSynced";
    k["aiBriefScore"] = 0.75;
    k["aiBriefReady"] = true;
    k["internalOnly"] = false;
    k["closedByUser"] = false;
    k["closedBySupport"] = false;
    k["triageApprovedCount"] = 0;
    k["createdAt"] = isoTime(c);
    k["updatedAt"] = isoTime(c + 60);
    k["lastActivityAt"] = isoTime(c + 120);
    k["messages"] = Json::array();
    k["audits"] = Json::array();
    // Thirty messages and thirty audits a case. Their ids are the case number times 100 plus the
    // index, so case 2 has 200 to 229 and no two cases overlap as long as there are at most 100 of
    // each.
    for (int m = 0; m < 30; ++m) {
        Json message = Json::object();
        message["__className__"] = "FeedbackMessage";
        message["id"] = c * 100 + m;
        message["caseId"] = caseId;
        // Odd messages come from the one support user, even ones from the submitter of this case;
        // the role below follows the same test.
        message["authorId"] = uuidOf(m % 2 ? 5 : 900000 + c);
        message["authorRole"] = m % 2 ? "support" : "user";
        message["contentPlain"] = "第" + std::to_string(m) + "条：导出的文件打不开，请帮忙看看。";
        message["visibility"] = "userVisible";
        message["isSystem"] = false;
        message["createdAt"] = isoTime(c + m);
        k["messages"].push_back(std::move(message));
        Json audit = Json::object();
        audit["__className__"] = "FeedbackAuditEvent";
        audit["id"] = c * 100 + m;
        audit["caseId"] = caseId;
        audit["actorId"] = uuidOf(5);
        audit["actorRole"] = "support";
        audit["action"] = "appendMessage";
        audit["fromStatus"] = "newCase";
        audit["toStatus"] = "supportActive";
        // JSON held as text inside a string field: for case 2 and index 3 it is {"messageId":203}.
        // Its quotes have to be escaped when the case is written and unescaped when it is read,
        // which gives the string handling some real work.
        audit["payloadJson"] = "{\"messageId\":" + std::to_string(c * 100 + m) + "}";
        audit["createdAt"] = isoTime(c + m);
        k["audits"].push_back(std::move(audit));
    }
    return k;
}

// A bare list has no record around it on which to call toJsonText, so the writer that fills a
// string is used directly.
template <class R>
std::string listText(const std::vector<Ptr<R>>& list) {
    std::string text;
    JsonTextWriter out(text);
    out.write(list);
    return text;
}

// Built on the first call and constant afterwards. The registered benchmarks keep references to
// the elements, so the vector must neither move nor grow once it has been returned.
const std::vector<Payload>& payloads() {
    static const std::vector<Payload> instance = [] {
        std::vector<Payload> all;

        Json transactions = Json::array();
        for (int i = 0; i < 20000; ++i) transactions.push_back(transactionJson(i));
        // Encoded from the raw JSON and not from the records, so that comparing it with the
        // records' own output later is a real check.
        const std::string transactionsText = platform::json::encode(transactions);
        // Static, so that the encode lambda needs no capture and the list outlives every benchmark
        // that writes it.
        static const auto transactionList =
            protocol::Protocol::instance().deserialize<std::vector<BalanceTransaction>>(transactions);
        all.push_back({"20,000 balance transactions", transactionsText,
                       [](const Json& json) {
                           benchmark::DoNotOptimize(
                               protocol::Protocol::instance().deserialize<std::vector<BalanceTransaction>>(json));
                       },
                       [] { return listText(transactionList); }});

        Json page = Json::object();
        page["__className__"] = "FeedbackAdminOpsPendingList";
        page["items"] = Json::array();
        // 300 cases with 60 nested records each make 18,000 messages and audits in one page.
        for (int c = 0; c < 300; ++c) page["items"].push_back(feedbackCaseJson(c));
        page["limit"] = 300;
        page["offset"] = 0;
        page["hasMore"] = false;
        static const auto pending = FeedbackAdminOpsPendingList::fromJson(page);
        all.push_back({"300 feedback cases with 30 messages and 30 audits", platform::json::encode(page),
                       [](const Json& json) {
                           benchmark::DoNotOptimize(
                               protocol::Protocol::instance().deserialize<FeedbackAdminOpsPendingList>(json));
                       },
                       [] { return pending->toJsonText(); }});

        Json request = Json::object();
        request["__className__"] = "DocImportPreviewRequest";
        request["dryRun"] = true;
        request["runOracleCompare"] = false;
        // This counts Base64 characters: 10,485,760 of them, which stand for 7,864,320 bytes. The
        // length is a multiple of 4, so the text needs no padding.
        std::string base64(10 * 1024 * 1024, 'A');
        // Multiplying by an odd number modulo 64 visits each of the 64 letters once in every 64
        // positions. The text starts with A, x, i (indexes 0, 49, 34), is the same in every run,
        // and is not one repeated letter.
        for (std::size_t i = 0; i < base64.size(); ++i)
            base64[i] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(i * 2654435761u) % 64];
        request["docxBytesBase64"] = std::move(base64);
        request["fileName"] = "期中试卷.docx";
        static const auto docx = DocImportPreviewRequest::fromJson(request);
        all.push_back({"a document import with 10 MB of Base64", platform::json::encode(request),
                       [](const Json& json) {
                           benchmark::DoNotOptimize(
                               protocol::Protocol::instance().deserialize<DocImportPreviewRequest>(json));
                       },
                       [] { return docx->toJsonText(); }});
        return all;
    }();
    return instance;
}

// Registers at run time because the names and the data come from payloads(). The lambdas capture
// each payload by reference, which holds because the vector is static. Must be called before the
// benchmarks are run.
void registerPayloadBenchmarks() {
    for (const Payload& payload : payloads()) {
        const std::string name(payload.name);
        benchmark::RegisterBenchmark(("decode " + name).c_str(), [&payload](benchmark::State& state) {
            for (auto _ : state) payload.decode(platform::json::parse(payload.text));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("encode " + name).c_str(), [&payload](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(payload.encode());
        })->Unit(benchmark::kMillisecond);
    }
}

// Holds every payload to the same two limits as the spectrum, again with its own timings. The
// value for the raw dump is parsed once, outside the timed part.
void printPayloadRatios() {
    for (const Payload& payload : payloads()) {
        const Json json = platform::json::parse(payload.text);
        const double parse = median([&] { benchmark::DoNotOptimize(platform::json::parse(payload.text)); });
        const double decoding = median([&] { payload.decode(platform::json::parse(payload.text)); });
        const double dump = median([&] { benchmark::DoNotOptimize(json.dump()); });
        const double encoding = median([&] { benchmark::DoNotOptimize(payload.encode()); });
        // The ratio of encode to dump means something only if both write the same content, so the
        // texts are compared byte for byte, outside the timing. A difference is reported and the
        // run goes on.
        if (payload.encode() != payload.text) std::printf("  the encoded text of %s differs!\n", payload.name);
        std::printf("\n%s (%.1f MB)\n", payload.name, static_cast<double>(payload.text.size()) / 1e6);
        std::printf("raw parse %.1f ms, decode %.1f ms: decode / parse = %.2f (at most 2)\n", parse, decoding,
                    decoding / parse);
        std::printf("raw dump %.1f ms, encode %.1f ms: encode / dump = %.2f (at most 2)\n", dump, encoding,
                    encoding / dump);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    (void)fixture();  // built before any timing
    // Has to follow fixture(), because reading the payloads into records needs them installed, and
    // to precede the run, which only sees what is registered by then.
    registerPayloadBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    printPayloadRatios();
    return 0;
}
