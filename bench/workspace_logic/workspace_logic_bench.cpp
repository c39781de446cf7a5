// The rollback overlay with a tenth of the nodes removed since the sync,
// measured beside MindMapIndex::build of the same nodes (its target is at
// most 2x), and the understanding path at 5,000 and 20,000 nodes (its target
// is at most 4.6x from the one to the other), warm and from cold caches.
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/workspace/logic/rollback_structure_overlay.h"
#include "spectrum_editor/views/workspace/logic/understanding_path.h"

#include "support/records/edit_spectrum_builder.h"

#include <benchmark/benchmark.h>

#include <map>
#include <unordered_set>
#include <memory>
#include <vector>

namespace workspace {
namespace {

using editor::NodePtr;
using editor::Uuid;

// The seeded spectrum as the synced structure; the current one lacks every
// tenth non-root node, which its parent no longer lists.
struct Fixture {
    std::vector<NodePtr> synced;
    std::vector<Uuid> roots;
    std::vector<NodePtr> current;
    std::vector<Uuid> lost;

    explicit Fixture(int nodes) {
        const auto built = ::testing_support::buildEditSpectrum({.nodes = nodes});
        synced = built->spectrum()->nodes();
        roots = built->spectrum()->rootNodeOrder();
        if (roots.empty()) roots = {synced[0]->id()};
        std::unordered_set<Uuid> dropped;
        for (std::size_t i = 10; i < synced.size(); i += 10) dropped.insert(synced[i]->id());
        for (const auto& node : synced) {
            if (dropped.contains(node->id())) continue;
            std::vector<Uuid> kept;
            for (const auto& child : node->childrenIds())
                if (!dropped.contains(child)) kept.push_back(child);
            current.push_back(kept.size() == node->childrenIds().size() ? node
                                                                         : node->copyWith({.childrenIds = kept}));
        }
        lost.assign(dropped.begin(), dropped.end());
    }
};

const Fixture& fixture(int nodes) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& slot = fixtures[nodes];
    if (!slot) slot = std::make_unique<Fixture>(nodes);
    return *slot;
}

void BM_IndexBuild(benchmark::State& state) {
    const auto& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(editor::MindMapIndex::build(editor::NodeList(f.synced), f.roots, true));
}

void BM_RollbackOverlay(benchmark::State& state) {
    const auto& f = fixture(static_cast<int>(state.range(0)));
    const RollbackStructureOverlay::Inputs inputs{.currentNodes = f.current,
                                                  .currentRootOrder = f.roots,
                                                  .lostIds = f.lost,
                                                  .syncedNodes = f.synced,
                                                  .syncedRootOrder = f.roots};
    for (auto _ : state) benchmark::DoNotOptimize(RollbackStructureOverlay::build(inputs));
}

void BM_UnderstandingPath(benchmark::State& state) {
    const auto& f = fixture(static_cast<int>(state.range(0)));
    const auto index = editor::MindMapIndex::build(editor::NodeList(f.synced), f.roots, true);
    for (auto _ : state) benchmark::DoNotOptimize(buildUnderstandingPath(index));
}

// Writes more than the last-level cache holds, so that the next walk finds
// none of the nodes in a cache, as when the preview opens after other work.
void evictCaches() {
    static std::vector<char> buffer(128 << 20);
    static char round = 0;
    ++round;
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = round;
    benchmark::ClobberMemory();
}

// The walk from cold caches: the warm one above keeps the 5,000 nodes in the
// second-level cache between runs and the 20,000 not, which the ratio of the
// two then measures instead of the walk.
void BM_UnderstandingPathCold(benchmark::State& state) {
    const auto& f = fixture(static_cast<int>(state.range(0)));
    const auto index = editor::MindMapIndex::build(editor::NodeList(f.synced), f.roots, true);
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(buildUnderstandingPath(index));
    }
}

BENCHMARK(BM_IndexBuild)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollbackOverlay)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderstandingPath)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderstandingPathCold)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace workspace

BENCHMARK_MAIN();
