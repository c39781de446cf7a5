// The 途衡 editor page on seeded flows, each step timed against a baseline in
// the same process and printed as a ratio: opening a 300-segment flow up to
// its first painted frame (against decoding the same flow from its stored
// JSON text; at most 4x, and at most 3.5x from 100 to 300 segments), a
// keystroke in a derivation field up to the painted frame (a 60 Hz frame at
// most, and at most 2x the same keystroke in the bare editor widget holding
// the same field), and inserting a next step and undoing it, each up to the
// painted page (at most 1.5x the canvas's rebuild for the resulting flow
// measured alone). A painted frame is the page rendered into an image after
// the events, microtasks and post-frame callbacks that were waiting.
#include "common/median_ms.h"
#include "content/editor/editor_embed_builders.h"
#include "content/formulas/math_embed_builder.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/records_fwd.h"
#include "node_editor/body/body_rich_field.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "solution_flow/clues/install_flow_clue_tools.h"
#include "solution_flow/clues/proposition_embed_card.h"
#include "solution_flow/editor/flow_canvas_toolbar.h"
#include "solution_flow/editor/solution_flow_editor_page.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "solution_flow/segments/segment_editor_card.h"
#include "support/solution_flow/seeded_flow_builder.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

namespace models = protocol::models;
namespace model = solution_flow::model;
using solution_flow::flow_editor::SolutionFlowEditorPage;
using bench_support::medianMs;

// One round of what waits for the next frame.
void pumpFrame() {
    QCoreApplication::processEvents();
    platform::async::drainMicrotasks();
    platform::async::runPostFrameCallbacks();
    platform::async::drainMicrotasks();
}

void paint(QWidget& widget, QImage& image) {
    if (image.size() != widget.size()) image = QImage(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&image);
}

platform::richtext::EmbedBuilderList builders() {
    return {std::make_shared<content::formulas::MathEmbedBuilder>(content::formulas::MathEmbedTapCallback{})};
}

model::FlowPtr seeded(int segments) { return testing_support::buildSeededFlow({.segments = segments}); }

// The logical segment with the longest derivation: the keystroke's field.
models::Ptr<models::SolutionSegment> typedSegment(const model::FlowPtr& flow) {
    models::Ptr<models::SolutionSegment> best;
    for (const auto& segment : flow->segments())
        if (segment->type() == models::SolutionSegmentType::logical && segment->derivationDelta() &&
            (!best || segment->derivationDelta()->size() > best->derivationDelta()->size()))
            best = segment;
    return best;
}

class PageBench {
public:
    explicit PageBench(const platform::ui::Theme& theme) : window_(theme) { window_.resize(1400, 900); }

    // From the page's construction to its first painted frame.
    double open(const model::FlowPtr& flow, const models::Ptr<models::SolutionSegment>& selected) {
        close();
        QElapsedTimer timer;
        timer.start();
        auto* host = new platform::ui::OverlayHost();
        SolutionFlowEditorPage::Inputs inputs{.flow = flow,
                                              .scopeKind = models::SolutionFlowScopeKind::problem,
                                              .scopeRefId = QStringLiteral("content-1"),
                                              .initialSegmentId = selected ? std::optional(selected->id())
                                                                           : std::nullopt,
                                              .callbacks = {.onFlowChanged = [](model::FlowPtr) {}},
                                              .embedBuilders = builders(),
                                              .onLeave = [](auto) {}};
        page_ = new SolutionFlowEditorPage(container_, std::move(inputs));
        host->setChild(page_);
        window_.setChild(host);
        window_.show();
        pumpFrame();
        paint(window_, image_);
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // Until the canvas has measured every card and nothing waits.
    void settle() {
        for (int i = 0; i < 400; ++i) {
            pumpFrame();
            if (page_->canvas()->measuredSizes().size() >= page_->controller().flow()->segments().size()) break;
        }
        for (int i = 0; i < 4; ++i) pumpFrame();
    }

    void frame() {
        pumpFrame();
        paint(window_, image_);
    }

    SolutionFlowEditorPage& page() { return *page_; }
    QWidget& window() { return window_; }

    void close() {
        if (!page_) return;
        window_.setChild(nullptr);
        page_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pumpFrame();
    }

private:
    platform::state::Container container_;
    platform::ui::ThemeScope window_;
    SolutionFlowEditorPage* page_ = nullptr;
    QImage image_;
};

double decodeMs(const model::FlowPtr& flow) {
    const auto text = flow->toJsonText();
    return medianMs(21, [&] { (void)models::SolutionFlow::fromJson(platform::json::parse(text)); });
}

double openMs(PageBench& bench, const model::FlowPtr& flow) {
    const auto selected = typedSegment(flow);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) times.push_back(bench.open(flow, selected));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void typeOne(QWidget& editor) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("字"));
    QCoreApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("字"));
    QCoreApplication::sendEvent(&editor, &release);
}

// The canvas alone, showing `from` with every card measured, given `to`
// and painted.
double canvasRebuildMs(const platform::ui::Theme& theme, const model::FlowPtr& from, const model::FlowPtr& to) {
    platform::ui::ThemeScope window(theme);
    auto* host = new QWidget();
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    const auto paramsOf = [](const model::FlowPtr& f) {
        solution_flow::canvas::SolutionFlowCanvasParams p;
        p.segments = f->segments();
        p.edges = f->edges();
        p.ledger = model::ledgerOf(*f);
        p.embedBuilders = builders();
        return p;
    };
    auto* canvas = new solution_flow::canvas::SolutionFlowCanvas(paramsOf(from));
    column->addWidget(canvas);
    window.setChild(host);
    window.resize(620, 900);
    window.show();
    const auto settleOn = [&](const model::FlowPtr& flow) {
        for (int i = 0; i < 400 && canvas->measuredSizes().size() < flow->segments().size(); ++i) pumpFrame();
        for (int i = 0; i < 4; ++i) pumpFrame();
    };
    settleOn(from);
    QImage image;
    return medianMs(
        9,
        [&] {
            canvas->setParams(paramsOf(from));
            settleOn(from);
        },
        [&] {
            canvas->setParams(paramsOf(to));
            pumpFrame();
            paint(*canvas, image);
            pumpFrame();
            paint(*canvas, image);
        });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    protocol::models::installRecords();
    model::installSolutionFlowModel();
    solution_flow::clues::installClueCards();
    solution_flow::flow_editor::registerFlowCanvasToolbarStrip();
    solution_flow::clues::installFlowClueTools();
    const auto theme = platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light);
    PageBench bench(theme);

    // Opening.
    const auto flow100 = seeded(100);
    const auto flow300 = seeded(300);
    const double open100 = openMs(bench, flow100);
    const double open300 = openMs(bench, flow300);
    const double decode300 = decodeMs(flow300);
    std::printf("opening: 300 segments to the first frame = %.1f ms, decoding its JSON = %.2f ms, ratio %.2f (bound 4)\n",
                open300, decode300, open300 / decode300);
    std::printf("opening: 100 -> 300 segments = %.2fx (bound 3.5)\n", open300 / open100);

    // A keystroke in the derivation of the selected segment, up to the painted page.
    const auto typed = typedSegment(flow300);
    bench.open(flow300, typed);
    bench.settle();
    auto* card = bench.page().card();
    auto* field = card ? card->field(solution_flow::segments::SegmentField::derivation) : nullptr;
    if (!field) {
        std::printf("keystroke: no derivation field on the selected card\n");
        return 1;
    }
    field->editor()->setFocus();
    field->controller()->updateSelection(platform::richtext::Selection::collapsed(field->controller()->length() / 2));
    bench.frame();
    const double keystroke = medianMs(31, [&] {
        typeOne(*field->editor());
        bench.frame();
    });
    // The bare editor widget holding the same field, painted alone.
    platform::ui::ThemeScope bareWindow(theme);
    auto* bare = new platform::richtext::RichTextEditor(
        platform::richtext::RichTextController::create(field->controller()->document()));
    content::editor::configureRichTextEditor(*bare, builders());
    bareWindow.setChild(bare);
    bareWindow.resize(field->editor()->size());
    bareWindow.show();
    bare->setFocus();
    bare->controller()->updateSelection(platform::richtext::Selection::collapsed(bare->controller()->length() / 2));
    pumpFrame();
    QImage bareImage;
    const double bareKeystroke = medianMs(31, [&] {
        typeOne(*bare);
        pumpFrame();
        paint(bareWindow, bareImage);
    });
    std::printf("keystroke: page = %.2f ms (bound 16.7), bare editor = %.2f ms, ratio %.2f (bound 2)\n", keystroke,
                bareKeystroke, keystroke / bareKeystroke);

    // Inserting a next step and undoing it, each up to the painted page.
    bench.page().setFocus();
    bench.settle();
    const auto anchor = typed->id();
    double insert = 0, undo = 0;
    {
        std::vector<double> inserts, undos;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer timer;
            timer.start();
            bench.page().controller().insertSegment(anchor, false, false);
            bench.frame();
            bench.frame();
            inserts.push_back(double(timer.nsecsElapsed()) / 1e6);
            bench.settle();
            timer.restart();
            bench.page().controller().undo();
            bench.frame();
            bench.frame();
            undos.push_back(double(timer.nsecsElapsed()) / 1e6);
            bench.settle();
        }
        std::sort(inserts.begin(), inserts.end());
        std::sort(undos.begin(), undos.end());
        insert = inserts[inserts.size() / 2];
        undo = undos[undos.size() / 2];
    }
    const auto original = bench.page().controller().flow();
    bench.page().controller().insertSegment(anchor, false, false);
    bench.settle();
    const auto inserted = bench.page().controller().flow();
    bench.page().controller().undo();
    bench.settle();
    const double rebuildInserted = canvasRebuildMs(theme, original, inserted);
    const double rebuildUndone = canvasRebuildMs(theme, inserted, bench.page().controller().flow());
    std::printf("insert next step: two frames = %.1f ms, canvas rebuild alone = %.1f ms, ratio %.2f (bound 1.5)\n",
                insert, rebuildInserted, insert / rebuildInserted);
    std::printf("undo: two frames = %.1f ms, canvas rebuild alone = %.1f ms, ratio %.2f (bound 1.5)\n", undo,
                rebuildUndone, undo / rebuildUndone);
    bench.close();
    return 0;
}
