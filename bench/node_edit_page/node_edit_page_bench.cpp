// 1,000 scroll steps of a long node edit page: the page's viewport reports
// go through the floating toolbar's registry, which should tell its
// listeners at most once per 48 ms of (virtual) time while only the offset
// moves. Each round scrolls once with the page attached and once on a bare
// scroll view of the same size, so the cost reads as a ratio.
#include "content/editor/editor_overlay_toolbar.h"
#include "content/editor/node_editor_registry.h"
#include "node_editor/page/node_edit_viewport.h"
#include "platform/async/clock.h"
#include "platform/state/container.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

constexpr int kSteps = 1000;
constexpr int kStepPixels = 4;
constexpr auto kStepInterval = 8ms;

// A tall page in a scroll view of 800 × 600.
QScrollArea* longPageIn(QWidget* parent, QWidget** pageOut) {
    auto* scroll = new QScrollArea(parent);
    auto* page = new QWidget;
    page->setMinimumHeight(kSteps * kStepPixels + 2000);
    scroll->setWidget(page);
    scroll->resize(800, 600);
    *pageOut = page;
    return scroll;
}

void scrollSteps(QScrollArea* scroll, platform::async::VirtualClock& clock) {
    for (int step = 1; step <= kSteps; ++step) {
        clock.advance(kStepInterval);
        scroll->verticalScrollBar()->setValue(step * kStepPixels);
    }
}

void BM_ScrollStepsAgainstABareScrollView(benchmark::State& state) {
    platform::async::VirtualClock clock;
    const platform::async::ClockOverride use(clock);
    platform::state::Container container;
    double notices = 0;
    double windows = 0;
    double attachedNs = 0;
    double bareNs = 0;
    // Notifications that came sooner than 48 ms after the one before.
    double early = 0;
    for (auto _ : state) {
        auto* column = new QWidget;
        QWidget* page = nullptr;
        auto* scroll = longPageIn(column, &page);
        content::editor::EditorOverlayToolbar toolbar(container, column, true);
        toolbar.resize(800, 600);
        toolbar.show();
        auto* viewport = new node_editor::NodeEditViewport(page, QStringLiteral("page"), false);
        viewport->attach();
        int told = 0;
        std::optional<std::chrono::milliseconds> lastTold;
        const auto subscription = toolbar.registry().addListener([&] {
            ++told;
            if (lastTold && clock.now() - *lastTold < content::editor::NodeEditorRegistry::kScrollNoticeInterval) ++early;
            lastTold = clock.now();
        });
        const auto start = clock.now();
        const auto attachedStart = std::chrono::steady_clock::now();
        scrollSteps(scroll, clock);
        attachedNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - attachedStart).count();
        notices += told;
        windows += double((clock.now() - start).count()) / double(content::editor::NodeEditorRegistry::kScrollNoticeInterval.count());

        QWidget bareParent;
        QWidget* barePage = nullptr;
        auto* bare = longPageIn(&bareParent, &barePage);
        bareParent.resize(800, 600);
        bareParent.show();
        const auto bareStart = std::chrono::steady_clock::now();
        scrollSteps(bare, clock);
        bareNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bareStart).count();
    }
    state.counters["notices"] = benchmark::Counter(notices / double(state.iterations()));
    state.counters["notices_per_48ms"] = benchmark::Counter(notices / windows);
    state.counters["early"] = benchmark::Counter(early / double(state.iterations()));
    state.counters["ratio_to_bare"] = benchmark::Counter(attachedNs / bareNs);
    state.counters["us_per_step"] = benchmark::Counter(attachedNs / 1000.0 / double(state.iterations() * kSteps));
}
BENCHMARK(BM_ScrollStepsAgainstABareScrollView)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
