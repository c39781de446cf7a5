// "合并题谱" over a library of 200 drafts against 200 bare kit tiles built
// and laid out in the same column (at most 3 ×): once when the dialog
// opens, and again when a source is ticked, which builds the list afresh.
// The list comes from a double of the list notifier, so no server runs.
#include "library/pages/merge_spectrums_dialog.h"

#include "library/state/edit_spectrum_dialog_state.h"
#include "library/state/spectrum_list_state.h"
#include "platform/state/container.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/records_fwd.h"
#include "support/records/record_shapes.h"
#include "support/server/await_task.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace models = protocol::models;
namespace state = library::state;

// Sets the length of both the dialog's list and the bare column, so their times compare tile for
// tile.
constexpr int kDrafts = 200;

// Ids run from a fixed base: i = 0 gives spectrum 1001 with draft 5001, and i = 199 gives 1200
// with 5199, so the two ranges don't overlap. The dialog benchmarks name 1001 and 1002, the first
// two entries here; a change of the base has to reach them too.
std::vector<state::SpectrumEntry> twoHundredDrafts() {
    std::vector<state::SpectrumEntry> drafts;
    for (int i = 0; i < kDrafts; ++i) {
        const std::int64_t id = 1001 + i;
        const auto spectrum = models::Spectrum::create({.id = id,
                                                        .spectrumName = QStringLiteral("高中物理 草稿 %1").arg(i),
                                                        .description = QStringLiteral("力学、电磁学与热学的综合题谱"),
                                                        .nodes = std::vector<models::Ptr<models::ServerNode>>{},
                                                        .rootNodeOrder = std::vector<protocol::Uuid>{},
                                                        .spectrumVersion = 1});
        drafts.push_back(models::EditSpectrum::create(
            testing_support::records::freshDraft(id + 4000, id, spectrum, protocol::Uuid())));
    }
    return drafts;
}

class FixedListNotifier final : public state::SpectrumListNotifier {
public:
    QCoro::Task<state::SpectrumListState> build() override { co_return state::SpectrumListState{twoHundredDrafts()}; }
};

// The library's list and the new draft's dialog state, built once and kept
// while the benchmark runs, as the library page keeps them for the dialog.
struct Library {
    // The override goes in with the container's construction, ahead of the first listen, so the
    // list provider is built from the double. The three subscriptions are taken before the awaits,
    // and each await then blocks until that provider has its value, so no benchmark times a dialog
    // that is still loading.
    Library()
        : container({state::spectrumListProvider.overrideWith([] { return std::make_shared<FixedListNotifier>(); })}) {
        keep.push_back(container.listen(state::spectrumListProvider, [](const auto&) {}));
        keep.push_back(container.listen(state::editSpectrumDialogProvider(std::nullopt), [](const auto&) {}));
        keep.push_back(container.listen(state::spectrumHeaderImageProvider(std::nullopt), [](const auto&) {}));
        (void)testing_support::awaitTask(container.read(state::spectrumListProvider.future()));
        (void)testing_support::awaitTask(container.read(state::editSpectrumDialogProvider(std::nullopt).future()));
        (void)testing_support::awaitTask(container.read(state::spectrumHeaderImageProvider(std::nullopt).future()));
    }
    // Subscriptions are dropped while the container they came from is still working. The members'
    // own destruction would come too late for that, since dispose() runs in this body.
    ~Library() {
        keep.clear();
        container.dispose();
    }
    platform::state::Container container;
    std::vector<platform::state::Subscription> keep;
};

// Holds the library in a resettable pointer rather than as a plain static object, so that main can
// destroy it at a chosen moment.
std::unique_ptr<Library>& librarySlot() {
    static std::unique_ptr<Library> instance;
    return instance;
}

// Builds the library on first use, so a run filtered to the bare tiles never pays for it. Both
// callers fetch it before their loops, which keeps that cost out of the figures.
Library& library() {
    auto& slot = librarySlot();
    if (!slot) slot = std::make_unique<Library>();
    return *slot;
}

platform::ui::Theme lightTheme() {
    return platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light);
}

// No event loop turns during a round, so a posted layout request would not be handled in time;
// activate() does the pending layout at once. Both the column and the dialog pass through here,
// and so carry the same window overhead.
void layOut(platform::ui::ThemeScope& window, QWidget* child) {
    window.setChild(child);
    window.resize(680, 900);
    if (child->layout()) child->layout()->activate();
    benchmark::DoNotOptimize(child->sizeHint());
}

// findChildren searches the whole subtree, so tiles nested in inner containers or scroll areas
// count as well. The result shows how many tiles the dialog really built, to set beside the 200
// bare ones.
int tilesIn(QWidget* dialog) { return int(dialog->findChildren<platform::ui::ListTile*>().size()); }

// The baseline for both dialog benchmarks. Window, column and tiles are made anew each round, and
// since the window is local to the loop body, its destruction is timed too.
void BareTiles(benchmark::State& run) {
    for (auto _ : run) {
        platform::ui::ThemeScope window(lightTheme());
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        for (int i = 0; i < kDrafts; ++i)
            layout->addWidget(new platform::ui::ListTile(QStringLiteral("高中物理 草稿 %1").arg(i),
                                                         QStringLiteral("ID: ") + QString::number(1001 + i)));
        layOut(window, column);
    }
}

void MergeDialogOpens(benchmark::State& run) {
    auto& lib = library();
    int tiles = 0;
    for (auto _ : run) {
        platform::ui::ThemeScope window(lightTheme());
        auto* dialog = new library::pages::MergeSpectrumsDialog(lib.container, 1001, nullptr);
        layOut(window, dialog);
        // The walk over the widget tree is no part of opening the dialog, so the clock stops for
        // it.
        run.PauseTiming();
        tiles = tilesIn(dialog);
        run.ResumeTiming();
    }
    run.counters["tiles"] = tiles;
}

// One dialog serves all rounds and is built outside the timing. The flag flips after each round:
// the first ticks 1002, the second unticks it, the third ticks it again. No call repeats the value
// before it, and the figure is the mean of ticking and unticking.
void MergeDialogTicksASource(benchmark::State& run) {
    auto& lib = library();
    platform::ui::ThemeScope window(lightTheme());
    auto* dialog = new library::pages::MergeSpectrumsDialog(lib.container, 1001, nullptr);
    layOut(window, dialog);
    bool selected = true;
    for (auto _ : run) {
        dialog->toggleMergeSource(1002, selected);
        if (dialog->layout()) dialog->layout()->activate();
        benchmark::DoNotOptimize(dialog->sizeHint());
        selected = !selected;
    }
    run.counters["tiles"] = tilesIn(dialog);
}

BENCHMARK(BareTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeDialogOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeDialogTicksASource)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    models::installRecords();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A function's static would otherwise be destroyed after main returns, when the application
    // object is already gone. If a filter skipped the dialog benchmarks the slot is empty and the
    // reset does nothing.
    librarySlot().reset();
    return 0;
}
