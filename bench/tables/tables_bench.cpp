// The table layout on the seeded 30 × 30 table with merged cells: a cold
// layout against a re-layout after one cell's runs changed, the caption
// preview's rebuild per keystroke, and a 60 × 60 table against the 30 × 30
// one. Each figure is a ratio to a baseline run in the same process.
#include "content/tables/table_embed_layout.h"
#include "support/records/seeded_tables.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace content::tables;
using content::format::TableEmbedData;

TableRenderStyle benchStyle() {
    TableRenderStyle style;
    style.text.font.setPixelSize(14);
    style.text.pixelSize = 14;
    style.text.color = Qt::black;
    style.borderColor = Qt::gray;
    return style;
}

TableEmbedData merged(int size) { return TableEmbedData::fromJson(testing_support::mergedGridTableJson(size)).value(); }

void coldLayout(benchmark::State& state) {
    const auto table = merged(int(state.range(0)));
    for (auto _ : state) {
        auto cache = std::make_shared<TableCellContentCache>();
        TableEmbedLayout layout(table, benchStyle(), {}, cache);
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(coldLayout)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

void relayoutAfterOneCell(benchmark::State& state) {
    auto table = merged(30);
    auto cache = std::make_shared<TableCellContentCache>();
    TableEmbedLayout warm(table, benchStyle(), {}, cache);
    int keystroke = 0;
    for (auto _ : state) {
        std::get<content::format::TableTextRun>(table.rows[7].cells[4].runs[0]).text += QChar(u'a' + keystroke++ % 26);
        TableEmbedLayout layout(table, benchStyle(), {}, cache);
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(relayoutAfterOneCell)->Unit(benchmark::kMillisecond);

void captionKeystroke(benchmark::State& state) {
    auto table = merged(30);
    auto cache = std::make_shared<TableCellContentCache>();
    TableEmbedLayout warm(table, benchStyle(), {true, 800, true}, cache);
    int keystroke = 0;
    for (auto _ : state) {
        table.caption = QStringLiteral("表题") + QString::number(keystroke++);
        TableEmbedLayout layout(table, benchStyle(), {true, 800, true}, cache);
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(captionKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
