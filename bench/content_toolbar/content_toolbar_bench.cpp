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
    field->moveCursor(QTextCursor::End);
    int keystroke = 0;
    for (auto _ : state) {
        // One more character each time, as typed: the renderer's cache never answers.
        field->insertPlainText(QString::number(keystroke++ % 10));
        QPainter painter(&canvas);
        preview->render(&painter);
        benchmark::DoNotOptimize(preview->preview().layout.get());
    }
}
BENCHMARK(formulaDialogKeystroke)->Unit(benchmark::kMillisecond);

void rendererLayoutAndPaint(benchmark::State& state) {
    const QString latex = longFormula();
    QImage canvas(QSize(900, 200), QImage::Format_ARGB32_Premultiplied);
    QString typed = latex;
    int keystroke = 0;
    for (auto _ : state) {
        typed += QString::number(keystroke++ % 10);
        const auto result = platform::math::mathRenderer().layout(typed, platform::math::MathStyle::text);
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
