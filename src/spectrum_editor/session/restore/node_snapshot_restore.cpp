/*
 * Brings a node's content, or its whole branch, back from a snapshot layer into the spectrum in
 * edit. The content restore loads the layers asynchronously, so it looks the node up before the
 * load and again after it. The branch restore is synchronous and plans its edit twice: once to
 * learn whether it is allowed and which ids it covers, and again after those ids have left the
 * staging library. Both end in applyStructureEdit on the notifier.
 */
#include "spectrum_editor/session/restore/node_snapshot_restore.h"

#include "app/dialogs/page_context.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/edits/branch_restore.h"
#include "spectrum_editor/session/edits/node_content_restore.h"
#include "spectrum_editor/session/restore/snapshot_content_source.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QPointer>

namespace editor {

namespace {

// Does nothing without a context, so callers can pass a guard that has become null.
void toastOver(QWidget* context, const QString& title, const QString& description = {}) {
    if (context) app::dialogs::WidgetPageContext(context).toast(title, description);
}

// The previous layer comes from the rollback provider and the baseline from the loaded spectrum;
// without a spectrum the baseline fields keep their defaults.
SnapshotLayers layersOf(Container& container, const EditMindmapState& state) {
    const auto rollback = container.read(rollbackProvider);
    SnapshotLayers layers{.previousNodes = rollback.previousNodes, .previousRootOrder = rollback.previousRootOrder};
    if (state.spectrum()) {
        layers.baselineNodes = state.spectrum()->nodes();
        layers.baselineRootOrder = state.spectrum()->rootNodeOrder();
    }
    return layers;
}

}  // namespace

std::int64_t spectrumIdOfState(Container& container, const EditMindmapState& state) {
    // A loaded spectrum may itself have no id, so both are checked before falling back to the
    // staging library.
    if (state.spectrum() && state.spectrum()->id()) return *state.spectrum()->id();
    return container.read(pasteBoardProvider).spectrumId;
}

QCoro::Task<> restoreNodeFromSnapshot(QWidget* context, Container& container, NodePtr node, SnapshotLayer layer,
                                      bool rollbackView) {
    const auto notifier = container.read(editMindmapProvider.notifier());
    const auto state = notifier->requireEditState(QStringLiteral("继承快照"));
    // The node passed in serves only for its id; the one found in the state is what gets loaded,
    // as the page may hold an older copy.
    const auto found = state.findNode(node->id());
    if (!found) {
        toastOver(context, QString::fromUtf16(kSnapshotOfDeletedNodeText));
        co_return;
    }
    auto& source = requireSnapshotContentSource();
    const QPointer<QWidget> guard(context);
    // A null guard after the load has two meanings: the widget was destroyed, or the caller gave
    // none. Only the first must stop the restore, so the difference is recorded before the await.
    const bool hadContext = context != nullptr;
    const auto content = co_await source.load(
        container, {.node = found, .spectrumId = spectrumIdOfState(container, state), .rollbackView = rollbackView});
    if ((hadContext && !guard) || container.isDisposed()) co_return;
    const auto& chosen = content.layer(layer);
    // The chosen layer may not hold the node; the restore then ends without a toast or a change.
    if (!chosen) co_return;
    // The state as it is now: the node may have gone while the layers loaded.
    const auto now = notifier->currentState();
    const auto current = now ? now->findNode(node->id()) : nullptr;
    if (!current) {
        toastOver(guard, QString::fromUtf16(kSnapshotOfDeletedNodeText));
        co_return;
    }
    // Built on the node as it is after the load, not on the one sent with the request, so edits
    // made meanwhile are the base for the layer's content.
    const auto replacement = nodeWithLayerContent(current, *chosen);
    notifier->applyStructureEdit(
        [&](const EditMindmapState& at) -> std::optional<StructureEdit> { return restoreNodeContentEdit(at, replacement); });
}

bool restoreBranchFromSnapshot(QWidget* context, Container& container, const NodePtr& node) {
    const auto notifier = container.read(editMindmapProvider.notifier());
    const auto state = notifier->requireEditState(QStringLiteral("恢复节点分支"));
    const auto layers = layersOf(container, state);
    // The edit is made before anything else changes: a refused one must not
    // have taken the branch out of the staging library first.
    const auto planned = restoreBranchEdit(state, layers, notifier->detachedNodeIds(), node->id());
    // Both refusals return before the staging library is touched. Only a node found in no layer
    // gets the missing-data text; other refusals are shown as an illegal operation with the cycle
    // text.
    if (const auto* refusal = std::get_if<BranchRestoreRefusal>(&planned)) {
        if (*refusal == BranchRestoreRefusal::notInAnyLayer)
            toastOver(context, QString::fromUtf16(kNoSnapshotDataText));
        else
            toastOver(context, QString::fromUtf16(kIllegalOperationTitle), QString::fromUtf16(kCycleRefusalText));
        return false;
    }
    for (const auto& id : std::get<BranchRestore>(planned).branchIds) removeFromPasteBoardIfPresent(container, id);
    // Built again over the staging library without the branch, so that the
    // root order counts the branch's nodes as placed.
    const auto detached = notifier->detachedNodeIds();
    // The first plan gave only the branch ids; its edit is dropped. This one uses the shortened
    // staging list and the state handed in, and a refusal at this point becomes no edit.
    const bool applied = notifier->applyStructureEdit([&](const EditMindmapState& at) -> std::optional<StructureEdit> {
        auto result = restoreBranchEdit(at, layers, detached, node->id());
        if (auto* restore = std::get_if<BranchRestore>(&result)) return std::move(restore->edit);
        return std::nullopt;
    });
    if (applied) toastOver(context, QString::fromUtf16(kBranchRestoredText));
    return applied;
}

}  // namespace editor
