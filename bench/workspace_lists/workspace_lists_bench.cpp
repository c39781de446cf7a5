// The workspace's lists on the seeded 5,000-node spectrum with 2,000 staged
// ids and 1,000 trashed nodes in 200 branches, each against its baseline in
// the same run:
//   the staging library's and the recycle bin's first paint: at most 2 ×
//   building and painting the same rows in a bare NodeListView;
//   a removal from either list until it is painted again: within 16.7 ms and
//   at most 1.5 × painting the same list without the removal;
//   the understanding-path dialog over 20,000 nodes: opens within 100 ms and
//   in at most 1.5 × the path walk plus one screen of bare NodeListView rows.
#include "app/dialogs/provider_scope.h"
#include "common/author_spectrum_server.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/state/container.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/editor_session_scope.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/staging/trash_branches.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "platform/ui/tile_group.h"
#include "spectrum_editor/views/mindmap/lists/node_list_view.h"
#include "spectrum_editor/views/staging/paste_board_list_dialog.h"
#include "spectrum_editor/views/staging/recycle_bin_dialog.h"
#include "spectrum_editor/views/workspace/logic/understanding_path.h"
#include "spectrum_editor/views/workspace/understanding_path_dialog.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/await_task.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using editor::NodePtr;
using editor::Uuid;
namespace models = protocol::models;

constexpr std::int64_t kSpectrumId = 7501;
constexpr int kNodes = 5000;
constexpr int kStaged = 2000;
constexpr int kBranches = 200;
constexpr int kBranchChildren = 4;
const QSize kDialogSize(760, 900);

Uuid trashId(int n) {
    return Uuid::parse(QStringLiteral("7ea50000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// The seeded spectrum with every other tree node staged (2,000 of them) and
// 200 trashed branches of a section over four problems.
models::Ptr<models::EditSpectrum> seededSpectrum() {
    const auto built = testing_support::buildEditSpectrum({.nodes = kNodes});
    auto nodes = built->spectrum()->nodes();
    std::vector<Uuid> staged;
    for (std::size_t i = 1; i < nodes.size() && int(staged.size()) < kStaged; i += 2) staged.push_back(nodes[i]->id());
    std::vector<Uuid> removed;
    int n = 0;
    for (int b = 0; b < kBranches; ++b) {
        const auto top = trashId(n++);
        std::vector<Uuid> children;
        for (int c = 0; c < kBranchChildren; ++c) {
            children.push_back(trashId(n++));
            nodes.push_back(models::ServerNode::create({.id = children.back(),
                                                        .childrenIds = std::vector<Uuid>{},
                                                        .title = QStringLiteral("旧版·例 %1-%2").arg(b + 1).arg(c + 1),
                                                        .kind = models::ServerNodeKind::problem,
                                                        .problems = std::vector<models::Ptr<models::Problem>>{}}));
        }
        nodes.push_back(models::ServerNode::create({.id = top,
                                                    .childrenIds = children,
                                                    .title = QStringLiteral("旧版·专题 %1").arg(b + 1),
                                                    .kind = models::ServerNodeKind::section,
                                                    .problems = std::vector<models::Ptr<models::Problem>>{}}));
        removed.push_back(top);
        removed.insert(removed.end(), children.begin(), children.end());
    }
    return built->copyWith(
        {.spectrum = built->spectrum()->copyWith({.nodes = std::move(nodes)}), .pastedNodes = staged, .removedNodes = removed});
}

// A view in a themed window with the container around it, laid out and
// painted once.
struct Window {
    Window(platform::state::Container& container, QWidget* view)
        : theme(platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light)) {
        auto* scope = new app::dialogs::ProviderScope(container);
        auto* host = new QWidget;
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
        scope->setChild(host);
        theme.setChild(scope);
        theme.resize(kDialogSize);
        theme.show();
        paint();
    }
    // Posted work and the layout it asked for, then one synchronous paint
    // and what waits for it. Updates stay posted until the paint, which
    // takes them in: a frame paints once (delivering them first would paint
    // a changed list twice, its unchanged twin once).
    void paint() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        platform::async::drainMicrotasks();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        theme.repaint();
        platform::async::runPostFrameCallbacks();
        platform::async::drainMicrotasks();
        QCoreApplication::processEvents();
    }
    // The frames an opened list takes to measure its rows and check the
    // width once more, so that what is timed after is the open list.
    void settle() {
        paint();
        paint();
    }
    platform::ui::ThemeScope theme;
};

struct Setup {
    Setup() {
        server.addSpectrum(seededSpectrum()->toJson(), kSpectrumId, kSpectrumId + 100000);
        container = server.newContainer();
        scope = std::make_unique<editor::EditorSessionScope>(
            *container, app::router::MindmapEditArguments{.spectrumId = kSpectrumId,
                                                          .editorSessionId = QStringLiteral("bench-session")});
        state = testing_support::awaitTask(container->read(editor::editMindmapProvider.future()));
        for (const auto& id : container->read(editor::pasteBoardProvider).nodeIds)
            if (auto node = state->findNode(id)) stagedNodes.push_back(node);
        for (const auto& branch : editor::trashBranches(*state)) trashTops.push_back(branch.top);
    }

    bench_support::AuthorSpectrumServer server;
    std::unique_ptr<platform::state::Container> container;
    std::unique_ptr<editor::EditorSessionScope> scope;
    std::optional<editor::EditMindmapState> state;
    std::vector<NodePtr> stagedNodes;
    std::vector<NodePtr> trashTops;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

// The same rows in a bare list: a node card per row, with its sync state.
mindmap::lists::NodeListView* bareList(const std::vector<NodePtr>& nodes, std::size_t count) {
    auto* list = new mindmap::lists::NodeListView;
    const auto shown = std::make_shared<std::vector<NodePtr>>(nodes.begin(), nodes.begin() + std::ptrdiff_t(count));
    list->setInputs({.count = int(shown->size()),
                     .signature = qint64(shown->size()),
                     .nodeAt = [shown](int i) { return (*shown)[std::size_t(i)]; },
                     .syncStateAt = [](int) { return std::optional<mindmap::cards::NodeSyncVisualState>(); }});
    return list;
}

void BareStagedRowsFirstPaint(benchmark::State& state) {
    auto& s = setup();
    for (auto _ : state) {
        Window window(*s.container, bareList(s.stagedNodes, s.stagedNodes.size()));
        benchmark::DoNotOptimize(&window);
    }
    state.counters["rows"] = double(s.stagedNodes.size());
}

void StagingDialogFirstPaint(benchmark::State& state) {
    auto& s = setup();
    int rows = 0;
    for (auto _ : state) {
        auto* dialog = new workspace::PasteBoardListDialog(*s.container, 0);
        Window window(*s.container, dialog);
        rows = dialog->list() ? dialog->list()->group()->count() : 0;
    }
    state.counters["rows"] = rows;
}

void BareTrashRowsFirstPaint(benchmark::State& state) {
    auto& s = setup();
    for (auto _ : state) {
        Window window(*s.container, bareList(s.trashTops, s.trashTops.size()));
        benchmark::DoNotOptimize(&window);
    }
    state.counters["rows"] = double(s.trashTops.size());
}

void RecycleBinFirstPaint(benchmark::State& state) {
    auto& s = setup();
    int rows = 0;
    for (auto _ : state) {
        auto* dialog = new workspace::RecycleBinDialog(*s.container);
        Window window(*s.container, dialog);
        rows = dialog->list() ? dialog->list()->group()->count() : 0;
    }
    state.counters["rows"] = rows;
}

// Painting the open list again, as after a change that leaves its rows.
void StagingDialogRepaint(benchmark::State& state) {
    auto& s = setup();
    Window window(*s.container, new workspace::PasteBoardListDialog(*s.container, 0));
    window.settle();
    for (auto _ : state) window.paint();
}

// One staged id removed until the list shows it gone; the next removal
// takes the next id, so the list shrinks by one per iteration.
void StagingDialogRemoval(benchmark::State& state) {
    auto& s = setup();
    Window window(*s.container, new workspace::PasteBoardListDialog(*s.container, 0));
    window.settle();
    std::size_t next = 0;
    for (auto _ : state) {
        editor::removeFromPasteBoard(*s.container, s.stagedNodes[next++]->id());
        window.paint();
    }
    // The staged ids back for the benchmarks after this one.
    for (std::size_t i = 0; i < next; ++i) (void)editor::addToPasteBoard(*s.container, s.stagedNodes[i]);
    window.paint();
}

void RecycleBinRepaint(benchmark::State& state) {
    auto& s = setup();
    Window window(*s.container, new workspace::RecycleBinDialog(*s.container));
    window.settle();
    for (auto _ : state) window.paint();
}

// One branch taken out of the trash until the list shows it gone.
void RecycleBinRemoval(benchmark::State& state) {
    auto& s = setup();
    Window window(*s.container, new workspace::RecycleBinDialog(*s.container));
    window.settle();
    auto notifier = s.container->read(editor::editMindmapProvider.notifier());
    std::size_t next = 0;
    for (auto _ : state) {
        (void)editor::removeBranchFromTrash(*notifier, s.trashTops[next++]);
        window.paint();
    }
}

// The 20,000-node index for the path dialog.
const editor::MindMapIndex& largeIndex() {
    static const auto index = [] {
        const auto built = testing_support::buildEditSpectrum({.nodes = 20000});
        auto roots = built->spectrum()->rootNodeOrder();
        if (roots.empty()) roots = {built->spectrum()->nodes().front()->id()};
        return editor::MindMapIndex::build(editor::NodeList(built->spectrum()->nodes()), roots, true);
    }();
    return index;
}

// The path walk and one screen (the dialog's 500 px) of bare rows.
void PathWalkAndOneScreenOfRows(benchmark::State& state) {
    auto& s = setup();
    const auto& index = largeIndex();
    std::vector<NodePtr> nodes;
    for (const auto& node : index.nodes()) {
        nodes.push_back(node);
        if (nodes.size() == 10) break;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(workspace::buildUnderstandingPath(index));
        Window window(*s.container, bareList(nodes, nodes.size()));
        benchmark::DoNotOptimize(&window);
    }
}

void UnderstandingPathDialogOpen(benchmark::State& state) {
    auto& s = setup();
    const auto& index = largeIndex();
    std::size_t entries = 0;
    int built = 0;
    for (auto _ : state) {
        auto path = workspace::buildUnderstandingPath(index);
        entries = path.size();
        auto* dialog = workspace::buildUnderstandingPathPreviewDialog(std::move(path));
        Window window(*s.container, dialog);
        built = dialog->findChild<workspace::UnderstandingPathList*>()->builtRowCount();
    }
    state.counters["entries"] = double(entries);
    state.counters["rows_built"] = built;
}

BENCHMARK(BareStagedRowsFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StagingDialogFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BareTrashRowsFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RecycleBinFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(StagingDialogRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(StagingDialogRemoval)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RecycleBinRepaint)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(RecycleBinRemoval)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(PathWalkAndOneScreenOfRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(UnderstandingPathDialogOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    setup().scope.reset();
    setup().container->dispose();
    return 0;
}
