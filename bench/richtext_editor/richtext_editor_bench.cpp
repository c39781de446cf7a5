// The editor widget on a seeded document (Chinese text, bold runs, formulas
// of the template catalogue's kind, a few to-dos), each figure against a
// baseline in the same run:
// - one character typed in the middle, from the key event to the composed
//   change and the laid-out block (median at most 2 ms, slowest of 100 at
//   most 8 ms, median at most 2x a bare QTextEdit holding the plain text);
// - loading the document into the widget, laid out (at most 3x building a
//   QTextDocument of the plain text with QTextCursor and laying it out);
// - undo of a 50-character burst (at most 4 ms and 1.5x applying the same
//   change through the controller);
// - a 1 MB paste applied to the widget (at most 2x the same paste into a
//   bare controller).
#include "content/editor/editor_embed_builders.h"
#include "content/embeds/author_todo.h"
#include "content/formulas/math_embed_builder.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/richtext/rich_text_history.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::RichTextEditor;
using platform::richtext::Selection;

const char* const kFormulas[] = {"\\frac{a}{b}", "x^{2}", "\\sqrt{2}", "v=v_{0}+at", "\\sum_{i=1}^{n} i"};

Delta seededDocument(int paragraphs) {
    Delta document;
    for (int i = 0; i < paragraphs; ++i) {
        document.insert(QStringLiteral("第%1段：物体做匀加速直线运动，").arg(i));
        document.insert(QStringLiteral("加速度保持不变"), Json{{"bold", true}});
        document.insert(QStringLiteral("，求经过时间后的速度与位移。"));
        if (i % 10 == 0) document.insertEmbed(Json{{"math", kFormulas[(i / 10) % 5]}});
        if (i % 400 == 7) {
            const Json payload = {{"id", std::to_string(i)}, {"type_id", 0}, {"content", "核对"}, {"is_resolved", false}};
            document.insertEmbed(content::embeds::authorTodoEmbedValue(payload));
        }
        document.insert(QStringLiteral("\n"));
    }
    return document;
}

QString plainTextOf(const Delta& document) {
    QString text;
    for (const auto& op : document.ops()) text += op.isText() ? op.text() : QString(QChar(0x2022));
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double elapsedMs(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

std::unique_ptr<RichTextEditor> editorOf(const Delta& document) {
    auto editor = std::make_unique<RichTextEditor>(RichTextController::create(document));
    editor->resize(900, 700);
    content::editor::configureRichTextEditor(*editor, {std::make_shared<content::formulas::MathEmbedBuilder>()});
    (void)editor->document()->documentLayout()->documentSize();
    return editor;
}

// Types one character at the middle and waits for the block's layout.
template <class Edit>
std::vector<double> typingTimes(Edit& edit, int keys) {
    std::vector<double> times;
    const int middle = edit.document()->characterCount() / 2;
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(middle);
    edit.setTextCursor(cursor);
    for (int i = 0; i < keys; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("字"));
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(&edit, &press);
        (void)edit.document()->documentLayout()->blockBoundingRect(edit.textCursor().block());
        times.push_back(elapsedMs(timer));
    }
    return times;
}

void report(int paragraphs) {
    const Delta document = seededDocument(paragraphs);
    const QString plain = plainTextOf(document);
    std::printf("document: %d paragraphs, %lld positions\n", paragraphs, static_cast<long long>(document.length()));

    // Loading.
    double load = 1e18;
    double bareLoad = 1e18;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        auto editor = editorOf(document);
        load = std::min(load, elapsedMs(timer));
        timer.restart();
        QTextDocument bare;
        QTextCursor cursor(&bare);
        cursor.insertText(plain);
        bare.setTextWidth(880);
        (void)bare.documentLayout()->documentSize();
        bareLoad = std::min(bareLoad, elapsedMs(timer));
    }
    std::printf("load: widget %.1f ms, bare document %.1f ms: %.2fx (target at most 3x)\n", load, bareLoad,
                load / bareLoad);

    // Typing.
    auto editor = editorOf(document);
    QTextEdit bareEdit;
    bareEdit.resize(900, 700);
    bareEdit.setPlainText(plain);
    bareEdit.setUndoRedoEnabled(false);
    (void)bareEdit.document()->documentLayout()->documentSize();
    const auto ours = typingTimes(*editor, 100);
    const auto bare = typingTimes(bareEdit, 100);
    std::printf("typing: median %.3f ms, slowest %.3f ms; bare QTextEdit median %.3f ms: %.2fx "
                "(targets 2 ms, 8 ms, 2x)\n",
                median(ours), *std::max_element(ours.begin(), ours.end()), median(bare), median(ours) / median(bare));

    // Undo of a 50-character burst, against the same change applied through the controller.
    auto& history = editor->history();
    const qint64 at = editor->controller()->length() / 3;
    editor->controller()->updateSelection(Selection::collapsed(at));
    history.breakMerge();
    for (int i = 0; i < 50; ++i) {
        history.markNextEdit(platform::richtext::EditKind::typing);
        editor->controller()->replace(at + i, 0, Delta().insert(QStringLiteral("测")));
    }
    QElapsedTimer timer;
    timer.start();
    history.undo();
    const double undo = elapsedMs(timer);
    timer.restart();
    editor->controller()->replace(at, 0, Delta().insert(QString(50, QChar(0x6D4B))));
    (void)editor->document()->documentLayout()->documentSize();
    const double apply = elapsedMs(timer);
    std::printf("undo of a 50-character burst: %.3f ms; the same change applied: %.3f ms: %.2fx "
                "(targets 4 ms, 1.5x)\n",
                undo, apply, undo / apply);

    // A 1 MB paste.
    const QString megabyte = QString(512 * 1024, QChar(0x6587));  // 1 MB of UTF-16
    auto bareController = RichTextController::create(document);
    timer.restart();
    bareController->replace(bareController->length() / 2, 0, Delta().insert(megabyte));
    const double barePaste = elapsedMs(timer);
    timer.restart();
    editor->controller()->replace(editor->controller()->length() / 2, 0, Delta().insert(megabyte));
    (void)editor->document()->documentLayout()->documentSize();
    const double paste = elapsedMs(timer);
    std::printf("1 MB paste: widget %.1f ms, bare controller %.1f ms: %.2fx (target at most 2x)\n", paste, barePaste,
                paste / barePaste);
}

void BM_TypeOneCharacter(benchmark::State& state) {
    auto editor = editorOf(seededDocument(2000));
    for (auto _ : state) typingTimes(*editor, 1);
}
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    report(2000);
    report(20000);
    benchmark::Shutdown();
    return 0;
}
