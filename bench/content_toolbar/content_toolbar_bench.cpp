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

#include <algorithm>
#include <chrono>
#include <vector>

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

// The dialog with a 2,000-character formula in its code field; each
// keystroke replaces the counter at the formula's end, so the formula keeps
// its length and the renderer's cache never answers.
class FormulaDialogTyping {
public:
    FormulaDialogTyping()
        : document_(platform::richtext::RichTextController::create()),
          dialog_(container_, document_, {.latex = longFormula()}, 900),
          canvas_(QSize(900, 200), QImage::Format_ARGB32_Premultiplied) {
        dialog_.resize(960, 800);
        dialog_.codeField()->setPlainText(longFormula() + counterText(0));
    }
    void keystroke() {
        auto* field = dialog_.codeField();
        QTextCursor cursor = field->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, kCounterDigits);
        field->setTextCursor(cursor);
        field->insertPlainText(counterText(++count_));
        QPainter painter(&canvas_);
        dialog_.previewView()->render(&painter);
        benchmark::DoNotOptimize(dialog_.previewView()->preview().layout.get());
    }

private:
    platform::state::Container container_;
    std::shared_ptr<platform::richtext::RichTextController> document_;
    content::formulas::MathInputDialog dialog_;
    QImage canvas_;
    int count_ = 0;
};

// The renderer alone: the layout and paint of a new formula of that length,
// never one the dialog has laid out (its counters start far apart).
class RendererAlone {
public:
    RendererAlone() : latex_(longFormula()), canvas_(QSize(900, 200), QImage::Format_ARGB32_Premultiplied) {}
    void formula() {
        const auto result =
            platform::math::mathRenderer().layout(latex_ + counterText(++count_), platform::math::MathStyle::text);
        QPainter painter(&canvas_);
        if (const auto layout = result.layout()) layout->paint(painter, QPointF(16, 100), 18, Qt::black);
        benchmark::DoNotOptimize(result.ok());
    }

private:
    QString latex_;
    QImage canvas_;
    int count_ = 5000000;
};

void formulaDialogKeystroke(benchmark::State& state) {
    FormulaDialogTyping typing;
    for (auto _ : state) typing.keystroke();
}
BENCHMARK(formulaDialogKeystroke)->Unit(benchmark::kMillisecond);

void rendererLayoutAndPaint(benchmark::State& state) {
    RendererAlone renderer;
    for (auto _ : state) renderer.formula();
}
BENCHMARK(rendererLayoutAndPaint)->Unit(benchmark::kMillisecond);

// The two above taken in turns, a keystroke and then the renderer alone,
// each pair timed on its own: on a busy machine the load changes between
// two separate runs, far less between the halves of one pair. The counter
// is the median of the pairs' ratios.
void keystrokeAgainstRendererInPairs(benchmark::State& state) {
    FormulaDialogTyping typing;
    RendererAlone renderer;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        typing.keystroke();
        const auto middle = std::chrono::steady_clock::now();
        renderer.formula();
        const auto end = std::chrono::steady_clock::now();
        ratios.push_back(std::chrono::duration<double>(middle - start).count() /
                         std::chrono::duration<double>(end - middle).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}
BENCHMARK(keystrokeAgainstRendererInPairs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
