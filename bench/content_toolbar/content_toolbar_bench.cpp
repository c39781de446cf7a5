// The rich toolbar built and laid out for a newly focused field, against a
// row of as many plain kit buttons; and a keystroke in the formula dialog's
// code field with a 2,000-character formula, against the renderer's own
// layout and paint of that formula. Each figure is a ratio to its baseline,
// run in the same process.
#include "content/formulas/math_formula_views.h"
#include "content/formulas/math_input_dialog.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "platform/math/math_renderer.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <benchmark/benchmark.h>

namespace {

constexpr int kToolbarWidth = 900;

int toolbarButtonCount() {
    auto controller = platform::richtext::RichTextController::create();
    platform::richtext::RichTextEditor editor(controller);
    content::toolbar::NodeRichToolbarInputs inputs;
    inputs.editor = &editor;
    content::toolbar::NodeRichToolbar toolbar(inputs);
    // The buttons in the toolbar's runs; the menus' entries and the panels'
    // cells are made only when opened.
    return int(toolbar.findChildren<QAbstractButton*>().size());
}

void richToolbarForAFocusedField(benchmark::State& state) {
    auto controller = platform::richtext::RichTextController::create(
        platform::richtext::Delta().insert("牛顿第二定律 F = ma\n"));
    platform::richtext::RichTextEditor editor(controller);
    for (auto _ : state) {
        content::toolbar::NodeRichToolbarInputs inputs;
        inputs.editor = &editor;
        content::toolbar::NodeRichToolbar toolbar(inputs);
        toolbar.resize(kToolbarWidth, toolbar.heightForWidth(kToolbarWidth));
        toolbar.layout()->activate();
        benchmark::DoNotOptimize(toolbar.height());
    }
}
BENCHMARK(richToolbarForAFocusedField)->Unit(benchmark::kMicrosecond);

void rowOfPlainButtons(benchmark::State& state) {
    const int count = toolbarButtonCount();
    state.counters["buttons"] = count;
    for (auto _ : state) {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        for (int i = 0; i < count; ++i) layout->addWidget(new platform::ui::Button(QStringLiteral("按钮")));
        row.resize(kToolbarWidth, 38);
        layout->activate();
        benchmark::DoNotOptimize(row.height());
    }
}
BENCHMARK(rowOfPlainButtons)->Unit(benchmark::kMicrosecond);

constexpr int kCounterDigits = 7;

QString counterText(int keystroke) { return QStringLiteral("%1").arg(keystroke, kCounterDigits, 10, QLatin1Char('0')); }

QString longFormula() {
    QString latex;
    for (int i = 0; latex.size() < 2000; ++i) latex += QStringLiteral("\\frac{a_{%1}}{b+%1}+").arg(i);
    return latex + QStringLiteral("x");
}

void formulaDialogKeystroke(benchmark::State& state) {
    platform::state::Container container;
    auto document = platform::richtext::RichTextController::create();
    const QString latex = longFormula();
    content::formulas::MathInputDialog dialog(container, document, {.latex = latex}, 900);
    dialog.resize(960, 800);
    auto* preview = dialog.previewView();
    QImage canvas(QSize(900, 200), QImage::Format_ARGB32_Premultiplied);
    auto* field = dialog.codeField();
    field->setPlainText(latex + counterText(0));
    int keystroke = 0;
    for (auto _ : state) {
        // The counter at the end changes with each keystroke: the formula
        // keeps its length and the renderer's cache never answers.
        QTextCursor cursor = field->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, kCounterDigits);
        field->setTextCursor(cursor);
        field->insertPlainText(counterText(++keystroke));
        QPainter painter(&canvas);
        preview->render(&painter);
        benchmark::DoNotOptimize(preview->preview().layout.get());
    }
}
BENCHMARK(formulaDialogKeystroke)->Unit(benchmark::kMillisecond);

void rendererLayoutAndPaint(benchmark::State& state) {
    const QString latex = longFormula();
    QImage canvas(QSize(900, 200), QImage::Format_ARGB32_Premultiplied);
    int keystroke = 0;
    for (auto _ : state) {
        const auto result =
            platform::math::mathRenderer().layout(latex + counterText(++keystroke), platform::math::MathStyle::text);
        QPainter painter(&canvas);
        if (const auto layout = result.layout()) layout->paint(painter, QPointF(16, 100), 18, Qt::black);
        benchmark::DoNotOptimize(result.ok());
    }
}
BENCHMARK(rendererLayoutAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
