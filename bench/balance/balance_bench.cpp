// Two ratios on the records benchmark's payload of balance transactions:
// - building the CSV of 20,000 against writing the same records as
//   canonical JSON text (target: within 2x);
// - appending a page of 20 rows to the transaction list holding 2,000 rows
//   against appending it to an empty list (target: within 1.2x: no loaded
//   row is built or laid out again).
#include "commerce/balance/transactions_csv.h"
#include "commerce/balance/views/transaction_row_list.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "common/record_payloads.h"
#include "protocol/models/records.h"
#include "protocol/models/runtime/json_text_writer.h"
#include "protocol/protocol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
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

// Runs the event loop as the program does between two pages (a page comes
// a network round trip after the scroll that asked for it): the window
// exposed and active, what the loaded rows posted delivered and painted.
// Left undone, those chores would fall into the timed append (every widget
// made repaint-checks a dirty list of every row never painted, and the
// window's late activation reaches each row) and be charged to it.
void settle(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (!window.isActiveWindow() && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    // The paint the window's next frame would make, made now.
    window.repaint();
    QCoreApplication::processEvents();
}

// One page of 20 appended to a fresh list already showing `loaded` rows,
// shown in a scroll area as the page shows it, until its layout has settled.
qint64 appendPageOnto(std::size_t loaded) {
    const auto& all = fixture().transactions;
    const std::vector<Ptr<BalanceTransaction>> before(all.begin(), all.begin() + std::ptrdiff_t(loaded));
    const std::vector<Ptr<BalanceTransaction>> after(all.begin(), all.begin() + std::ptrdiff_t(loaded + 20));
    const std::set<std::int64_t> none;
    platform::ui::ThemeScope window(
        platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* list = new commerce::balance::TransactionRowList([](int) {});
    scroll->setWidget(list);
    window.setChild(scroll);
    window.resize(480, 800);
    window.show();
    settle(window);
    list->append(before, 0, fixture().names, false, none);
    settle(window);
    QElapsedTimer timer;
    timer.start();
    list->append(after, loaded, fixture().names, false, none);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return timer.nsecsElapsed();
}

// The best of fifteen of each. The two kinds take turns, so that a spell of
// a busy machine slows both alike instead of one.
void reportAppendRatio() {
    qint64 empty = std::numeric_limits<qint64>::max();
    qint64 loaded = empty;
    for (int run = 0; run < 15; ++run) {
        empty = std::min(empty, appendPageOnto(0));
        loaded = std::min(loaded, appendPageOnto(2000));
    }
    std::printf("a page of 20 appended to 2,000 rows %.2f ms, to none %.2f ms: %.2fx (target within 1.2x)\n",
                double(loaded) / 1e6, double(empty) / 1e6, double(loaded) / double(empty));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportAppendRatio();
    benchmark::Shutdown();
    return 0;
}
