// The transaction export on the records benchmark's payload of 20,000
// balance transactions: building the CSV is set against writing the same
// records as canonical JSON text, which it must stay within 2 x of.
#include "commerce/balance/transactions_csv.h"
#include "common/record_payloads.h"
#include "protocol/models/records.h"
#include "protocol/models/runtime/json_text_writer.h"
#include "protocol/protocol.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

using protocol::models::BalanceTransaction;
using protocol::models::Ptr;

struct Fixture {
    std::vector<Ptr<BalanceTransaction>> transactions;
    std::map<std::int64_t, QString> names;
};

const Fixture& fixture() {
    static const Fixture instance = [] {
        protocol::models::installRecords();
        platform::json::Json list = platform::json::Json::array();
        for (int i = 0; i < 20000; ++i) list.push_back(bench_payloads::transactionJson(i));
        Fixture f;
        f.transactions = protocol::Protocol::instance().deserialize<std::vector<BalanceTransaction>>(list);
        // The payload's related spectra, as the published products name them.
        for (int id = 40; id < 49; ++id) f.names[id] = QStringLiteral("题谱 %1, 第二版").arg(id);
        return f;
    }();
    return instance;
}

void BM_CanonicalJsonText(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        protocol::models::JsonTextWriter out(text);
        out.write(fixture().transactions);
        benchmark::DoNotOptimize(text);
    }
}

void BM_BuildTransactionsCsv(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(commerce::balance::buildTransactionsCsv(fixture().transactions, fixture().names));
}

BENCHMARK(BM_CanonicalJsonText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTransactionsCsv)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
