// The workspace page on the seeded 5,000-node spectrum opened from the
// in-process server's spectrum model, each against its baseline in the same
// run:
//   the mind-map pane from the loaded state to its first painted map: at most
//   1.3 × a bare map view of the same index, built and painted alone;
//   an add-child from the edit to the repainted map: within 16.7 ms and at
//   most 1.5 × the bare view's rebuild and repaint of the new index;
//   a selection tap in the wide layout: within 16.7 ms and at most 1.5 ×
//   repainting the two changed cards alone;
//   a resize across 1100: within one frame and at most 1.5 × building and
//   showing the other layout's views alone.
#include "app/dialogs/provider_scope.h"
#include "common/author_spectrum_server.h"
#include "common/median_ms.h"
#include "common/pump_until.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "spectrum_editor/session/edits/node_placement.h"
#include "spectrum_editor/session/node_actions/new_node_drafts.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/views/install_editor_session.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_canvas.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "spectrum_editor/views/mindmap/cards/rich_inline_titles.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_pane.h"
#include "spectrum_editor/views/workspace/mindmap_edit_route_page.h"
#include "spectrum_editor/views/workspace/workspace_panes.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/await_task.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using editor::NodePtr;
using platform::ui::Brightness;

constexpr std::int64_t kSpectrumId = 7601;
constexpr int kNodes = 5000;
constexpr int kRuns = 15;
const QSize kWide(1400, 900);
const QSize kNarrow(1000, 900);

// Posted work, then one synchronous paint and what waits for it.
void paint(QWidget& window) {
    QCoreApplication::processEvents();
    platform::async::drainMicrotasks();
    window.repaint();
    platform::async::runPostFrameCallbacks();
    platform::async::drainMicrotasks();
    QCoreApplication::processEvents();
}

using bench_support::pumpUntil;

// The layers the root view gives a page around a router whose route builds
// the workspace page.
struct Workspace {
    explicit Workspace(platform::state::Container& container)
        : theme(platform::ui::themePreset(platform::ui::AccentPreset::blue, Brightness::light)) {
        using platform::router::Route;
        platform::router::RouterConfig config;
        config.routes = {
            Route::page("home", "/", [](const platform::router::RouteState&) { return new QWidget; }),
            Route::page("mindmapEdit", "/mindmap/:spectrumId",
                        [&container](const platform::router::RouteState& state) -> QWidget* {
                            app::router::MindmapEditArguments arguments;
                            arguments.spectrumId = state.pathParameter(u"spectrumId")->toLongLong();
                            arguments.editorSessionId = QStringLiteral("bench-session");
                            return new workspace::MindmapEditRoutePage(container, arguments);
                        }),
        };
        config.initialLocation = QStringLiteral("/");
        router = std::make_unique<platform::router::Router>(config);
        auto* scope = new app::dialogs::ProviderScope(container);
        auto* toaster = new platform::ui::Toaster;
        auto* overlay = new platform::ui::OverlayHost;
        host = new platform::router::PageHost(router.get());
        overlay->setChild(host);
        toaster->setChild(overlay);
        scope->setChild(toaster);
        theme.setChild(scope);
        theme.resize(kWide);
        theme.show();
        router->push(QStringLiteral("/mindmap/%1").arg(kSpectrumId));
    }
    [[nodiscard]] workspace::MindmapEditRoutePage* page() const {
        return qobject_cast<workspace::MindmapEditRoutePage*>(host->currentPage());
    }
    [[nodiscard]] workspace::WorkspaceMindmapPane* pane() const {
        return theme.findChild<workspace::WorkspaceMindmapPane*>();
    }
    std::unique_ptr<platform::router::Router> router;
    platform::ui::ThemeScope theme;
    platform::router::PageHost* host = nullptr;
};

// A bare map view of an index in a themed window: a card per node with its
// title, nothing of the workspace's inputs.
struct BareMap {
    BareMap() : theme(platform::ui::themePreset(platform::ui::AccentPreset::blue, Brightness::light)) {
        view = new mindmap::canvas::MindmapView;
        auto* host = new QWidget;
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
        theme.setChild(host);
        theme.resize(kWide.width() / 2, kWide.height());
        theme.show();
    }
    void show(std::shared_ptr<const editor::MindMapIndex> index) {
        mindmap::canvas::MindmapViewConfig config;
        config.index = std::move(index);
        config.nodeBuilder = [](QWidget*, const NodePtr& node, const NodePtr&) {
            mindmap::cards::MindmapNodeCard card;
            card.node = node;
            card.onTap = [](const NodePtr&) {};
            card.syncState = mindmap::cards::NodeSyncVisualState::synced;
            return card;
        };
        view->setConfig(std::move(config));
        paint(theme);
    }
    platform::ui::ThemeScope theme;
    mindmap::canvas::MindmapView* view;
};

struct Figures {
    double pane = 0, bareMap = 0;
    double addChild = 0, bareRebuild = 0;
    double tap = 0, twoCards = 0;
    double toNarrow = 0, narrowAlone = 0, toWide = 0, wideAlone = 0;
};

void report(const char* what, double measured, double baseline, double ratioTarget, double frameTarget = 0) {
    std::printf("%-44s %9.2f ms  baseline %9.2f ms  ratio %5.2f× (target ≤ %.1f×)", what, measured, baseline,
                measured / baseline, ratioTarget);
    if (frameTarget > 0) std::printf("  %s %.1f ms", measured <= frameTarget ? "within" : "over", frameTarget);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    editor::installEditorSession();
    mindmap::cards::installRichInlineTitles();
    workspace::installWorkspaceViews();

    bench_support::AuthorSpectrumServer server;
    server.addSpectrum(testing_support::buildEditSpectrum({.nodes = kNodes})->toJson(), kSpectrumId, kSpectrumId + 100000);
    auto container = server.newContainer();
    auto workspace = std::make_unique<Workspace>(*container);
    if (!pumpUntil([&] {
            auto* pane = workspace->pane();
            return workspace->page() && workspace->page()->isInStep() && pane && pane->showsMap() &&
                   pane->mapView()->canvas();
        })) {
        std::fprintf(stderr, "the workspace did not show its map\n");
        return 1;
    }
    paint(workspace->theme);
    auto notifier = container->read(editor::editMindmapProvider.notifier());
    const auto stateNow = [&] { return *container->read(editor::editMindmapProvider).valueOrNull(); };
    const auto indexNow = [&] { return std::make_shared<const editor::MindMapIndex>(stateNow().mindMapIndex()); };

    Figures f;
    BareMap bare;
    // PROFILE_TAPS=1 measures only the selection taps, PROFILE_ADD_CHILD=1
    // only the add-childs, for a profiler.
    const bool tapsOnly = qEnvironmentVariableIsSet("PROFILE_TAPS");
    const bool addsOnly = qEnvironmentVariableIsSet("PROFILE_ADD_CHILD");
    // First paint: a new pane over the loaded state against a new bare view.
    if (!tapsOnly && !addsOnly) f.pane = bench_support::medianMs(kRuns, [&] {
        platform::ui::ThemeScope window(platform::ui::themePreset(platform::ui::AccentPreset::blue, Brightness::light));
        auto* scope = new app::dialogs::ProviderScope(*container);
        scope->setChild(new workspace::WorkspaceMindmapPane(*container));
        window.setChild(scope);
        window.resize(kWide.width() / 2, kWide.height());
        window.show();
        paint(window);
    });
    if (!tapsOnly && !addsOnly) f.bareMap = bench_support::medianMs(kRuns, [&] {
        BareMap fresh;
        fresh.show(indexNow());
    });

    // An add-child under the first root, at its second place.
    const auto rootId = stateNow().mindMapIndex().roots().front().childId;
    const auto addChild = [&] {
        notifier->applyStructureEdit([&](const editor::EditMindmapState& state) -> std::optional<editor::StructureEdit> {
            return editor::insertChildAtEdit(state, editor::IdSet(), 2, editor::newSectionNodeDraft(),
                                             *state.mindMapIndex().node(rootId));
        });
    };
    if (!tapsOnly) f.addChild = bench_support::medianMs(addsOnly ? 60 : kRuns, [&] {
        addChild();
        paint(workspace->theme);
    });
    if (addsOnly) {
        std::printf("add-child %.2f ms\n", f.addChild);
        workspace.reset();
        container->dispose();
        return 0;
    }
    if (!tapsOnly) bare.show(indexNow());
    // The edit itself (which the open workspace also hears) is untimed: the
    // baseline is the bare view building and painting the new index alone.
    std::shared_ptr<const editor::MindMapIndex> nextIndex;
    if (!tapsOnly) f.bareRebuild = bench_support::medianMs(
        kRuns,
        [&] {
            addChild();
            paint(workspace->theme);
            nextIndex = indexNow();
        },
        [&] { bare.show(nextIndex); });

    // Selection taps between two shown cards.
    // The seeded map is tall: two neighbouring cards are brought into view
    // first (their tree stands far below the root).
    paint(workspace->theme);
    auto* canvas = workspace->pane()->mapView()->canvas();
    const auto neighbours = [&]() -> std::vector<int> {
        const int count = int(canvas->mapLayout().places().size());
        for (int place = 1; place + 1 < count; ++place) {
            const auto a = canvas->cardRectInView(place), b = canvas->cardRectInView(place + 1);
            if (canvas->cardOf(place) && canvas->cardOf(place + 1) && std::abs(a.top() - b.top()) < 100 &&
                canvas->cardOf(place)->card.node != canvas->cardOf(place + 1)->card.node)
                return {place, place + 1};
        }
        return {};
    };
    const auto visible = neighbours();
    if (visible.size() < 2) {
        std::fprintf(stderr, "no two neighbouring cards\n");
        return 1;
    }
    canvas->panBy(QPointF(0, canvas->height() / 2.0 - canvas->cardRectInView(visible[0]).top()));
    paint(workspace->theme);
    const auto nodeAt = [&](int place) { return canvas->cardOf(place)->card.node; };
    int taps = 0;
    f.tap = bench_support::medianMs(tapsOnly ? 60 : kRuns, [&] {
        container->read(editor::workspaceSelectedNodeProvider.notifier())->select(nodeAt(visible[std::size_t(taps++ % 2)])->id());
        paint(workspace->theme);
    });
    canvas = workspace->pane()->mapView()->canvas();
    const QRegion twoCards = QRegion(canvas->cardRectInView(visible[0]).toAlignedRect()) +
                             QRegion(canvas->cardRectInView(visible[1]).toAlignedRect());
    f.twoCards = bench_support::medianMs(kRuns, [&] { canvas->repaint(twoCards); });

    if (tapsOnly) {
        std::printf("selection tap %.2f ms\n", f.tap);
        workspace.reset();
        container->dispose();
        return 0;
    }
    // Resizes across 1100, each against the other layout's views alone.
    int resizes = 0;
    std::vector<double> narrow, wide;
    for (int i = 0; i < 2 * kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        workspace->theme.resize(resizes++ % 2 == 0 ? kNarrow : kWide);
        paint(workspace->theme);
        (resizes % 2 == 1 ? narrow : wide).push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    f.toNarrow = median(narrow);
    f.toWide = median(wide);
    const auto alone = [&](QSize size, auto make) {
        return bench_support::medianMs(kRuns, [&] {
            platform::ui::ThemeScope window(platform::ui::themePreset(platform::ui::AccentPreset::blue, Brightness::light));
            auto* scope = new app::dialogs::ProviderScope(*container);
            scope->setChild(make());
            window.setChild(scope);
            window.resize(size);
            window.show();
            paint(window);
        });
    };
    f.narrowAlone = alone(kNarrow, [&] { return new workspace::EditMindmapPage(*container); });
    f.wideAlone = alone(kWide, [&] { return new workspace::AuthorWorkspaceSplitView(*container); });

    std::printf("workspace page, %d nodes, medians of %d runs\n", kNodes, kRuns);
    report("pane first paint vs bare map", f.pane, f.bareMap, 1.3);
    report("add-child to repaint vs bare rebuild", f.addChild, f.bareRebuild, 1.5, 16.7);
    report("selection tap vs two cards repainted", f.tap, f.twoCards, 1.5, 16.7);
    report("resize to narrow vs narrow page alone", f.toNarrow, f.narrowAlone, 1.5, 16.7);
    report("resize to wide vs split view alone", f.toWide, f.wideAlone, 1.5, 16.7);

    workspace.reset();
    container->dispose();
    return 0;
}
