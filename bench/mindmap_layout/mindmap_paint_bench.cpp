// The mind map as the view draws it: seeded maps of 1,000, 10,000 and 50,000
// nodes with typical cards (60 to 320 wide, one or two lines), built over the
// node index and laid out, then a 1920 × 1080 viewport painted at scale 1
// into an ARGB32 premultiplied image, antialiased, with the card sizes
// cached; measuring 10,000 cards cold; and the whole map at the scale at
// which it fits.
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/mindmap/canvas/map_builder.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_canvas.h"
#include "spectrum_editor/views/mindmap/canvas/mind_map_index_source.h"
#include "spectrum_editor/views/mindmap/layout/changed_regions.h"
#include "spectrum_editor/views/mindmap/layout/pan_zoom.h"
#include "platform/ui/theme_presets.h"
#include "mindmap_layout/paint_bench_map.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace mindmap;
using protocol::models::ServerNodeKind;

using mindmap_bench::BenchMap;

const QSize kViewport(1920, 1080);

const platform::ui::Theme& theme() {
    static const auto theme = platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light);
    return theme;
}

QImage viewportImage() {
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// One rebuild and one frame: the map built and laid out again (the cards'
// sizes come from the cache), then the viewport painted.
void BM_LayOutAndPaintViewport(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    cards::NodeCardCache cache;
    auto built = canvas::buildMap(map.spec, cache, theme());
    layout::MindmapLayout spare;
    QImage image = viewportImage();
    int painted = 0;
    for (auto _ : state) {
        auto next = canvas::buildMap(map.spec, cache, theme(), std::move(spare));
        spare = std::move(built.layout);
        built = std::move(next);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), theme().colors.background);
        const QRectF region(0, built.layout.size().height() / 2, kViewport.width(), kViewport.height());
        painter.translate(-region.topLeft());
        painted = canvas::paintMapRegion(painter, built.layout, built.cards, theme(), region);
    }
    state.counters["cards_painted"] = painted;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOutAndPaintViewport)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Rebuilds of the map, sizes cached: over the same index, or (`newIndex`)
// each over a new adapter of it, as the first build after an edit, whose
// records are the same; the view hands the new adapter the one before.
void rebuild(benchmark::State& state, bool newIndex) {
    BenchMap map(int(state.range(0)));
    cards::NodeCardCache cache;
    auto built = canvas::buildMap(map.spec, cache, theme());
    layout::MindmapLayout spare;
    auto last = map.source;
    for (auto _ : state) {
        auto spec = map.spec;
        if (newIndex) {
            spec.source = std::make_shared<const canvas::MindMapIndexSource>(map.index, last.get());
            last = spec.source;
        }
        auto next = canvas::buildMap(spec, cache, theme(), std::move(spare));
        spare = std::move(built.layout);
        built = std::move(next);
        benchmark::DoNotOptimize(built.layout.size());
    }
    state.SetComplexityN(state.range(0));
}

// Building and laying out alone.
void BM_BuildAndLayOut(benchmark::State& state) { rebuild(state, false); }
BENCHMARK(BM_BuildAndLayOut)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The first build over a new index: the adapter reads the index and numbers
// its nodes, then the map is built.
void BM_BuildOverNewIndex(benchmark::State& state) { rebuild(state, true); }
BENCHMARK(BM_BuildOverNewIndex)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A rebuild as the canvas takes it: the new layout with equal values, and
// the diff of what the viewport shows (nothing to repaint).
void BM_ShowEqualLayout(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    cards::NodeCardCache cache;
    canvas::MindmapCanvas view;
    view.resize(kViewport);
    auto first = canvas::buildMap(map.spec, cache, theme());
    const double middle = first.layout.size().height() / 2;
    view.showLayout(std::move(first.layout), std::move(first.cards));
    view.setTransform({1, QPointF(0, -middle)});
    for (auto _ : state) {
        state.PauseTiming();
        auto next = canvas::buildMap(map.spec, cache, theme(), view.takeSpareLayout());
        state.ResumeTiming();
        view.showLayout(std::move(next.layout), std::move(next.cards));
        benchmark::DoNotOptimize(view.lastLayoutDirtyRegion().isEmpty());
    }
    state.counters["dirty_rects"] = view.lastLayoutDirtyRegion().rectCount();
}
BENCHMARK(BM_ShowEqualLayout)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The layout engine's own repaint diff compares every item of the two maps.
void BM_WholeMapRepaintDiff(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    cards::NodeCardCache cache;
    const auto before = canvas::buildMap(map.spec, cache, theme());
    const auto after = canvas::buildMap(map.spec, cache, theme());
    for (auto _ : state) benchmark::DoNotOptimize(layout::changedRegions(before.layout, after.layout));
}
BENCHMARK(BM_WholeMapRepaintDiff)->Arg(10000)->Unit(benchmark::kMillisecond);

// The layout engine alone over the index adapter, every card one size: the
// floor under what the view adds (cards from the node builder, measuring).
void BM_LayOutIndexAlone(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    layout::LayoutInputs inputs;
    inputs.tree = map.source.get();
    inputs.cardSize = [](const layout::NodePlace&, int) { return QSizeF(120, 36); };
    inputs.orderNumberSize = [](int) { return QSizeF(8, 16); };
    layout::MindmapLayout spare;
    for (auto _ : state) {
        auto next = layout::MindmapLayout::build(inputs, std::move(spare));
        benchmark::DoNotOptimize(next.size());
        spare = std::move(next);
    }
}
BENCHMARK(BM_LayOutIndexAlone)->Arg(10000)->Unit(benchmark::kMillisecond);

// The background alone, the part of every frame that does not depend on the map.
void BM_FillViewport(benchmark::State& state) {
    QImage image = viewportImage();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), theme().colors.background);
    }
}
BENCHMARK(BM_FillViewport)->Unit(benchmark::kMillisecond);

// Painting one viewport of a laid-out map.
void BM_PaintViewport(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    cards::NodeCardCache cache;
    const auto built = canvas::buildMap(map.spec, cache, theme());
    QImage image = viewportImage();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), theme().colors.background);
        const QRectF region(0, built.layout.size().height() / 2, kViewport.width(), kViewport.height());
        painter.translate(-region.topLeft());
        benchmark::DoNotOptimize(canvas::paintMapRegion(painter, built.layout, built.cards, theme(), region));
    }
}
BENCHMARK(BM_PaintViewport)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Measuring 10,000 cards of records the cache has never seen.
void BM_MeasureCardsCold(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    for (auto _ : state) {
        cards::NodeCardCache cache;
        const auto built = canvas::buildMap(map.spec, cache, theme());
        benchmark::DoNotOptimize(built.cards.size());
        state.counters["measured"] = cache.measurements();
    }
}
BENCHMARK(BM_MeasureCardsCold)->Arg(10000)->Unit(benchmark::kMillisecond);

// The whole map at the scale at which it fits the viewport.
void BM_PaintWholeMapFitAll(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    cards::NodeCardCache cache;
    const auto built = canvas::buildMap(map.spec, cache, theme());
    const QSizeF size = built.layout.size();
    const double scale = 4 * layout::minimumMapScale(size, QSizeF(kViewport));
    QImage image = viewportImage();
    int painted = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), theme().colors.background);
        painter.scale(scale, scale);
        painted = canvas::paintMapRegion(painter, built.layout, built.cards, theme(), QRectF(QPointF(0, 0), size));
    }
    state.counters["cards_painted"] = painted;
    state.counters["scale"] = scale;
}
BENCHMARK(BM_PaintWholeMapFitAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
