// The workspace's commands on seeded spectra, each against its baseline in
// the same run:
//   the palette's entries (every enabled test of the 23 commands) and the
//   eight menu entries inside withContextMenuTarget: at 20,000 nodes at most
//   1.5 × the time at 1,000;
//   a branch deletion into the trash of a branch holding the same share of
//   the nodes (reference check, plan, edit, staging addition): at 20,000 at
//   most 4.6 × the time at 5,000;
//   the reset from a permanent delete's 5,000-node answer: at most 1.5 ×
//   decoding that answer.
#include "app/palette/command_palette_items.h"
#include "common/author_spectrum_server.h"
#include "app/palette/command_registry.h"
#include "app/server/create_server_client.h"
#include "app/state/client_provider.h"
#include "platform/json/json.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "protocol/models/auth_core_module.h"
#include "spectrum_editor/session/commands/workspace_command_scopes.h"
#include "spectrum_editor/session/context_menu/context_menu_commands.h"
#include "spectrum_editor/session/deletion/branch_delete.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/editor_session_scope.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/staging/trash_branches.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/account_model.h"
#include "support/server/await_task.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {


// One opened spectrum of a size, in its own container.
struct Opened {
    std::unique_ptr<platform::state::Container> container;
    std::unique_ptr<editor::EditorSessionScope> scope;
    std::unique_ptr<QWidget> page;
    editor::NodePtr target;
    editor::NodePtr targetParent;
    // A node whose branch holds about the same share of the nodes at every
    // size, and its parent.
    editor::NodePtr branch;
    editor::NodePtr branchParent;
};

struct Setup {
    Setup() { editor::registerWorkspaceCommandScopes(); }

    Opened& opened(int nodes) {
        auto& slot = bySize[nodes];
        if (slot.container) return slot;
        const std::int64_t spectrumId = 3000 + nodes;
        auto doc = testing_support::buildEditSpectrum({.nodes = nodes})->toJson();
        // The structure is what these steps read: the problems keep their
        // content ids and the flows stay out, so that the 20,000-node answer
        // keeps under the client's reply cap.
        for (auto& node : doc["spectrum"]["nodes"])
            for (auto& problem : node["problems"]) problem.erase("content");
        doc["spectrum"].erase("solutionFlows");
        doc["spectrum"].erase("problemPaths");
        server.addSpectrum(std::move(doc), spectrumId, spectrumId + 100000);
        slot.container = server.newContainer();
        slot.scope = std::make_unique<editor::EditorSessionScope>(
            *slot.container, app::router::MindmapEditArguments{.spectrumId = spectrumId,
                                                               .editorSessionId = QStringLiteral("bench-session")});
        const auto state = testing_support::awaitTask(slot.container->read(editor::editMindmapProvider.future()));
        slot.page = std::make_unique<QWidget>();
        const auto& index = state.mindMapIndex();
        // The menu's node: a node with a parent; the branch: the subtree
        // closest to a twentieth of the nodes. The seeded trees hold no
        // branch near a tenth at 5,000 nodes (the nearest is 5 %), so the
        // sizes compare equal shares instead.
        std::size_t best = 0;
        for (const auto& node : state.snapshot().nodes()) {
            const auto& parents = index.parents(node->id());
            if (parents.empty()) continue;
            if (!slot.target) {
                slot.target = node;
                slot.targetParent = parents.front();
            }
            const auto size = index.subtree(node).nodes().size();
            const auto goal = static_cast<std::size_t>(nodes / 20);
            const auto distance = [goal](std::size_t n) { return n > goal ? n - goal : goal - n; };
            if (!slot.branch || distance(size) < distance(best)) {
                slot.branch = node;
                slot.branchParent = parents.front();
                best = size;
            }
        }
        editor::setContextMenuTarget(*slot.container, slot.target, slot.targetParent);
        return slot;
    }

    bench_support::AuthorSpectrumServer server;
    std::map<int, Opened> bySize;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

void PaletteAndMenu(benchmark::State& state) {
    auto& opened = setup().opened(static_cast<int>(state.range(0)));
    const app::palette::CommandContext context{opened.container.get(), opened.page.get()};
    const auto registry = opened.container->read(app::palette::commandRegistryProvider);
    QStringList menuIds = editor::nodeContextMenuCommandIds();
    menuIds.removeAll(QStringLiteral("node.pasteBoard.menu"));
    menuIds << editor::pasteBoardSubmenuCommandIds();
    const editor::ContextMenuTarget target{opened.target, opened.targetParent};
    for (auto _ : state) {
        benchmark::DoNotOptimize(app::palette::buildCommandPaletteItems(*opened.container, opened.page.get()));
        int enabled = 0;
        editor::withContextMenuTarget(target, [&] {
            bool staging = false;
            for (const auto& id : menuIds) {
                const bool on = editor::isCommandEnabledSafely(*registry.find(id), context);
                enabled += on;
                if (editor::pasteBoardSubmenuCommandIds().contains(id)) staging = staging || on;
            }
            // The submenu entry: on when one of its three is.
            enabled += staging;
        });
        benchmark::DoNotOptimize(enabled);
    }
    state.counters["menu_entries"] = static_cast<double>(menuIds.size() + 1);
}

void BranchDeleteIntoTrash(benchmark::State& state) {
    auto& opened = setup().opened(static_cast<int>(state.range(0)));
    auto& container = *opened.container;
    auto notifier = container.read(editor::editMindmapProvider.notifier());
    const auto branchSize = notifier->currentState()->mindMapIndex().subtree(opened.branch).nodes().size();
    for (auto _ : state) {
        const auto current = *notifier->currentState();
        benchmark::DoNotOptimize(
            editor::findBlockingProblemContentRefs(current, *opened.branch, *opened.branchParent));
        testing_support::awaitTask(editor::applyBranchRemoval(container, {.backupToTrash = true,
                                                                          .referenceToPasteBoard = false,
                                                                          .node = opened.branch,
                                                                          .singleParent = true,
                                                                          .parent = opened.branchParent}));
        (void)editor::addToPasteBoard(container, opened.branch);
        state.PauseTiming();
        notifier->undo();
        editor::removeFromPasteBoard(container, opened.branch->id());
        state.ResumeTiming();
    }
    state.counters["branch_nodes"] = static_cast<double>(branchSize);
}

// The answer of a permanent delete is the spectrum in edit as the server
// holds it.
platform::json::Json deleteAnswer() { return setup().server.model->store().spectrum(3000 + 5000)->doc; }

void DecodeDeleteAnswer(benchmark::State& state) {
    (void)setup().opened(5000);
    const auto answer = deleteAnswer();
    for (auto _ : state) benchmark::DoNotOptimize(protocol::models::EditSpectrum::fromJson(answer));
}

void ResetFromDeleteAnswer(benchmark::State& state) {
    auto& opened = setup().opened(5000);
    const auto answer = protocol::models::EditSpectrum::fromJson(deleteAnswer());
    auto notifier = opened.container->read(editor::editMindmapProvider.notifier());
    for (auto _ : state) benchmark::DoNotOptimize(editor::applyReturnedEditSpectrum(*notifier, answer));
}

BENCHMARK(PaletteAndMenu)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BranchDeleteIntoTrash)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeDeleteAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(ResetFromDeleteAnswer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (auto& [size, opened] : setup().bySize) {
        opened.scope.reset();
        opened.container->dispose();
    }
    return 0;
}
