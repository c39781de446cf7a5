/*
 * Takes the pending issue target, resolves it in the current mind-map state and opens the node
 * editor at the node and problem found. applyPendingWorkspaceAction checks the pane and the layout
 * and hands state and target to jumpToIssueTarget, which clears the target before the editor
 * opens. Commits from that editor come back through saveAfterIssueEdit. issueLocationFor is a
 * separate lookup that changes nothing.
 */
#include "spectrum_editor/session/issues/issue_jump.h"

#include "app/dialogs/page_context.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QPointer>

#include <chrono>

namespace editor {

namespace {

void clearTarget(Container& container) {
    if (!container.isDisposed()) container.read(issueLocateTargetProvider.notifier())->clear();
}

std::int64_t nowInMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs its callback when the scope ends, however it ends.
struct AtExit {
    std::function<void()> run;
    ~AtExit() {
        if (run) run();
    }
};

}  // namespace

QCoro::Task<> applyPendingWorkspaceAction(QWidget* pane, Container& container, std::function<void()> forgetSignature) {
    // Created before the first check so that the early returns run it too. It lives in the
    // coroutine's frame, so it waits for the jump to finish rather than firing at the first
    // suspension.
    const AtExit forget{std::move(forgetSignature)};
    if (!pane || container.isDisposed()) co_return;
    // The window's width, as the pane's own check: in the dual layout the
    // mind map is only the left part of a wide window.
    if (container.read(workspaceLayoutProvider).layout == WorkspaceLayout::dual && isWideLayout(pane->window()->width()))
        co_return;
    // With no state loaded yet the target is left pending, as there is nothing to resolve it
    // against.
    const auto state = container.read(editMindmapProvider.notifier())->currentState();
    const auto target = container.read(issueLocateTargetProvider);
    if (state && target) co_await jumpToIssueTarget(pane, container, *state, *target);
}

QCoro::Task<> jumpToIssueTarget(QWidget* context, Container& container, EditMindmapState state,
                                IssueLocateTarget target) {
    if (!target.hasNodeTarget()) {
        clearTarget(container);
        co_return;
    }
    const auto spectrumId = state.spectrum() ? state.spectrum()->id() : std::nullopt;
    if (!spectrumId || *spectrumId != target.spectrumId) co_return;
    const auto resolved = resolveIssueLocateTargetInState(state, target);
    if (!resolved) {
        if (context)
            app::dialogs::WidgetPageContext(context).toast(QString::fromUtf16(kIssueNodeNotFoundTitle),
                                                           QString::fromUtf16(kIssueNodeNotFoundText));
        clearTarget(container);
        co_return;
    }
    const auto& [node, problemIndex] = *resolved;
    // The value can be empty. The request receives it as it is, while the preview arguments then
    // start at problem 0.
    const auto clamped = clampIndexToLength(static_cast<int>(node->problems().size()), problemIndex);
    auto request = navigationRequestFor(target, nowInMicroseconds(), clamped);
    // Cleared before the wait, which lasts as long as the editor is open: clearing afterwards
    // could wipe a newer target set in the meantime.
    clearTarget(container);
    // A commit can arrive after the pane is destroyed, and the guard then reads as null. The
    // container is captured by reference, so it must outlive the open editor.
    const QPointer<QWidget> guard(context);
    co_await pushNodeEditorRoute(
        context, {.args = buildPreviewContentArgs(state, *spectrumId, node, clamped.value_or(0)),
                  .onCommit = [&container, guard](NodeEditResult result) -> QCoro::Task<> {
                      co_await saveAfterIssueEdit(container, std::move(result), guard);
                  },
                  .issue = std::move(request)});
}

QCoro::Task<> saveAfterIssueEdit(Container& container, NodeEditResult result, QPointer<QWidget> context) {
    co_await commitEditedNode(container, std::move(result), std::move(context), true);
}

// The index in the pair is the problem's place counted from 0. Any exception on the way counts as
// no location, so callers have only the empty result to handle.
std::optional<std::pair<NodePtr, int>> issueLocationFor(const EditMindmapState& state, const Uuid& problemContentId) {
    try {
        return state.mindMapIndex().findProblemSlot(problemContentId);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace editor
