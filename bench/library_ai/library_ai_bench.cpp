// The AI draft on the 5,000-node spectrum: the merge of a draft whose every
// id collides (500 nodes, then 5,000: linear, so at most 11 × as long) and
// the count of fix hints against the bare validateNode loop over the same
// nodes (at most 1.2 ×). The merge's "copied" counter is the number of the
// spectrum's nodes that are not the very records it was given: always 0.
#include "library/ai/ai_draft_injection.h"
#include "library/ai/ai_draft_merge.h"

#include "app/state/problem_id_mapping.h"
#include "node_editor/validation/node_validation.h"
#include "platform/state/state.h"
#include "protocol/timestamp.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "spectrum_editor/session/state/initial_state.h"
#include "support/records/edit_spectrum_builder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace models = protocol::models;
using editor::EditMindmapState;
using editor::Uuid;

const EditMindmapState& spectrumInEdit() {
    static const auto state = [] {
        const auto built = testing_support::buildEditSpectrum({.nodes = 5000});
        auto nodes = built->spectrum()->nodes();
        std::vector<Uuid> roots{nodes[0]->id()};
        return std::make_unique<EditMindmapState>(editor::buildInitialEditMindmapState(
            {.loaded = built->copyWith({.spectrum = built->spectrum()->copyWith({.rootNodeOrder = roots})})}));
    }();
    return *state;
}

// The spectrum's first `count` nodes with their flows as a draft: every
// node, flow and segment id is taken.
models::Ptr<models::AiGenerationDraftPayload> collidingDraft(std::size_t count) {
    const auto& snapshot = spectrumInEdit().snapshot();
    std::vector<editor::NodePtr> nodes(snapshot.nodes().begin(), snapshot.nodes().begin() + count);
    std::unordered_set<QString> contents;
    for (const auto& node : nodes)
        for (const auto& problem : node->problems())
            if (problem->contentId()) contents.insert(problem->contentId()->toString());
    std::vector<editor::FlowPtr> flows;
    for (const auto& flow : snapshot.solutionFlows())
        if (contents.contains(flow->scopeRefId())) flows.push_back(flow);
    return models::AiGenerationDraftPayload::create({.nodes = std::move(nodes),
                                                     .rootNodeOrder = std::vector{snapshot.nodes()[0]->id()},
                                                     .solutionFlows = std::move(flows),
                                                     .violationMarkers = std::vector<editor::MarkerPtr>{},
                                                     .generatedAt = protocol::Timestamp::fromMillisecondsSinceEpoch(0),
                                                     .generatedBy = QStringLiteral("bench")});
}

void BM_MergeCollidingDraft(benchmark::State& state) {
    const auto& spectrum = spectrumInEdit();
    const auto draft = collidingDraft(static_cast<std::size_t>(state.range(0)));
    std::size_t copied = 0;
    for (auto _ : state) {
        auto result = library::ai::mergeAiDraft(spectrum, *draft);
        for (std::size_t i = 0; i < spectrum.snapshot().nodes().size(); ++i)
            copied += result.nodes[i].get() == spectrum.snapshot().nodes()[i].get() ? 0 : 1;
        benchmark::DoNotOptimize(result);
    }
    state.counters["copied"] = static_cast<double>(copied);
    state.counters["flows"] = static_cast<double>(draft->solutionFlows().size());
}
BENCHMARK(BM_MergeCollidingDraft)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CountFixHints(benchmark::State& state) {
    const auto& spectrum = spectrumInEdit();
    platform::state::Container container;
    int hints = 0;
    for (auto _ : state) hints = library::ai::countAiFixHints(container, spectrum);
    state.counters["hints"] = hints;
}
BENCHMARK(BM_CountFixHints)->Unit(benchmark::kMillisecond);

// The baseline: validateNode over the same nodes with their index children
// and the same inputs, nothing else.
void BM_ValidateNodeLoop(benchmark::State& state) {
    const auto& spectrum = spectrumInEdit();
    const auto& snapshot = spectrum.snapshot();
    const auto& index = spectrum.mindMapIndex();
    const editor::ProblemIdMapping mapping(app::state::ProblemIdMapping{});
    const auto& refs = snapshot.problemContentNodeRefs().vector();
    const auto& flows = snapshot.solutionFlows().vector();
    const auto& markers = spectrum.violationMarkers().vector();
    int hints = 0;
    for (auto _ : state) {
        hints = 0;
        for (const auto& node : snapshot.nodes()) {
            std::vector<Uuid> children;
            for (const auto& child : index.children(node->id())) children.push_back(child->id());
            const auto issues = node_editor::validateNode(
                *node, {.childIds = children, .contentRefs = &refs, .mapping = &mapping, .flows = &flows, .markers = &markers});
            for (const auto& issue : issues) hints += node_editor::isWarning(issue) ? 1 : 0;
        }
    }
    state.counters["hints"] = hints;
}
BENCHMARK(BM_ValidateNodeLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    editor::registerStoredFormat(std::make_shared<editor::ContentStoredFormat>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
