/*
 * Deletes nodes on the server for good and brings the local state in line with the answer. Row
 * actions pass the sync gate first, then ask for confirmation where data will be lost, and end in
 * deleteNodeForever, which checks synchronisation again because the state can change while the
 * dialog is open. After the server call the spectrum in edit is reset first, the staging library
 * follows, and the local cache is written last. Each step after a suspension has to allow for a
 * closed widget or a disposed container.
 */
#include "spectrum_editor/session/staging/permanent_delete.h"

#include "app/dialogs/page_context.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/staging/trash_branches.h"

namespace editor {

namespace {

void toastOn(const QPointer<QWidget>& context, const QString& text) {
    if (context) app::dialogs::WidgetPageContext(context).toast(text);
}

// Gives a copy, so the value held by a caller does not follow later changes and must be fetched
// again after a suspension. No value stands for both a disposed container and a spectrum that is
// not loaded.
std::optional<EditMindmapState> stateNow(Container& container) {
    if (container.isDisposed()) return std::nullopt;
    const auto value = container.read(editMindmapProvider);
    const auto* state = value.valueOrNull();
    return state ? std::optional(*state) : std::nullopt;
}

QCoro::Task<> confirmThenDelete(Container& container, NodePtr node, QPointer<QWidget> context,
                                PermanentDeleteSource source) {
    const bool confirmed = co_await requireSlot(workspaceViewSlots().confirmPermanentDelete, "confirmPermanentDelete")(
        {.context = context, .container = &container, .node = node, .source = source});
    // Checked again after the dialog, since the container can be disposed while it is open.
    if (!confirmed || container.isDisposed()) co_return;
    co_await deleteNodeForever(container, node->id(), context);
}

}  // namespace

QCoro::Task<> deleteNodeForever(Container& container, Uuid nodeId, QPointer<QWidget> context) {
    auto state = stateNow(container);
    if (state && !state->isSynced()) {
        co_await container.read(mindmapSaveServiceProvider.notifier())->sync(true, {});
        // The earlier copy still says unsynchronised whatever the sync achieved, so it is replaced
        // before the test.
        state = stateNow(container);
        // A sync refused for the balance or a stale snapshot ends with its
        // own message and no error; deleting now would reset the state from
        // the server's answer and throw the unsynchronised edits away.
        if (!state || !state->isSynced()) {
            toastOn(context, QString::fromUtf16(kSyncFirstText));
            co_return;
        }
    }
    // Also the way out when no state was loaded at all: the sync block above is skipped for it.
    if (!state || !state->spectrum() || !state->spectrum()->id()) {
        toastOn(context, QStringLiteral("题谱信息缺失，无法删除节点"));
        co_return;
    }
    // `record` points into this value, so it has to live until the request has taken the id. The
    // server call uses the edit record's id, not the spectrum's id tested above.
    const auto loaded = container.read(editMindmapInitProvider);
    const auto* record = loaded.valueOrNull() ? loaded.valueOrNull()->record.get() : nullptr;
    if (!record || !record->id()) {
        toastOn(context, QStringLiteral("编辑题谱信息缺失，无法删除节点"));
        co_return;
    }
    std::exception_ptr error;
    try {
        auto* client = container.read(app::state::clientProvider);
        const auto answer = co_await client->node().deleteNodeForever(*record->id(), {nodeId},
                                                                      container.read(editorSessionIdProvider));
        if (container.isDisposed()) co_return;
        // Both resets depend on the same answer: without a spectrum in it, neither the edit state
        // nor the staged ids change, though the local save below still runs.
        if (applyReturnedEditSpectrum(*container.read(editMindmapProvider.notifier()), answer))
            container.read(pasteBoardProvider.notifier())->replaceFromEditSpectrum(answer->pastedNodes());
    } catch (...) {
        error = std::current_exception();
    }
    // Rethrowing here also keeps a failed delete from reaching the local save.
    if (error) {
        toastOn(context, QStringLiteral("删除失败: ") + platform::describeException(error));
        std::rethrow_exception(error);
    }
    // Never fails: a failing write is logged and the delete stands.
    co_await container.read(mindmapSaveServiceProvider.notifier())->saveLocalSilently();
}

// Permanent deletion needs both the flag and a node to confirm; with a null node the id is merely
// taken off the staging list. The confirmed path returns early because deleteNodeForever already
// replaces the staged ids from the answer.
QCoro::Task<> removeFromPasteBoardAction(Container& container, Uuid nodeId, NodePtr node, bool onlyInPasteBoard,
                                         QPointer<QWidget> context) {
    co_await runWhenSyncedElseAsk(container, context, [&container, nodeId, node, onlyInPasteBoard, context]() -> QCoro::Task<> {
        if (onlyInPasteBoard && node) {
            co_await confirmThenDelete(container, node, context, PermanentDeleteSource::stagingLibrary);
            co_return;
        }
        removeFromPasteBoard(container, nodeId);
        // The removal changes only the staging library, which leaves the
        // state marked as synchronised; it then reaches the server with the
        // next synchronisation.
        const auto state = stateNow(container);
        if (state && !state->isSynced())
            co_await container.read(mindmapSaveServiceProvider.notifier())
                ->sync(true, std::make_shared<app::dialogs::WidgetPageContext>(context));
    });
}

// The gate comes before the confirmation, so the user is not asked about a deletion that an
// unsynchronised spectrum would hold up.
QCoro::Task<> confirmDeleteTrashBranch(Container& container, NodePtr node, QPointer<QWidget> context) {
    co_await runWhenSyncedElseAsk(container, context, [&container, node, context]() -> QCoro::Task<> {
        co_await confirmThenDelete(container, node, context, PermanentDeleteSource::trash);
    });
}

}  // namespace editor
