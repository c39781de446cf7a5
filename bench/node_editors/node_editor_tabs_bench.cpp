// Selecting another of 20 question tabs of a problem node open in the wide
// workspace's node panel (against the in-process server's spectrum model),
// against a QTabWidget of 20 plain pages switched the same way in a window
// of the same size. Each problem keeps its editor: a switch builds none
// (counted).
#include "common/author_spectrum_server.h"
#include "common/pump_until.h"
#include "common/workspace_route_window.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_node_editor.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/panel/install_node_editor_panel.h"
#include "node_editor/panel/node_editor_panel.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "support/records/edit_spectrum_builder.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>

namespace {

namespace models = protocol::models;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kSpectrumId = 7603;
constexpr int kProblems = 20;
// Ten rounds over 20 tabs give 200 samples for each side.
constexpr int kRounds = 10;

// Used inside both timed sections, so its own cost falls on the two sides alike.
void pump() {
    platform::async::drainMicrotasks();
    QCoreApplication::processEvents();
    platform::async::runPostFrameCallbacks();
    platform::async::drainMicrotasks();
}

// The first problem node of the spectrum with its problem 20 times, each
// under a content id of its own.
models::Ptr<models::EditSpectrum> withTwentyProblems(const models::Ptr<models::EditSpectrum>& edit,
                                                     protocol::Uuid* nodeOut) {
    // Works on a copy of the node list, which goes back through copyWith at the end; the spectrum
    // passed in is left as it was. If no problem node has a problem, nothing is replaced and
    // nodeOut is not written.
    auto nodes = edit->spectrum()->nodes();
    for (auto& node : nodes) {
        if (node->kind() != models::ServerNodeKind::problem || node->problems().empty()) continue;
        std::vector<models::Ptr<models::Problem>> problems;
        for (int i = 0; i < kProblems; ++i) {
            // The new id goes into both the content and the problem's contentId. With a shared id
            // the 20 copies could not be told apart by content.
            const auto id = protocol::Uuid::v4();
            const auto& first = node->problems().front();
            problems.push_back(first->copyWith({.content = first->content()->copyWith({.id = id}), .contentId = id}));
        }
        // Replaces the node in the copied list. Its id stays the same, so the places that refer to
        // it remain valid.
        node = node->copyWith({.problems = std::move(problems)});
        *nodeOut = node->id();
        break;
    }
    return edit->copyWith({.spectrum = edit->spectrum()->copyWith({.nodes = std::move(nodes)})});
}

// With 200 samples this is the value at index 100 after sorting, the upper of the two middle ones.
// An empty list is not allowed.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench_support::installNodeEditorViews();
    // Comes before the route window is created, which is expected to contain the panel.
    node_editor::installNodeEditorPanel();

    bench_support::AuthorSpectrumServer server;
    protocol::Uuid nodeId;
    server.addSpectrum(withTwentyProblems(testing_support::buildEditSpectrum({.nodes = 500}), &nodeId)->toJson(),
                       kSpectrumId, kSpectrumId + 100000);
    auto container = server.newContainer();
    // Started without waiting for it; the loop that looks for the panel below also gives it the
    // turns it needs to finish.
    platform::async::startDetached(container->read(editor::workspaceLayoutProvider.notifier())->setDual(),
                                   QStringLiteral("bench: dual layout"));

    bench_support::WorkspaceRouteWindow route(*container, kSpectrumId, QSize(1400, 900));
    auto& window = route.window;
    auto* page = route.page;
    node_editor::NodeEditorPanel* panel = nullptr;
    // The panel is searched for last, once the page is in step and the mind map has a value, so a
    // successful wait leaves the pointer set.
    if (!bench_support::pumpUntil([&] {
            return page->isInStep() && container->read(editor::editMindmapProvider).valueOrNull() &&
                   (panel = window.findChild<node_editor::NodeEditorPanel*>());
        })) {
        std::fprintf(stderr, "the wide workspace did not show its node panel\n");
        return 1;
    }
    container->read(editor::workspaceSelectedNodeProvider.notifier())->select(nodeId);
    node_editor::body::ProblemNodeEditor* body = nullptr;
    // Each poll looks the body up afresh and resets it to null when the page has no contents or
    // another kind of body, so no pointer from an earlier poll is kept.
    if (!bench_support::pumpUntil([&] {
            auto* shown = panel->pageOf(nodeId);
            body = shown && shown->hasContent() ? qobject_cast<node_editor::body::ProblemNodeEditor*>(shown->bodyEditor())
                                                : nullptr;
            if (!body || body->problemCount() != kProblems) return false;
            // Waits for all the editors, not just the visible one. One built later would fall into
            // a timed switch and raise the count taken afterwards.
            for (int i = 0; i < kProblems; ++i)
                if (!body->editorAt(i)) return false;
            return true;
        })) {
        std::fprintf(stderr, "the problem node did not show its %d tabs\n", kProblems);
        return 1;
    }
    pump();
    // Counts the content editors at any depth under the body. The same search after the switches
    // must give the same number if none was built.
    const auto editorsBefore = static_cast<std::size_t>(body->findChildren<node_editor::body::ProblemContentEditor*>().size());

    QWidget bareWindow;
    bareWindow.resize(1400, 900);
    auto* tabs = new QTabWidget(&bareWindow);
    for (int i = 0; i < kProblems; ++i) tabs->addTab(new QLabel(QStringLiteral("题目 %1").arg(i + 1)), QStringLiteral("题目 %1").arg(i + 1));
    tabs->resize(700, 800);
    bareWindow.show();
    pump();

    std::vector<double> editorUs;
    std::vector<double> bareUs;
    for (int round = 0; round < kRounds; ++round)
        for (int i = 1; i <= kProblems; ++i) {
            // Runs 1, 2, up to 19 and then 0, so a round ends where the next begins and each step
            // is a real change. Starting at 0 would make the tab widget's first step select the
            // page it already shows.
            const int to = i % kProblems;
            auto start = Clock::now();
            body->selectProblem(to);
            // Inside the clock, so layout and painting that the switch puts off to the event loop
            // are counted, as they are for the plain tabs below.
            pump();
            editorUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            start = Clock::now();
            tabs->setCurrentIndex(to);
            pump();
            bareUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    const auto editorsAfter = static_cast<std::size_t>(body->findChildren<node_editor::body::ProblemContentEditor*>().size());
    const double editor = median(editorUs);
    const double bare = median(bareUs);
    // The figures are printed and not enforced: the exit code is 0 even when the ratio or the
    // editor count misses its target.
    std::printf("tab switch among %d problems: %.1f us median, QTabWidget of %d plain pages %.1f us, ratio %.2f "
                "(target <= 1.5); editors before %zu, after %zu (target: none built)\n",
                kProblems, editor, kProblems, bare, editor / bare, editorsBefore, editorsAfter);
    window.hide();
    return 0;
}
