// Two ratios, each measured in the same run:
// - building and laying out 1,000 seat-grant rows and then every skeleton,
//   against 1,000 of the kit's bare list tiles (target: at most 3x);
// - one million admission decisions on a warm admission map, against one
//   million lookups in a hash map of the same size (target: at most 2x).
#include "app/pointer/pointer_kind.h"
#include "app/shared_views/seat_grant_list.h"
#include "app/shared_views/skeletons.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 1000;
constexpr int kDecisions = 1'000'000;
// Must stay a power of two, because the loops wrap ids with & (kPointers - 1): 1023 stays 1023 and
// 1024 becomes 0. With another size the mask would skip some ids and no longer cover the map
// evenly.
constexpr int kPointers = 1024;

using app::shared_views::SeatGrantRow;

// Builds `count` views into one laid-out column of a themed window.
template <class Build>
void buildColumn(int count, Build build) {
    // The window is local, so its construction and destruction count in the time of whichever
    // views are built, the baseline's included.
    platform::ui::ThemeScope window(platform::ui::themePreset(platform::ui::AccentPreset::blue,
                                                              platform::ui::Brightness::light));
    auto* column = new QWidget();
    auto* layout = new QVBoxLayout(column);
    // The layout is installed on column, so adding a view makes column its parent. This is why the
    // builders can return plain new widgets.
    for (int i = 0; i < count; ++i) layout->addWidget(build(i));
    window.setChild(column);
    window.resize(480, 800);
    // The window isn't shown and no event loop runs here, so the layout is activated by hand;
    // otherwise the layout work would wait for an event and fall outside the timing.
    layout->activate();
    benchmark::DoNotOptimize(column->sizeHint());
}

// The index varies flags and texts: row 31 passes false for i % 3 == 0 and shows 1 day left, from
// 31 % 30. The callbacks are empty because nothing triggers them here.
QWidget* seatGrantRow(int i) {
    return new SeatGrantRow({QString::number(i), i % 3 == 0, false, QStringLiteral("读者 %1").arg(i),
                             QStringLiteral("已开通 · 剩余 %1 天").arg(i % 30), QStringLiteral("开通访问"), [] {},
                             [](bool) {}, {{QStringLiteral("查看详情"), [] {}}}});
}

// Uses the same title and subtitle texts as seatGrantRow, so the ratio doesn't come from different
// strings.
QWidget* bareTile(int i) {
    return new platform::ui::ListTile(QStringLiteral("读者 %1").arg(i), QStringLiteral("已开通 · 剩余 %1 天").arg(i % 30));
}

// Maps indexes 0 to 8 to one skeleton each, with 8 reaching the default. A new skeleton needs its
// own case and a higher count in rowsAndSkeletons, or it is not built.
QWidget* everySkeleton(int i) {
    using namespace app::shared_views;
    switch (i) {
    case 0: return new SkeletonRows(QStringLiteral("rows"), QStringLiteral("rows"), 6, 12);
    case 1: return new MediaPlaceholderSkeleton(80, 80);
    case 2: return new RichTextBodySkeleton(QStringLiteral("body"));
    case 3: return new SpectrumCardSkeleton(QStringLiteral("card"));
    case 4: return new SpectrumGridSkeleton();
    case 5: return new AccessRequestSkeleton();
    case 6: return new SeatGrantPageSkeleton();
    case 7: return new SeatGrantBankListSkeleton();
    default: return new SeatGrantViewerListSkeleton();
    }
}

// Builds two separate windows, one for the rows and one for the nine skeletons, and both count
// against the single window of bare tiles.
void rowsAndSkeletons() {
    buildColumn(kRows, seatGrantRow);
    buildColumn(9, everySkeleton);
}

void BM_SeatGrantRowsAndSkeletons(benchmark::State& state) {
    for (auto _ : state) rowsAndSkeletons();
}
BENCHMARK(BM_SeatGrantRowsAndSkeletons)->Unit(benchmark::kMillisecond);

void BM_BareListTiles(benchmark::State& state) {
    for (auto _ : state) buildColumn(kRows, bareTile);
}
BENCHMARK(BM_BareListTiles)->Unit(benchmark::kMillisecond);

// A warm map, and a current pointer of a kind that reads its stored verdict.
void warmAdmissions() {
    // pointerState() hands out shared state that admissions() reads later, so this has to run
    // before admissions are timed. Clearing first leaves exactly the kPointers entries inserted
    // below, even ids true and odd ids false.
    auto& pointer = app::pointer::pointerState();
    pointer.pointerAdmissions.clear();
    for (int i = 0; i < kPointers; ++i) pointer.pointerAdmissions.insert(i, i % 2 == 0);
    pointer.currentPointerKind = app::pointer::PointerDeviceKind::trackpad;
}

int admissions() {
    auto& pointer = app::pointer::pointerState();
    int admitted = 0;
    for (int i = 0; i < kDecisions; ++i) {
        // Walks the ids in the same order as lookups(), so both loops touch the same entries
        // equally often.
        pointer.currentPointerId = i & (kPointers - 1);
        admitted += app::pointer::admitCurrentPointer(true, false) ? 1 : 0;
    }
    return admitted;
}

// Counts keys stored as true. On the warmed map that is 500,000 of the million, since the mask
// keeps the parity of i and even ids hold true.
int lookups(const QHash<std::int64_t, bool>& map) {
    int found = 0;
    for (int i = 0; i < kDecisions; ++i) {
        std::int64_t key = i & (kPointers - 1);
        // Makes the compiler treat the key as unknown, so it can't work out lookups ahead of time.
        // The key is non-const for this reason.
        benchmark::DoNotOptimize(key);
        const auto it = map.constFind(key);
        found += (it != map.cend() && *it) ? 1 : 0;
    }
    return found;
}

void BM_AdmissionDecisions(benchmark::State& state) {
    warmAdmissions();
    for (auto _ : state) benchmark::DoNotOptimize(admissions());
}
BENCHMARK(BM_AdmissionDecisions)->Unit(benchmark::kMillisecond);

void BM_HashLookups(benchmark::State& state) {
    warmAdmissions();
    // Takes its own copy before the loop, so the timed part holds the lookups alone, without
    // fetching the shared state.
    const auto map = app::pointer::pointerState().pointerAdmissions;
    for (auto _ : state) benchmark::DoNotOptimize(lookups(map));
}
BENCHMARK(BM_HashLookups)->Unit(benchmark::kMillisecond);

// Best of five of each, side by side.
template <class Run>
qint64 bestOf(Run run) {
    // The shortest of five runs is kept, as interruptions can lengthen a run but not shorten its
    // real work.
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed());
    }
    return best;
}

void reportRatios() {
    const qint64 views = bestOf(rowsAndSkeletons);
    const qint64 tiles = bestOf([] { buildColumn(kRows, bareTile); });
    std::printf("1,000 seat-grant rows and every skeleton %.1f ms, 1,000 bare tiles %.1f ms: %.2fx (target at most 3x)\n",
                double(views) / 1e6, double(tiles) / 1e6, double(views) / double(tiles));
    // Warms again because the benchmarks may have been filtered out. It must come before the copy
    // below, so both sides work on the same entries.
    warmAdmissions();
    const auto map = app::pointer::pointerState().pointerAdmissions;
    const qint64 gate = bestOf([] { benchmark::DoNotOptimize(admissions()); });
    const qint64 hash = bestOf([&] { benchmark::DoNotOptimize(lookups(map)); });
    std::printf("1M admissions %.2f ms, 1M hash lookups %.2f ms: %.2fx (target at most 2x)\n", double(gate) / 1e6,
                double(hash) / 1e6, double(gate) / double(hash));
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin. It lets the widgets be built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatios();
    benchmark::Shutdown();
    return 0;
}
