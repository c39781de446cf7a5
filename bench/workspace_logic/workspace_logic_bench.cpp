// The rollback overlay with a tenth of the nodes removed since the sync,
// measured beside MindMapIndex::build of the same nodes (its target is at
// most 2x), and the understanding path at 5,000 and 20,000 nodes (its target
// is at most 4.6x from the one to the other), warm and from cold caches.
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "spectrum_editor/session/state/initial_state.h"
#include "spectrum_editor/views/workspace/logic/edit_state_fingerprint.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"
#include "spectrum_editor/views/workspace/logic/node_sync_state.h"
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

// Each fixture is built once per size, on first use.
template <class F>
const F& cached(int nodes) {
    static std::map<int, std::unique_ptr<F>> fixtures;
    auto& made = fixtures[nodes];
    if (!made) made = std::make_unique<F>(nodes);
    return *made;
}

const Fixture& fixture(int nodes) { return cached<Fixture>(nodes); }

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

// The spectrum in edit over the same nodes, and the same state after a
// one-node edit: the node's title changed in a new record.
struct EditFixture {
    editor::EditMindmapState state;
    explicit EditFixture(int nodes)
        : state([&] {
              editor::registerStoredFormat(std::make_shared<editor::ContentStoredFormat>());
              return editor::buildInitialEditMindmapState({.loaded = ::testing_support::buildEditSpectrum({.nodes = nodes})});
          }()) {}

    [[nodiscard]] editor::EditMindmapState withOneEdit(int round) const {
        const auto& nodes = state.snapshot().nodes();
        const NodePtr edited = nodes[nodes.size() / 2]->copyWith({.title = QStringLiteral("改 %1").arg(round)});
        const auto snapshot = state.snapshot().copyWith(state.snapshot().pendingNodeIds(),
                                                        {.nodes = editor::replaceOrAppendNode(nodes, edited)});
        return state.copyWith({.snapshot = snapshot});
    }
};

const EditFixture& editFixture(int nodes) { return cached<EditFixture>(nodes); }

// The baseline of a projection after an edit: walk the node list and compare
// each record's address with the one before.
void BM_NodeAddressWalk(benchmark::State& state) {
    const auto& f = editFixture(static_cast<int>(state.range(0)));
    const auto& before = f.state.snapshot().nodes();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto after = f.withOneEdit(++round);
        state.ResumeTiming();
        std::size_t same = 0;
        const auto& nodes = after.snapshot().nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) same += nodes[i].get() == before[i].get();
        benchmark::DoNotOptimize(same);
    }
}

// Both projections of the state after a one-node edit: one new record.
void BM_ProjectionsAfterOneEdit(benchmark::State& state) {
    const auto& f = editFixture(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(workspace::EditStateFingerprint::of(f.state));
    benchmark::DoNotOptimize(workspace::MindmapWorkspaceViewModel::of(f.state));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto after = f.withOneEdit(++round);
        state.ResumeTiming();
        benchmark::DoNotOptimize(workspace::EditStateFingerprint::of(after));
        benchmark::DoNotOptimize(workspace::MindmapWorkspaceViewModel::of(after));
    }
}

// The baseline of a cold build: one hash pass over every stored text of the
// nodes (titles, intros, problem contents and answers).
void BM_StoredTextHashPass(benchmark::State& state) {
    const auto& f = editFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t hash = 0;
        for (const auto& node : f.state.snapshot().nodes()) {
            hash ^= qHash(node->title()) ^ qHash(node->introBody().value_or(QString()));
            for (const auto& problem : node->problems())
                if (const auto& content = problem->content()) hash ^= qHash(content->content()) ^ qHash(content->answer());
        }
        benchmark::DoNotOptimize(hash);
    }
}

// Both projections with every node record new (none remembered).
void BM_ProjectionsCold(benchmark::State& state) {
    const auto& f = editFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<NodePtr> copies;
        for (const auto& node : f.state.snapshot().nodes()) copies.push_back(node->copyWith({}));
        const auto snapshot = f.state.snapshot().copyWith(f.state.snapshot().pendingNodeIds(),
                                                          {.nodes = editor::NodeList(std::move(copies))});
        const auto fresh = f.state.copyWith({.snapshot = snapshot});
        state.ResumeTiming();
        benchmark::DoNotOptimize(workspace::EditStateFingerprint::of(fresh));
        benchmark::DoNotOptimize(workspace::MindmapWorkspaceViewModel::of(fresh));
    }
}

// The baseline of the sync states: every node looked up by id.
void BM_LookUpEveryNode(benchmark::State& state) {
    const auto& f = editFixture(static_cast<int>(state.range(0)));
    const auto after = f.withOneEdit(1);
    (void)after.mindMapIndex();
    for (auto _ : state)
        for (const auto& node : after.snapshot().nodes()) benchmark::DoNotOptimize(after.findNode(node->id()));
}

// The same lookups on the state after a one-node edit, as the sync states
// below meet it: a new state each round, its index built untimed. The warm
// baseline above looks up one index over and over, which stays in the
// caches; a new index after an edit does not.
void BM_LookUpEveryNodeAfterOneEdit(benchmark::State& state) {
    const auto& f = editFixture(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto after = f.withOneEdit(++round);
        (void)after.mindMapIndex();
        state.ResumeTiming();
        for (const auto& node : after.snapshot().nodes()) benchmark::DoNotOptimize(after.findNode(node->id()));
    }
}

// What the sync states of every card cost after a one-node edit: each card's
// provider checks its watched key, and the one whose key changed computes
// its state again.
void BM_SyncStatesAfterOneEdit(benchmark::State& state) {
    const auto& f = editFixture(static_cast<int>(state.range(0)));
    for (const auto& node : f.state.snapshot().nodes())
        benchmark::DoNotOptimize(workspace::nodeSyncSignatureKey(&f.state, node->id()));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto after = f.withOneEdit(++round);
        (void)after.mindMapIndex();
        state.ResumeTiming();
        const auto& nodes = after.snapshot().nodes();
        for (const auto& node : nodes)
            benchmark::DoNotOptimize(workspace::nodeSyncSignatureKey(&after, node->id()));
        benchmark::DoNotOptimize(
            workspace::authorNodeSyncVisualState({.ready = true, .state = &after, .node = nodes[nodes.size() / 2]}));
    }
}

BENCHMARK(BM_NodeAddressWalk)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectionsAfterOneEdit)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredTextHashPass)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectionsCold)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpEveryNode)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpEveryNodeAfterOneEdit)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncStatesAfterOneEdit)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexBuild)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollbackOverlay)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderstandingPath)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderstandingPathCold)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace workspace

BENCHMARK_MAIN();
