// Cost of one change in the state container: it should grow with the number
// of providers that depend on the change, and not with those that do not.
#include "platform/state/state.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using platform::state::Container;
using platform::state::Notifier;
using platform::state::NotifierProvider;
using platform::state::Provider;
using platform::state::Ref;

class Source : public Notifier<int> {
public:
    int build() override { return 0; }
    void bump() { setState(state() + 1); }
};

// Providers made at run time; in the program they are static declarations.
struct Graph {
    NotifierProvider<Source> source{"sourceProvider"};
    std::vector<Provider<int>> nodes;
};

std::unique_ptr<Graph> chain(int length) {
    auto graph = std::make_unique<Graph>();
    graph->nodes.reserve(length);
    for (int i = 0; i < length; ++i) {
        if (i == 0) {
            graph->nodes.emplace_back("node0", [g = graph.get()](Ref& ref) { return ref.watch(g->source) + 1; });
        } else {
            graph->nodes.emplace_back(QStringLiteral("node%1").arg(i), [g = graph.get(), i](Ref& ref) {
                return ref.watch(g->nodes[i - 1]) + 1;
            });
        }
    }
    return graph;
}

// source -> `width` middles -> one bottom that watches all of them.
std::unique_ptr<Graph> diamond(int width) {
    auto graph = std::make_unique<Graph>();
    graph->nodes.reserve(width + 1);
    for (int i = 0; i < width; ++i)
        graph->nodes.emplace_back(QStringLiteral("middle%1").arg(i),
                                  [g = graph.get(), i](Ref& ref) { return ref.watch(g->source) + i; });
    graph->nodes.emplace_back("bottom", [g = graph.get(), width](Ref& ref) {
        int sum = 0;
        for (int i = 0; i < width; ++i) sum += ref.watch(g->nodes[i]);
        return sum;
    });
    return graph;
}

// Builds from the source down, so that no build has to build a long chain
// of what it watches first.
void buildInOrder(Container& container, const Graph& graph) {
    for (const auto& node : graph.nodes) benchmark::DoNotOptimize(container.read(node));
}

void BM_Chain(benchmark::State& state) {
    const auto graph = chain(static_cast<int>(state.range(0)));
    Container container;
    buildInOrder(container, *graph);
    int last = 0;
    auto sub = container.listen(graph->nodes.back(), [&](const int& value) { last = value; });
    auto source = container.read(graph->source.notifier());
    for (auto _ : state) {
        source->bump();
        benchmark::DoNotOptimize(last);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Chain)->RangeMultiplier(2)->Range(1'250, 10'000)->Complexity(benchmark::oN);

void BM_WideDiamond(benchmark::State& state) {
    const auto graph = diamond(static_cast<int>(state.range(0)));
    Container container;
    buildInOrder(container, *graph);
    int last = 0;
    auto sub = container.listen(graph->nodes.back(), [&](const int& value) { last = value; });
    auto source = container.read(graph->source.notifier());
    for (auto _ : state) {
        source->bump();
        benchmark::DoNotOptimize(last);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WideDiamond)->RangeMultiplier(2)->Range(1'250, 10'000)->Complexity(benchmark::oN);

// A chain of 10,000 providers stands by while a chain of `range(0)` others
// changes: the cost follows the small chain only.
void BM_ChangeBesideTenThousand(benchmark::State& state) {
    const auto bystanders = chain(10'000);
    const auto changed = chain(static_cast<int>(state.range(0)));
    Container container;
    buildInOrder(container, *bystanders);
    buildInOrder(container, *changed);
    auto keep = container.listen(bystanders->nodes.back(), [](const int&) {});
    auto sub = container.listen(changed->nodes.back(), [](const int&) {});
    auto source = container.read(changed->source.notifier());
    for (auto _ : state) source->bump();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChangeBesideTenThousand)->RangeMultiplier(10)->Range(10, 1'000)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    // The container's end-of-event work runs on the application's loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
