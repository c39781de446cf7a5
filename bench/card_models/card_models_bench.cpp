// The card models of every flow of the seeded spectrum in edit (one card per
// problem- or section-scoped reference), built cold at 5,000 and 20,000
// nodes (target: 20,000 within 4.6x of 5,000), and rebuilt through the memo
// after a one-node edit against looking up the cards' nodes by id in the new
// index (target: within 1.5x).
#include "platform/state/container.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "spectrum_editor/session/cards/node_card_model.h"
#include "spectrum_editor/session/cards/node_card_model_memo.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/services/content_stored_format.h"

#include "platform/storage/await_task.h"
#include "support/records/edit_spectrum_builder.h"
#include "common/sizes_in_turn.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace editor {
namespace {

using models::SolutionFlowScopeKind;

// The load answers the built spectrum at once: no server, no cache.
class BuiltLoad : public EditMindmapInitNotifier {
public:
    explicit BuiltLoad(LoadedEditSpectrum loaded) : loaded_(std::move(loaded)) {}
    QCoro::Task<LoadedEditSpectrum> build() override { co_return loaded_; }

private:
    LoadedEditSpectrum loaded_;
};

using Reference = CardReference;

struct Fixture {
    std::unique_ptr<platform::state::Container> container;
    platform::state::Subscription keep;
    std::vector<Reference> references;
    int edits = 0;

    explicit Fixture(int nodes) {
        const LoadedEditSpectrum loaded{.record = ::testing_support::buildEditSpectrum({.nodes = nodes})};
        container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
            editMindmapInitProvider.overrideWith([loaded] { return std::make_shared<BuiltLoad>(loaded); })});
        keep = container->listen(editMindmapProvider, [](const auto&) {});
        (void)storage_test::awaitTask(container->read(editMindmapProvider.future()), 600000);
        for (const auto& flow : state().snapshot().solutionFlows())
            if (flow->scopeKind() == SolutionFlowScopeKind::problem || flow->scopeKind() == SolutionFlowScopeKind::section)
                references.push_back({flow->scopeKind(), flow->scopeRefId()});
    }

    [[nodiscard]] EditMindmapState state() const {
        return *container->read(editMindmapProvider.notifier())->currentState();
    }
    [[nodiscard]] PreviewContentArgs args() const {
        const auto current = state();
        return buildPreviewContentArgs(current, 1, current.snapshot().nodes().vector().front());
    }
    // A new title on one node: a new state, a new index, every other record
    // shared with the state before.
    void editOneNode() {
        const auto current = state();
        const auto& node = current.snapshot().nodes().vector()[current.snapshot().nodes().size() / 2];
        container->read(editMindmapProvider.notifier())
            ->upsertNode(node->copyWith({.title = QStringLiteral("改过 ") + QString::number(++edits)}), std::nullopt);
    }
};

Fixture& fixture(int nodes) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& made = fixtures[nodes];
    if (!made) made = std::make_unique<Fixture>(nodes);
    return *made;
}

NodeCardModel cardOf(Fixture& f, const PreviewContentArgs& args, const Reference& reference) {
    return reference.scopeKind == SolutionFlowScopeKind::section
               ? buildSectionNodeCardModel(args, nullptr, nullptr, *f.container, reference.scopeKind,
                                           reference.scopeRefId)
               : buildProblemNodeCardModel(args, nullptr, nullptr, *f.container, reference.scopeKind,
                                           reference.scopeRefId);
}

void BM_EveryCardModelCold(benchmark::State& run) {
    auto& f = fixture(static_cast<int>(run.range(0)));
    const auto args = f.args();
    for (auto _ : run)
        for (const auto& reference : f.references) benchmark::DoNotOptimize(cardOf(f, args, reference));
    run.counters["cards"] = static_cast<double>(f.references.size());
}

void BM_EveryCardModelThroughTheMemoAfterAnEdit(benchmark::State& run) {
    auto& f = fixture(static_cast<int>(run.range(0)));
    NodeCardModelMemo memo;
    // The view's list of references, kept as long as its flows are.
    const auto references = std::make_shared<const std::vector<CardReference>>(f.references);
    const auto cards = [&](const PreviewContentArgs& args) {
        benchmark::DoNotOptimize(memo.problemCards(args, nullptr, nullptr, *f.container, references));
    };
    cards(f.args());
    const int before = memo.builds();
    for (auto _ : run) {
        run.PauseTiming();
        f.editOneNode();
        const auto args = f.args();
        run.ResumeTiming();
        cards(args);
    }
    run.counters["builds/edit"] = static_cast<double>(memo.builds() - before) / static_cast<double>(run.iterations());
}

// Both sizes' first builds in turn inside one run, for their ratio under
// the same load.
void BM_EveryCardModelColdBothSizesInTurn(benchmark::State& run) {
    auto& small = fixture(5000);
    auto& large = fixture(20000);
    const auto smallArgs = small.args();
    const auto largeArgs = large.args();
    const auto every = [](Fixture& f, const PreviewContentArgs& args) {
        for (const auto& reference : f.references) benchmark::DoNotOptimize(cardOf(f, args, reference));
    };
    timeTwoSizesInTurn(
        run, "5000", [&] { every(small, smallArgs); }, "20000", [&] { every(large, largeArgs); });
}

// The baseline: each card's node looked up by id in the index after the
// same edit.
void BM_LookUpTheCardsNodesAfterAnEdit(benchmark::State& run) {
    auto& f = fixture(static_cast<int>(run.range(0)));
    std::vector<Uuid> ids;
    {
        const auto args = f.args();
        for (const auto& reference : f.references)
            if (const auto card = cardOf(f, args, reference); card.node) ids.push_back(card.node->id());
    }
    for (auto _ : run) {
        run.PauseTiming();
        f.editOneNode();
        const auto state = f.state();
        const auto& index = state.mindMapIndex();
        run.ResumeTiming();
        for (const auto& id : ids) benchmark::DoNotOptimize(index.node(id));
    }
}

BENCHMARK(BM_EveryCardModelCold)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryCardModelColdBothSizesInTurn)->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpTheCardsNodesAfterAnEdit)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryCardModelThroughTheMemoAfterAnEdit)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace editor

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    (void)editor::registerStoredFormat(std::make_shared<editor::ContentStoredFormat>());
    (void)solution_flow::model::registerSolutionFlowModel();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
