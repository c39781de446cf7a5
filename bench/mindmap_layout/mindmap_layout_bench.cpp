// Building and laying out the whole mind map, which every change of the tree
// does again: seeded trees of 1,000, 10,000 and 50,000 nodes with typical cards.
#include "spectrum_editor/views/mindmap/layout/random_map.h"

#include <benchmark/benchmark.h>

namespace {

using namespace mindmap::layout;

// The seed of every benchmark tree: the figures compare run with run.
constexpr std::uint64_t kSeed = 20240607;

struct BenchMap : testing::RandomMap {
    explicit BenchMap(int nodeCount) : RandomMap(kSeed, options(nodeCount)) {
        inputs.orderNumberSize = [](int number) { return QSizeF(7.0 * (number < 10 ? 1 : 2), 16); };
        inputs.lineSpec = [](const QString&, const QString&) { return std::optional<StructureEdgeStyle>(); };
        // Sizes by node number, as a view's card cache hands them out: the
        // figures are the engine's, not a lookup by id text.
        const auto graph = tree.graph();
        for (int n = 0; n < graph->size(); ++n) sizes.push_back(cards.value(graph->node(n).id));
        inputs.cardSize = [this](const NodePlace& place, int) { return sizes[std::size_t(place.node)]; };
    }

    std::vector<QSizeF> sizes;

    static testing_support::RandomTreeOptions options(int nodeCount) {
        testing_support::RandomTreeOptions options;
        options.nodeCount = nodeCount;
        return options;
    }
};

void BM_BuildAndLayOut(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    for (auto _ : state) {
        auto layout = MindmapLayout::build(map.inputs);
        benchmark::DoNotOptimize(layout.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildAndLayOut)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A rebuild as the view does it: the layout before the current one lends its
// storage to the next.
void BM_Rebuild(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    auto current = MindmapLayout::build(map.inputs);
    auto spare = MindmapLayout::build(map.inputs);
    for (auto _ : state) {
        auto next = MindmapLayout::build(map.inputs, std::move(spare));
        benchmark::DoNotOptimize(next.size());
        spare = std::move(current);
        current = std::move(next);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Rebuild)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// What a viewport of 1920 × 1080 at scale 1 asks of a laid-out map per frame.
void BM_ViewportItems(benchmark::State& state) {
    BenchMap map(int(state.range(0)));
    const auto layout = MindmapLayout::build(map.inputs);
    const QRectF viewport(0, layout.size().height() / 2, 1920, 1080);
    for (auto _ : state) {
        auto items = layout.itemsIn(viewport);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_ViewportItems)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
