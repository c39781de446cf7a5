/*
 * Opens the staging library and creates nodes in it, letting overlapping requests share one run.
 * The coroutine that starts a run registers it in a function-local static before its first
 * suspension; later callers find it there, wait on its completion and take its result or
 * exception. An opening runs the guide first, which keeps its own run per guide id, and then the
 * dialog slot. The registration is cleared before the waiters are released, on success and on
 * failure alike. Node creation stands apart: it pushes the editor route and does its staging in
 * the commit callback.
 */
#include "spectrum_editor/session/staging/paste_board_entry.h"

#include "app/shared_views/first_use_manifesto.h"
#include "platform/async/completion.h"
#include "platform/state/container.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/node_actions/new_node_drafts.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <map>

namespace editor {

namespace {

// A run that later callers join: they wait for its end and read its result.
template <class T>
struct SharedRun {
    // Completed last, after `result` or `error` has been written, because joiners read both as
    // soon as their wait ends.
    platform::async::Completion done;
    T result{};
    std::exception_ptr error;
};

// Keyed by guide id alone, so a request made with another container joins the same run. An entry
// exists only while its run is in progress.
std::map<QString, std::shared_ptr<SharedRun<bool>>>& pendingGuides() {
    static std::map<QString, std::shared_ptr<SharedRun<bool>>> pending;
    return pending;
}

std::shared_ptr<SharedRun<bool>>& pendingOpening() {
    static std::shared_ptr<SharedRun<bool>> pending;
    return pending;
}

bool isKnownGuide(const QString& id) { return id == QLatin1String(kPasteBoardGuideId); }

// The answer is false when no isGuideDone is set, since the guide then counts as done. `context`
// is tested after both waits because the widget can be destroyed during either.
QCoro::Task<bool> showGuideUnlessDone(QPointer<QWidget> context, Container& container, QString guideId) {
    co_await app::shared_views::waitForFirstUseManifestoClosed();
    const auto& status = userGuideStatus();
    const bool done = status.isGuideDone ? co_await status.isGuideDone(container, guideId) : true;
    if (done || !context) co_return false;
    co_await requireSlot(workspaceViewSlots().pasteBoardHelp, "pasteBoardHelp")(
        context, [&container, guideId]() -> QCoro::Task<> {
            if (const auto& mark = userGuideStatus().markGuideCompleted) co_await mark(container, guideId);
        });
    co_return true;
}

// Taking the pointer by value keeps the run alive in this coroutine's frame after the starter has
// dropped its registration.
template <class T>
QCoro::Task<T> joinRun(std::shared_ptr<SharedRun<T>> run) {
    co_await run->done.wait();
    if (run->error) std::rethrow_exception(run->error);
    co_return run->result;
}

}  // namespace

QCoro::Task<bool> runFirstOpenGuide(QWidget* context, Container& container, QString guideId) {
    guideId = guideId.trimmed();
    if (guideId.isEmpty() || !isKnownGuide(guideId)) co_return false;
    auto& pending = pendingGuides();
    if (const auto found = pending.find(guideId); found != pending.end()) co_return co_await joinRun(found->second);
    auto run = std::make_shared<SharedRun<bool>>();
    // No suspension lies between the lookup and this insertion, so a second request cannot slip in
    // between and start its own run.
    pending[guideId] = run;
    try {
        run->result = co_await showGuideUnlessDone(context, container, guideId);
    } catch (...) {
        run->error = std::current_exception();
    }
    // Erased before completing, so that a caller who asks again once woken starts a fresh run
    // instead of joining the finished one.
    pendingGuides().erase(guideId);
    run->done.complete();
    if (run->error) std::rethrow_exception(run->error);
    co_return run->result;
}

// A joiner's own `context` and `withGuide` are ignored: it gets the opening already under way, and
// that opening's exception if it fails.
QCoro::Task<> openPasteBoardWithGuide(QWidget* context, Container& container, bool withGuide) {
    if (auto pending = pendingOpening()) {
        (void)co_await joinRun(pending);
        co_return;
    }
    auto run = std::make_shared<SharedRun<bool>>();
    pendingOpening() = run;
    // The guide can outlast the widget; the dialog is then skipped and the run still ends
    // normally.
    QPointer<QWidget> guard(context);
    try {
        const bool helpShown =
            withGuide && co_await runFirstOpenGuide(context, container, QString::fromLatin1(kPasteBoardGuideId));
        if (guard)
            co_await requireSlot(workspaceViewSlots().pasteBoardDialog, "pasteBoardDialog")(guard, container, helpShown);
    } catch (...) {
        run->error = std::current_exception();
    }
    pendingOpening().reset();
    run->done.complete();
    if (run->error) std::rethrow_exception(run->error);
}

QCoro::Task<> createStagedNodeAndEdit(QWidget* sheetContext, Container& container, models::ServerNodeKind kind) {
    const auto state = container.read(editMindmapProvider.notifier())->requireEditState(QStringLiteral("新增节点到暂存库"));
    const auto spectrumId = state.spectrum() ? state.spectrum()->id() : std::nullopt;
    if (!spectrumId || !sheetContext) co_return;
    const auto draft = newNodeDraftOfKind(kind, readEditSpectrumOwnerId(container));
    // Shared with the commit callback. It stays false when the page is left without a
    // confirmation, and the sheet then stays open.
    auto saved = std::make_shared<bool>(false);
    QPointer<QWidget> guard(sheetContext);
    co_await pushNodeEditorRoute(
        sheetContext, {.args = buildPreviewContentArgs(state, *spectrumId, draft),
                       .onCommit = [&container, saved](NodeEditResult result) -> QCoro::Task<> {
                           *saved = true;
                           // An empty flow list is passed as no flows at all, which upsertNode
                           // receives as nullopt and not as an empty vector.
                           addNewNodeToPasteBoard(container, result.node,
                                                  result.solutionFlows.empty()
                                                      ? std::nullopt
                                                      : std::optional(result.solutionFlows));
                           co_await container.read(mindmapSaveServiceProvider.notifier())->saveLocalSilently();
                       }});
    if (*saved && guard) platform::ui::closeModalOf(guard);
}

}  // namespace editor
