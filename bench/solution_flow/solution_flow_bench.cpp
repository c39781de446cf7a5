// The solution-flow model's hot paths on the seeded flow: what the editor
// runs on every build (the checks, the step labels, the labelled segments,
// the collapse) and what a save runs per flow (both normalisers). Targets:
// at 100 segments and 400 edges the checks under 5 ms and the labels under
// 1 ms; at 500 and 2,000 each at most 7 x its time at 100 (linear growth
// gives 5 x, quadratic 25 x). The complexity runs cover 50 to 800 segments.
#include "protocol/models/records_fwd.h"
#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/proposition_embed_normalization.h"
#include "solution_flow/model/proposition_ledger.h"
#include "solution_flow/model/segment_graph.h"
#include "solution_flow/model/solution_steps.h"
#include "support/solution_flow/seeded_flow_builder.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace solution_flow::model;

const FlowPtr& seededFlow(int segments) {
    static std::map<int, FlowPtr> flows;
    auto& flow = flows[segments];
    if (!flow) {
        protocol::models::installRecords();
        flow = testing_support::buildSeededFlow({.segments = segments});
    }
    return flow;
}

template <class Run>
void measure(benchmark::State& state, Run run) {
    const FlowPtr& flow = seededFlow(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(run(flow));
    state.SetComplexityN(state.range(0));
    state.counters["edges"] = static_cast<double>(flow->edges().size());
}

void BM_validateSolutionFlow(benchmark::State& state) {
    measure(state, [](const FlowPtr& flow) { return validateSolutionFlow(flow, FlowValidationOptions{}); });
}
void BM_solutionStepLabels(benchmark::State& state) {
    measure(state, [](const FlowPtr& flow) { return solutionStepLabels(flow); });
}
void BM_labelledSegments(benchmark::State& state) {
    measure(state, [](const FlowPtr& flow) { return labelledSegments(flow); });
}
void BM_collapseEmptyMergeSegments(benchmark::State& state) {
    measure(state, [](const FlowPtr& flow) { return collapseEmptyMergeSegments(flow); });
}
void BM_normalizeFlowPropositionEmbeds(benchmark::State& state) {
    measure(state, [](const FlowPtr& flow) { return normalizeFlowPropositionEmbeds(flow); });
}
void BM_normalizePropositionLedger(benchmark::State& state) {
    measure(state, [](const FlowPtr& flow) { return normalizePropositionLedger(flow); });
}

// The two sizes of the targets, then the complexity series.
void sizes(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond);
    for (const int n : {50, 100, 200, 400, 500, 800}) bench->Arg(n);
    bench->Complexity(benchmark::oN);
}

BENCHMARK(BM_validateSolutionFlow)->Apply(sizes);
BENCHMARK(BM_solutionStepLabels)->Apply(sizes);
BENCHMARK(BM_labelledSegments)->Apply(sizes);
BENCHMARK(BM_collapseEmptyMergeSegments)->Apply(sizes);
BENCHMARK(BM_normalizeFlowPropositionEmbeds)->Apply(sizes);
BENCHMARK(BM_normalizePropositionLedger)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
