// 1,000 issue targets (problem content ids) resolved against the 20,000-node
// spectrum in edit, against 1,000 lookups of the same contents' problem
// slots and 1,000 node lookups by id in the same index.
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/locate/issue_locate_target.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/initial_state.h"

#include "support/records/edit_spectrum_builder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace editor {
namespace {

// An upper bound: the fixture stops collecting here, or earlier if the spectrum runs out of
// suitable nodes.
constexpr int kTargets = 1000;

struct Fixture {
    std::optional<EditMindmapState> state;
    std::vector<IssueLocateTarget> targets;
    std::vector<Uuid> nodeIds;

    Fixture() {
        // The index is requested once right after this, so that work done on a first request stays
        // out of the timed loops.
        state = buildInitialEditMindmapState({.loaded = ::testing_support::buildEditSpectrum({.nodes = 20000})});
        (void)state->mindMapIndex();
        for (const auto& node : state->snapshot().nodes()) {
            if (static_cast<int>(targets.size()) == kTargets) break;
            // Looks at the first problem of a node and no further. The empty test must come first,
            // as it guards the access to element 0.
            if (node->problems().empty() || !node->problems()[0]->contentId()) continue;
            // Both lists grow together, so entry i of each stands for the same node and the
            // benchmarks cover the same contents.
            targets.push_back({.spectrumId = 1, .problemContentId = node->problems()[0]->contentId()});
            nodeIds.push_back(node->id());
        }
    }
};

Fixture& fixture() {
    // Built on the first call and shared afterwards. Each benchmark calls this before its loop, so
    // the build is not timed.
    static Fixture built;
    return built;
}

void BM_ResolveIssueTargets(benchmark::State& run) {
    auto& f = fixture();
    // One iteration walks the whole list, so with 1,000 targets a reported 500 µs means 0.5 µs per
    // target.
    for (auto _ : run)
        for (const auto& target : f.targets) benchmark::DoNotOptimize(resolveIssueLocateTargetInState(*f.state, target));
}

void BM_IndexLookupsOfTheSameNodes(benchmark::State& run) {
    auto& f = fixture();
    const auto& index = f.state->mindMapIndex();
    for (auto _ : run)
        for (const auto& id : f.nodeIds) benchmark::DoNotOptimize(index.node(id));
}

// The index's own content-id lookup, the first rule of a resolution.
void BM_ProblemSlotLookupsOfTheSameContents(benchmark::State& run) {
    auto& f = fixture();
    // Fetched outside the loop, which leaves the bare lookups to be timed. The ids can be
    // dereferenced below because the fixture skips problems without one.
    const auto& index = f.state->mindMapIndex();
    for (auto _ : run)
        for (const auto& target : f.targets) benchmark::DoNotOptimize(index.findProblemSlot(*target.problemContentId));
}

// All three report in the same unit over equally long lists, so their times can be compared
// directly.
BENCHMARK(BM_ProblemSlotLookupsOfTheSameContents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexLookupsOfTheSameNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveIssueTargets)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace editor
