// The spectrum in edit at 5,000 and 20,000 nodes: the first-state build, the
// index, change detection and validation (all linear), single edits and
// history moves (each about one copy of the changed pointer arrays), and the
// heap growth of one-node edits.
#include "spectrum_editor/session/diff/node_diff_ops.h"
#include "spectrum_editor/session/edits/node_placement.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "spectrum_editor/session/state/initial_state.h"
#include "spectrum_editor/session/validation/spectrum_structure_validation.h"

#include "spectrum_editor/session/edit_session_harness.h"
#include "spectrum_editor/session/guard/allocation_counter.h"
#include "support/records/edit_spectrum_builder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace editor {
namespace {

using testing::EditSession;

constexpr int kRoots = 7;
constexpr int kResetEvery = 64;  // bounds the history the edit runs grow

// The seeded spectrum with a fixed number of roots (node 0 and its six
// children), one content reference per problem node, and its flows (one per
// problem node), and a baseline that differs in 1 % of the nodes.
struct Fixture {
    EditSpectrumPtr loaded;
    EditSpectrumPtr baseline;

    explicit Fixture(int nodes) {
        const auto built = ::testing_support::buildEditSpectrum({.nodes = nodes});
        auto list = built->spectrum()->nodes();
        std::vector<Uuid> roots{list[0]->id()};
        for (const auto& child : list[0]->childrenIds()) roots.push_back(child);
        roots.resize(std::min<std::size_t>(roots.size(), kRoots));
        list[0] = list[0]->copyWith({.childrenIds = std::vector<Uuid>{}});
        std::vector<ContentRefPtr> refs;
        for (const auto& node : list)
            if (!node->problems().empty() && node->problems()[0]->contentId() && !node->childrenIds().empty())
                refs.push_back(models::ProblemContentNodeRef::create({.id = Uuid::v4(),
                                                                      .refParentId = *node->problems()[0]->contentId(),
                                                                      .refedNodeId = node->childrenIds()[0],
                                                                      .dirty = false}));
        const auto spectrum = built->spectrum()->copyWith({.nodes = list, .rootNodeOrder = roots});
        loaded = built->copyWith({.spectrum = spectrum, .problemContentNodeRef = refs});
        // Decoded from its own file, the baseline shares no node with the
        // draft.
        std::vector<NodePtr> changed;
        for (const auto& node : list) changed.push_back(node->deepCopy());
        for (std::size_t i = 0; i < changed.size(); i += 100)
            changed[i] = changed[i]->copyWith({.title = changed[i]->title() + QStringLiteral("（旧）")});
        std::vector<FlowPtr> flows;
        for (const auto& flow : *spectrum->solutionFlows()) flows.push_back(flow->deepCopy());
        baseline = built->copyWith({.spectrum = spectrum->copyWith({.nodes = changed, .solutionFlows = flows}),
                                    .problemContentNodeRef = refs});
    }
};

const Fixture& fixture(int nodes) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& slot = fixtures[nodes];
    if (!slot) slot = std::make_unique<Fixture>(nodes);
    return *slot;
}

const EditMindmapState& firstState(int nodes) {
    static std::map<int, std::unique_ptr<EditMindmapState>> states;
    auto& slot = states[nodes];
    if (!slot)
        slot = std::make_unique<EditMindmapState>(buildInitialEditMindmapState({.loaded = fixture(nodes).loaded}));
    return *slot;
}

// The linear passes are timed with cold caches at both sizes: at 5,000
// nodes the seeded spectrum (contents of 1 to 4 KB between the nodes) would
// otherwise stay in the last-level cache between iterations while at 20,000
// it cannot, which measures the cache rather than the algorithm. In the
// program these passes run after other work anyway.
void evictCaches() {
    static std::vector<char> sweep(96u << 20);
    for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<char>(sweep[i] + 1);
    benchmark::ClobberMemory();
}

#define COLD(state)      \
    state.PauseTiming(); \
    evictCaches();       \
    state.ResumeTiming()

void BM_FirstStateBuild(benchmark::State& state) {
    const auto& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        COLD(state);
        benchmark::DoNotOptimize(buildInitialEditMindmapState({.loaded = f.loaded, .remoteBaseline = f.baseline}));
    }
    state.SetComplexityN(state.range(0));
}

void BM_IndexBuild(benchmark::State& state) {
    const auto& snapshot = firstState(static_cast<int>(state.range(0))).snapshot();
    for (auto _ : state) {
        COLD(state);
        benchmark::DoNotOptimize(MindMapIndex::build(snapshot.nodes(), snapshot.rootNodeOrder().vector(), true));
    }
    state.SetComplexityN(state.range(0));
}

void BM_DetectChangedNodes(benchmark::State& state) {
    const auto& f = fixture(static_cast<int>(state.range(0)));
    const auto& current = *f.loaded->spectrum();
    const auto& base = *f.baseline->spectrum();
    for (auto _ : state) {
        COLD(state);
        benchmark::DoNotOptimize(
            detectChangedNodes(base.nodes(), base.rootNodeOrder(), current.nodes(), current.rootNodeOrder()));
    }
    state.SetComplexityN(state.range(0));
}

void BM_ValidateStructure(benchmark::State& state) {
    const auto& snapshot = firstState(static_cast<int>(state.range(0))).snapshot();
    for (auto _ : state) {
        COLD(state);
        benchmark::DoNotOptimize(
            validateSpectrumStructure(snapshot.nodes().vector(), {}, snapshot.problemContentNodeRefs().vector(), {}, {},
                                      snapshot.rootNodeOrder().vector(), snapshot.solutionFlows().vector()));
    }
    state.SetComplexityN(state.range(0));
}

// What an edit may not exceed twice over: a plain copy of the snapshot's
// pointer arrays (nodes and their id lookup, flows and their key lookup,
// references, root order, changed ids).
void BM_PointerArrayCopy(benchmark::State& state) {
    const auto& snapshot = firstState(static_cast<int>(state.range(0))).snapshot();
    for (auto _ : state) {
        benchmark::DoNotOptimize(snapshot.nodes().appended(snapshot.nodes()[0]));
        benchmark::DoNotOptimize(snapshot.solutionFlows().appended(snapshot.solutionFlows()[0]));
        benchmark::DoNotOptimize(std::vector<ContentRefPtr>(snapshot.problemContentNodeRefs().vector()));
        benchmark::DoNotOptimize(std::vector<Uuid>(snapshot.rootNodeOrder().vector()));
    }
    state.SetComplexityN(state.range(0));
}

// Only the node array: the one copy every node edit needs.
void BM_NodeArrayCopy(benchmark::State& state) {
    const auto& snapshot = firstState(static_cast<int>(state.range(0))).snapshot();
    for (auto _ : state) benchmark::DoNotOptimize(std::vector<NodePtr>(snapshot.nodes().vector()));
    state.SetComplexityN(state.range(0));
}

// Runs `edit` once per iteration on a live session, publishing each state;
// every kResetEvery steps the history is reset, outside the timing.
template <class Edit>
void runEdits(benchmark::State& state, Edit edit) {
    EditSession session(firstState(static_cast<int>(state.range(0))));
    const SnapshotPtr start = session.state().snapshotPtr();
    int step = 0;
    for (auto _ : state) {
        edit(session, step);
        if (++step % kResetEvery == 0) {
            state.PauseTiming();
            session.notifier().resetHistory({start}, true);
            state.ResumeTiming();
        }
    }
    state.SetComplexityN(state.range(0));
}

NodePtr nodeAt(EditSession& session, int step) {
    const auto& nodes = session.state().snapshot().nodes();
    return nodes[static_cast<std::size_t>(step * 7919) % nodes.size()];
}

void BM_UpsertTitle(benchmark::State& state) {
    runEdits(state, [](EditSession& session, int step) {
        const auto node = nodeAt(session, step);
        session.notifier().upsertNode(node->copyWith({.title = QStringLiteral("t%1").arg(step)}), std::nullopt);
    });
}

void BM_InsertChildAt(benchmark::State& state) {
    runEdits(state, [](EditSession& session, int step) {
        auto fresh = models::ServerNode::create({.childrenIds = std::vector<Uuid>{},
                                                 .title = QStringLiteral("新节点"),
                                                 .kind = models::ServerNodeKind::directory,
                                                 .problems = std::vector<ProblemPtr>{}});
        session.notifier().insertChildAt(2, fresh, nodeAt(session, step));
    });
}

void BM_AddParentAbove(benchmark::State& state) {
    runEdits(state, [](EditSession& session, int step) {
        auto& notifier = session.notifier();
        const auto current = session.state();
        const Uuid root =
            current.snapshot()
                .rootNodeOrder()[static_cast<std::size_t>(step) % current.snapshot().rootNodeOrder().size()];
        auto parent = models::ServerNode::create({.childrenIds = std::vector<Uuid>{},
                                                  .title = QStringLiteral("新父级"),
                                                  .kind = models::ServerNodeKind::directory,
                                                  .problems = std::vector<ProblemPtr>{}});
        notifier.applyStructureEdit([&](const EditMindmapState& s) -> std::optional<StructureEdit> {
            return addParentAboveEdit(s, notifier.detachedNodeIds(), parent, *s.findNode(root), std::nullopt);
        });
    });
}

void BM_MergeFlowReplacingOne(benchmark::State& state) {
    runEdits(state, [](EditSession& session, int step) {
        const auto& flows = session.state().snapshot().solutionFlows();
        const auto& held = flows[static_cast<std::size_t>(step * 31) % flows.size()];
        auto segments = held->segments();
        segments.push_back(segments.back()->copyWith({.id = Uuid::v4()}));
        session.notifier().mergeNodeSolutionFlows({held->copyWith({.segments = std::move(segments)})}, Uuid::v4());
    });
}

// A history of kResetEvery steps to move through.
std::unique_ptr<EditSession> sessionWithHistory(int nodes) {
    auto session = std::make_unique<EditSession>(firstState(nodes));
    for (int step = 0; step < kResetEvery; ++step) {
        const auto node = nodeAt(*session, step);
        session->notifier().upsertNode(node->copyWith({.title = QStringLiteral("h%1").arg(step)}), std::nullopt);
    }
    return session;
}

void BM_UndoRedo(benchmark::State& state) {
    auto session = sessionWithHistory(static_cast<int>(state.range(0)));
    auto& notifier = session->notifier();
    for (auto _ : state) {
        notifier.undo();
        notifier.redo();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetComplexityN(state.range(0));
}

void BM_JumpTo(benchmark::State& state) {
    auto session = sessionWithHistory(static_cast<int>(state.range(0)));
    auto& notifier = session->notifier();
    int step = 0;
    for (auto _ : state) notifier.jumpTo((step++ * 37) % kResetEvery);
    state.SetComplexityN(state.range(0));
}

// Heap growth of 50 one-node edits, per edit, against the node array (16
// bytes a node) each must copy; the node's content references (one array of
// them) are rebuilt too.
void BM_HeapGrowthPerEdit(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    double bytesPerEdit = 0;
    double growthPerEdit = 0;
    for (auto _ : state) {
        EditSession session(firstState(nodes));
        testing::startCountingAllocations();
        for (int step = 0; step < 50; ++step) {
            const auto node = nodeAt(session, step);
            session.notifier().upsertNode(node->copyWith({.title = QStringLiteral("g%1").arg(step)}), std::nullopt);
        }
        const auto count = testing::stopCountingAllocations();
        bytesPerEdit = static_cast<double>(count.bytes) / 50;
        growthPerEdit = static_cast<double>(count.growth) / 50;
    }
    state.counters["allocatedPerEdit"] = bytesPerEdit;
    state.counters["growthPerEdit"] = growthPerEdit;
    state.counters["nodeArrayBytes"] = 16.0 * nodes;
}

#define EDIT_MODEL_SIZES ->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_FirstStateBuild) EDIT_MODEL_SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_IndexBuild) EDIT_MODEL_SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DetectChangedNodes) EDIT_MODEL_SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ValidateStructure) EDIT_MODEL_SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PointerArrayCopy) EDIT_MODEL_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_NodeArrayCopy) EDIT_MODEL_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_UpsertTitle) EDIT_MODEL_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_InsertChildAt) EDIT_MODEL_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_AddParentAbove) EDIT_MODEL_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_MergeFlowReplacingOne) EDIT_MODEL_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_UndoRedo) EDIT_MODEL_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_JumpTo) EDIT_MODEL_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_HeapGrowthPerEdit) EDIT_MODEL_SIZES->Iterations(1);

}  // namespace
}  // namespace editor

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    editor::registerStoredFormat(std::make_shared<editor::ContentStoredFormat>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
