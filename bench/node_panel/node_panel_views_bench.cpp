// The node panel in the wide workspace over the seeded 5,000-node spectrum
// opened from the in-process server's spectrum model:
//   typing in a panel editor: the panel rebuilds zero times (counted over
//   fifty keystrokes after the one that makes the node's draft pending);
//   the heap after visiting 50 nodes in the panel (every visited node keeps
//   its live editor), with its share per editor.
#include "app/dialogs/provider_scope.h"
#include "common/author_spectrum_server.h"
#include "common/pump_until.h"
#include "common/workspace_route_window.h"
#include "node_editor/actions/widget_media_insert_prompts.h"
#include "node_editor/body/install_node_body_editors.h"
#include "node_editor/page/install_node_editor.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/panel/install_node_editor_panel.h"
#include "node_editor/panel/node_editor_panel.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/views/install_editor_session.h"
#include "spectrum_editor/views/mindmap/cards/rich_inline_titles.h"
#include "spectrum_editor/views/workspace/mindmap_edit_route_page.h"
#include "spectrum_editor/views/workspace/workspace_panes.h"
#include "support/records/edit_spectrum_builder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <cstdio>
#include <functional>

namespace {

// Runs the whole workspace offscreen against a server in the same process and prints two figures,
// heap growth and panel rebuilds. main waits until the page has loaded its spectrum and built the
// panel, then selects nodes through the selection provider and waits for the editor of each. The
// heap is read after the first visit and again after the last; typing into one visited title is
// then set against the panel's build count. A wait that does not succeed ends the run with exit
// code 1.
constexpr std::int64_t kSpectrumId = 7602;
constexpr int kNodes = 5000;
constexpr int kVisits = 50;
constexpr int kKeystrokes = 50;

// Microtasks and events are drained a second time because the post-frame callbacks may queue more
// of both. With a single round, work that an edit set off could still be waiting when a count or a
// heap figure is read.
void pump() {
    platform::async::drainMicrotasks();
    QCoreApplication::processEvents();
    platform::async::runPostFrameCallbacks();
    platform::async::drainMicrotasks();
    QCoreApplication::processEvents();
}

using bench_support::pumpUntil;

// Reports the bytes in allocated blocks, not the pages the process holds from the system, so
// memory already freed does not count towards an editor's share.
std::size_t heapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench_support::installNodeEditorViews();
    node_editor::installNodeEditorPanel();

    bench_support::AuthorSpectrumServer server;
    server.addSpectrum(testing_support::buildEditSpectrum({.nodes = kNodes})->toJson(), kSpectrumId, kSpectrumId + 100000);
    auto container = server.newContainer();
    platform::async::startDetached(container->read(editor::workspaceLayoutProvider.notifier())->setDual(),
                                   QStringLiteral("bench: dual layout"));

    // Declared after the server and the container, so it is destroyed before both and the
    // references it was given stay valid for its whole life.
    bench_support::WorkspaceRouteWindow shown(*container, kSpectrumId, QSize(1400, 900));
    auto* page = shown.page;
    auto& window = shown.window;
    node_editor::NodeEditorPanel* panel = nullptr;
    // The search for the panel comes last in the condition, so it runs only once the page is in
    // step and the state has a value. Success therefore also means that panel is not null.
    if (!pumpUntil([&] {
            return page->isInStep() && container->read(editor::editMindmapProvider).valueOrNull() &&
                   (panel = window.findChild<node_editor::NodeEditorPanel*>());
        })) {
        std::fprintf(stderr, "the wide workspace did not show its node panel\n");
        return 1;
    }
    const auto state = *container->read(editor::editMindmapProvider).valueOrNull();
    std::vector<editor::NodePtr> nodes;
    for (const auto& node : state.snapshot().nodes())
        if (static_cast<int>(nodes.size()) < kVisits) nodes.push_back(node);

    // Selects the node as the workspace does, then asks the panel again on each poll, since its
    // page may not exist yet or may still be empty. Gives null when the wait fails.
    const auto visit = [&](const editor::NodePtr& node) -> node_editor::NodeEditPage* {
        container->read(editor::workspaceSelectedNodeProvider.notifier())->select(node->id());
        node_editor::NodeEditPage* shown = nullptr;
        if (!pumpUntil([&] { return (shown = panel->pageOf(node->id())) && shown->hasContent(); })) return nullptr;
        pump();
        return shown;
    };

    // The first visit pays for what every editor shares (fonts, styles,
    // the toolbar); it is left out of the per-editor share.
    if (!visit(nodes[0])) return 1;
    const std::size_t before = heapInUse();
    for (int i = 1; i < kVisits; ++i)
        if (!visit(nodes[i])) {
            std::fprintf(stderr, "node %d did not show its editor\n", i);
            return 1;
        }
    const std::size_t after = heapInUse();
    const auto editors = panel->pool().entries().size();
    // The first visit is outside the growth, so the divisor is 49 and not 50: a growth of
    // 98,000,000 bytes prints as 98.0 MB and 2.00 MB per editor.
    std::printf("heap after visiting %d nodes: %.1f MB more than after the first, %.2f MB per editor (%zu editors live)\n",
                kVisits, double(after - before) / 1e6, double(after - before) / 1e6 / (kVisits - 1), editors);

    // Node 25 was already visited in the loop above, so this selects it again and does not add a
    // node to the visited ones.
    auto* typing = visit(nodes[kVisits / 2]);
    if (!typing) return 1;
    typing->titleController()->replace(0, 0, platform::richtext::Delta().insert(QStringLiteral("甲")));
    pump();
    const int afterFirst = panel->buildCount();
    // Each keystroke is pumped on its own, so a rebuild it causes is counted before the next one
    // and fifty edits cannot merge into a single rebuild.
    for (int i = 0; i < kKeystrokes; ++i) {
        typing->titleController()->replace(0, 0, platform::richtext::Delta().insert(QStringLiteral("乙")));
        pump();
    }
    std::printf("panel rebuilds over %d keystrokes after the first: %d (target 0)\n", kKeystrokes,
                panel->buildCount() - afterFirst);
    window.hide();
    return 0;
}
