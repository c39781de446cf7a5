// The table layout on the seeded 30 × 30 table with merged cells: a cold
// layout against a re-layout after one cell's runs changed, the caption-only
// dialog's keystroke (its preview rebuilt) against laying out the caption
// alone, one character typed into the selected cell of a 30 × 30 table in
// the edit dialog against measuring that one cell, and a 60 × 60 table
// against the 30 × 30 one. Each figure is a ratio to a baseline run in the
// same process.
#include "content/format/table_embeds.h"
#include "content/tables/table_cell_content.h"
#include "content/tables/table_document.h"
#include "content/tables/table_edit_dialog.h"
#include "content/tables/table_embed_layout.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/text_field.h"
#include "support/records/seeded_tables.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextLayout>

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

QString nextText(const QString& text, int keystroke) { return text.left(12) + QChar(u'a' + keystroke % 26); }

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
    auto& text = std::get<content::format::TableTextRun>(table.rows[7].cells[4].runs[0]).text;
    int keystroke = 0;
    for (auto _ : state) {
        text = nextText(text, keystroke++);
        TableEmbedLayout layout(table, benchStyle(), {}, cache);
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(relayoutAfterOneCell)->Unit(benchmark::kMillisecond);

// Baseline of the caption dialog: the caption's own line laid out again.
void captionAlone(benchmark::State& state) {
    QFont font;
    font.setPixelSize(14);
    int keystroke = 0;
    for (auto _ : state) {
        QTextLayout layout(QStringLiteral("30 × 30 合并单元格表") + QString::number(keystroke++), font);
        layout.beginLayout();
        layout.createLine().setLineWidth(800);
        layout.endLayout();
        benchmark::DoNotOptimize(layout.boundingRect());
    }
}
BENCHMARK(captionAlone)->Unit(benchmark::kMicrosecond);

void captionOnlyDialogKeystroke(benchmark::State& state) {
    auto controller = platform::richtext::RichTextController::create();
    insertTableAtSelection(*controller, merged(30));
    const auto locator = TableEmbedLocator::at(controller, 0).value();
    TableCaptionOnlyDialog dialog(locator, merged(30), {}, QSizeF(900, 820));
    auto* field = dialog.findChild<platform::ui::TextField*>(QStringLiteral("merge-table-edit-caption"));
    if (!field) {
        state.SkipWithError("no caption field");
        return;
    }
    const QString caption = QStringLiteral("30 × 30 合并单元格表");
    field->setText(caption);
    int keystroke = 0;
    for (auto _ : state) {
        // One character typed into the field, taken back every 12 so the
        // caption stays as long as the baseline's.
        if (++keystroke % 12 == 0) field->setText(caption);
        else field->lineEdit()->insert(QString(QChar(u'a' + keystroke % 26)));
        benchmark::DoNotOptimize(field->lineEdit()->cursorPosition());
    }
}
BENCHMARK(captionOnlyDialogKeystroke)->Unit(benchmark::kMicrosecond);

// Baseline of the edit dialog: the one edited cell measured again.
void oneCellAlone(benchmark::State& state) {
    auto table = TableEmbedData::fromJson(testing_support::plainGridTableJson(30, 30)).value();
    auto cell = table.rows[7].cells[4];
    auto& text = std::get<content::format::TableTextRun>(cell.runs[0]).text;
    const auto style = benchStyle();
    int keystroke = 0;
    for (auto _ : state) {
        text = nextText(text, keystroke++);
        auto content = TableCellContent::measure(cell.runs, cell.blockAttributes, style, 120 - 2 * kCellPadding);
        benchmark::DoNotOptimize(content->size());
    }
}
BENCHMARK(oneCellAlone)->Unit(benchmark::kMicrosecond);

// What the cell's editing widget costs alone: one character typed into a
// bare multi-line field as wide as the dialog's cell, taken back every 12.
void bareFieldKeystroke(benchmark::State& state) {
    QPlainTextEdit field;
    field.setFixedWidth(88 - 2 * int(kCellPadding));  // the dialog fits 30 columns at 88
    field.setPlainText(QStringLiteral("R8C5"));
    field.moveCursor(QTextCursor::End);
    int keystroke = 0;
    for (auto _ : state) {
        if (++keystroke % 12 == 0) {
            field.setPlainText(QStringLiteral("R8C5"));
            field.moveCursor(QTextCursor::End);
        } else {
            field.insertPlainText(QString(QChar(u'a' + keystroke % 26)));
        }
        benchmark::DoNotOptimize(field.document());
    }
}
BENCHMARK(bareFieldKeystroke)->Unit(benchmark::kMicrosecond);

void editDialogKeystroke(benchmark::State& state) {
    const auto table = TableEmbedData::fromJson(testing_support::plainGridTableJson(30, 30)).value();
    TableEditDialog dialog(std::nullopt, table, {}, {}, QSizeF(900, 820));
    dialog.selectCell(7, 4);
    auto* field = dialog.findChild<QPlainTextEdit*>(QStringLiteral("table-edit-cell-text-0"));
    if (!field) {
        state.SkipWithError("no text field in the selected cell");
        return;
    }
    int keystroke = 0;
    for (auto _ : state) {
        // One character typed, then taken back every 12 so the text stays short.
        if (++keystroke % 12 == 0) field->setPlainText(QStringLiteral("R8C5"));
        else field->insertPlainText(QString(QChar(u'a' + keystroke % 26)));
        benchmark::DoNotOptimize(dialog.state().rows[7][4]);
    }
}
BENCHMARK(editDialogKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
