// The flow canvas's hot paths, each timed against a baseline in the same
// process and printed as a ratio: the scene frame of 500 measured segments
// against the mind map's layout of 500 nodes (and its growth to 5,000), the
// cold measurement of 500 cards at 720 against plain QTextDocuments of the
// same texts (and a rebuild of unchanged records), the repaint of a
// 1920 × 1080 viewport after a 40 px pan (tiled, and free at 1, 0.5 and the
// fit scale) against the mind map's viewport of its 10,000-node map, a
// free-mode wheel notch and lighting a clue cited three times.
#include "common/median_ms.h"
#include "mindmap_layout/paint_bench_map.h"
#include "content/format/plain_text.h"
#include "content/formulas/math_embed_builder.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/records_fwd.h"
#include "solution_flow/canvas/scene_frame.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "solution_flow/clues/proposition_embed_card.h"
#include "solution_flow/segments/canvas_segment_card.h"
#include "spectrum_editor/views/mindmap/canvas/map_painter.h"
#include "spectrum_editor/views/mindmap/layout/random_map.h"
#include "support/solution_flow/seeded_flow_builder.h"
#include "support/solution_flow/showcase_flow_builder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace solution_flow;
using canvas::SolutionFlowCanvasParams;

using bench_support::medianMs;

void settle() {
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        platform::async::drainMicrotasks();
        platform::async::runPostFrameCallbacks();
    }
}

canvas::MeasuredSizes measuredOf(const protocol::models::SolutionFlow& flow) {
    canvas::MeasuredSizes sizes;
    int n = 0;
    for (const auto& s : flow.segments()) sizes[s->id()] = QSizeF(720, 120 + (n++ % 5) * 40);
    return sizes;
}

double sceneFrameMs(int segments) {
    const auto flow = testing_support::buildSeededFlow({.segments = segments});
    const auto sizes = measuredOf(*flow);
    canvas::SceneInputs in;
    in.edges = &flow->edges();
    in.segments = &flow->segments();
    in.measured = &sizes;
    in.viewport = QSizeF(1920, 1080);
    return medianMs(21, [&] { (void)canvas::computeSceneFrame(in); });
}

double mindmapLayoutMs(int nodes) {
    testing_support::RandomTreeOptions options;
    options.nodeCount = nodes;
    mindmap::layout::testing::RandomMap map(20240607, options);
    return medianMs(21, [&] { (void)mindmap::layout::MindmapLayout::build(map.inputs); });
}

// The mind map's repaint of one viewport of its 10,000-node map, as its own
// paint benchmark draws it.
double mindmapViewportMs(const platform::ui::Theme& theme) {
    mindmap_bench::BenchMap map(10000);
    mindmap::cards::NodeCardCache cache;
    const auto built = mindmap::canvas::buildMap(map.spec, cache, theme);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    return medianMs(21, [&] {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), theme.colors.background);
        const QRectF region(0, built.layout.size().height() / 2, 1920, 1080);
        painter.translate(-region.topLeft());
        (void)mindmap::canvas::paintMapRegion(painter, built.layout, built.cards, theme, region);
    });
}

SolutionFlowCanvasParams paramsOf(const protocol::models::SolutionFlow& flow) {
    SolutionFlowCanvasParams p;
    p.segments = flow.segments();
    p.edges = flow.edges();
    if (flow.propositionLedger()) p.ledger = *flow.propositionLedger();
    p.readOnly = true;
    p.embedBuilders = {std::make_shared<content::formulas::MathEmbedBuilder>(content::formulas::MathEmbedTapCallback{})};
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    protocol::models::installRecords();
    clues::installClueCards();
    const auto theme = platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light);

    // Layout.
    const double scene500 = sceneFrameMs(500);
    const double scene5000 = sceneFrameMs(5000);
    const double mindmap500 = mindmapLayoutMs(500);
    std::printf("layout: scene frame 500 = %.3f ms, mind map 500 = %.3f ms, ratio %.2f (bound 2)\n", scene500,
                mindmap500, scene500 / mindmap500);
    std::printf("layout: growth 500 -> 5000 = %.2fx (bound 12)\n", scene5000 / scene500);

    // Measurement: 500 cards cold at 720 against plain documents of the same texts.
    const auto flow500 = testing_support::buildSeededFlow({.segments = 500});
    const QPalette palette = platform::ui::paletteFor(theme);
    const platform::richtext::EmbedBuilderList builders{
        std::make_shared<content::formulas::MathEmbedBuilder>(content::formulas::MathEmbedTapCallback{})};
    const double cards = medianMs(3, [&] {
        for (const auto& segment : flow500->segments()) {
            segments::CanvasCardInputs in;
            in.segment = segment;
            in.stepLabel = QStringLiteral("第1步");
            in.embedBuilders = builders;
            segments::PreparedSegmentCard card(std::move(in), theme, palette);
            (void)card.measure(720);
        }
    });
    const double documents = medianMs(3, [&] {
        for (const auto& segment : flow500->segments())
            for (const auto& field : {segment->derivationDelta(), segment->outputDelta(), segment->narrativeDelta()}) {
                if (!field) continue;
                QTextDocument document;
                document.setDefaultFont(theme.font(theme.text.bodyMedium));
                document.setPlainText(content::format::deltaJsonToPlainText(*field));
                document.setTextWidth(720 - 32);
                (void)document.size();
            }
    });
    std::printf("measurement: 500 cards cold = %.1f ms, plain documents = %.1f ms, ratio %.2f (bound 1.5)\n", cards,
                documents, cards / documents);

    // The canvas in a window: rebuild, pan, zoom, highlight.
    platform::ui::ThemeScope window(theme);
    auto* host = new QWidget();
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* canvasView = new canvas::SolutionFlowCanvas(paramsOf(*flow500));
    column->addWidget(canvasView);
    window.setChild(host);
    window.resize(1920, 1080);
    window.show();
    for (int i = 0; i < 400 && canvasView->measuredSizes().size() < flow500->segments().size(); ++i) settle();
    const auto params = canvasView->params();
    const double rebuild = medianMs(5, [&] { canvasView->setParams(params); });
    std::printf("measurement: rebuild of unchanged records = %.2f ms, %.1f%% of cold (bound 5%%)\n", rebuild,
                100 * rebuild / cards);

    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QWidget* viewport = canvasView->viewportWidget();
    double y = 0;
    const auto panRepaint = [&] {
        y -= 40;
        auto t = canvasView->transform();
        t.setEntry(13, y);
        canvasView->controller().setMatrixSilently(t);
        viewport->render(&image);
    };
    const double panTiled = medianMs(31, panRepaint);
    const double mindmapViewport = mindmapViewportMs(theme);
    std::printf("panning: tiled 40 px pan repaint = %.2f ms (bound 16.7), mind map viewport = %.2f ms, ratio %.2f (bound 2)\n",
                panTiled, mindmapViewport, panTiled / mindmapViewport);

    auto freeParams = paramsOf(*flow500);
    freeParams.viewportProfile = canvas::FlowViewportProfile::presentationFree;
    freeParams.contentMargin = 80;
    canvasView->setParams(freeParams);
    for (int i = 0; i < 100; ++i) settle();
    auto callbacks = canvasView->canvasCallbacks();
    for (const double scale : {1.0, 0.5, canvasView->minimumScale()}) {
        auto t = canvasView->transform();
        t.setEntry(0, scale);
        t.setEntry(5, scale);
        t.setEntry(10, scale);
        canvasView->controller().setMatrixSilently(t);
        y = t.translateY();
        const double ms = medianMs(21, panRepaint);
        std::printf("panning: free at %.3f, 40 px pan repaint = %.2f ms (bound 16.7), ratio %.2f to the mind map (bound 2)\n",
                    scale, ms, ms / mindmapViewport);
    }
    callbacks.zoomToActualSize();
    const double notch = medianMs(21, [&] {
        QWheelEvent event(QPointF(900, 500), QPointF(900, 500), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        viewport->render(&image);
    });
    std::printf("zoom: wheel notch (scene and repaint) = %.2f ms, %.2fx the tiled pan repaint (bound 2)\n", notch,
                notch / panTiled);
    // Below actual size every notch plans a scene of its own (grown where
    // the viewport would be bare): out and in again, alternately.
    callbacks.zoomToActualSize();
    for (int i = 0; i < 3; ++i) callbacks.zoomOut();
    int turn = 0;
    const double outNotch = medianMs(21, [&] {
        const int dy = (turn++ % 2 == 0) ? -120 : 120;
        QWheelEvent event(QPointF(900, 500), QPointF(900, 500), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        viewport->render(&image);
    });
    std::printf("zoom: zoomed-out wheel notch (scene and repaint) = %.2f ms, %.2fx the tiled pan repaint (bound 2)\n",
                outNotch, outNotch / panTiled);

    // Lighting a clue cited three times, on the showcase flow.
    const auto showcase = testing_support::buildShowcaseFlow({.contentId = QStringLiteral("c")});
    auto lit = paramsOf(*showcase.flow);
    auto controller = std::make_shared<model::PropositionHighlightController>();
    lit.highlightController = controller;
    canvasView->setParams(lit);
    for (int i = 0; i < 60; ++i) settle();
    bool on = false;
    const double highlight = medianMs(21, [&] {
        on = !on;
        if (on) controller->highlight(showcase.citedClue.toString(), *showcase.flow);
        else controller->clear();
        viewport->render(&image);
    });
    std::printf("highlight: lighting a clue cited three times = %.2f ms, %.2fx the tiled pan repaint (bound 2)\n",
                highlight, highlight / panTiled);
    return 0;
}
