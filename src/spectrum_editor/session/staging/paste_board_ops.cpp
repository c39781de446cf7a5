/*
 * Moves nodes between the tree, the staging library and the trash, with the toasts and sheet
 * closing that go with each move. The staged ids live in pasteBoardProvider, while nodes, links
 * and removed ids belong to the spectrum in edit, so a move often has to change both in a fixed
 * order. Moves into the library go through branch removal with the trash switched off, and leaving
 * the trash is a separate step after it. Restoring from the trash works the other way: the branch
 * leaves the removed ids first and its node is staged only if that succeeded.
 */
#include "spectrum_editor/session/staging/paste_board_ops.h"

#include "app/dialogs/page_context.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/deletion/branch_delete.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/staging/trash_branches.h"

#include <algorithm>

namespace editor {

namespace {

bool contains(const std::vector<Uuid>& ids, const Uuid& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void setIds(Container& container, std::vector<Uuid> ids) {
    container.read(pasteBoardProvider.notifier())->replaceFromEditSpectrum(ids);
}

struct MoveToast {
    const char16_t* title;
    const char16_t* text;
};

// Shared tail of both sheet moves. The removal suspends, so the sheet is held by a QPointer; if it
// has gone by then, the move stands and only the toast and the closing are dropped.
QCoro::Task<> moveIntoPasteBoard(Container& container, NodePtr node, NodePtr parent, QWidget* sheetContext,
                                 bool fromTrash, MoveToast already, MoveToast added) {
    QPointer<QWidget> guard(sheetContext);
    const bool wasStaged = co_await referenceNodeIntoPasteBoard(container, node, parent, fromTrash, sheetContext);
    if (!guard) co_return;
    const auto& toast = wasStaged ? already : added;
    app::dialogs::WidgetPageContext(guard).toast(QString::fromUtf16(toast.title), QString::fromUtf16(toast.text));
    platform::ui::closeModalOf(guard);
}

}  // namespace

// The spectrum in edit is checked before the staging library is read. No value means not loaded,
// while an empty list means loaded with nothing staged.
std::optional<std::vector<Uuid>> pasteBoardIdsOf(Container& container) {
    if (!container.read(editMindmapProvider).hasValue()) return std::nullopt;
    return container.read(pasteBoardProvider).nodeIds;
}

// New ids go at the end: with [A, B] staged, C gives [A, B, C] and true, while B gives false and
// the list is not written.
bool addToPasteBoard(Container& container, const NodePtr& node) {
    auto ids = container.read(pasteBoardProvider).nodeIds;
    if (contains(ids, node->id())) return false;
    ids.push_back(node->id());
    setIds(container, std::move(ids));
    return true;
}

void removeFromPasteBoard(Container& container, const Uuid& nodeId) {
    if (!contains(container.read(pasteBoardProvider).nodeIds, nodeId)) return;
    container.read(pasteBoardProvider.notifier())->removeId(nodeId);
}

// Only StateError is swallowed; any other exception still reaches the caller.
void removeFromPasteBoardIfPresent(Container& container, const Uuid& nodeId) {
    try {
        removeFromPasteBoard(container, nodeId);
    } catch (const platform::StateError&) {
        // Nothing is staged before the spectrum in edit has loaded.
    }
}

// The staged check comes first, so for an id already staged neither the node nor its flows are
// written. The upsert precedes the staging so that the new id already has its node in the spectrum
// when it appears in the list.
void addNewNodeToPasteBoard(Container& container, const NodePtr& node, const std::optional<std::vector<FlowPtr>>& flows) {
    if (contains(container.read(pasteBoardProvider).nodeIds, node->id())) return;
    container.read(editMindmapProvider.notifier())->upsertNode(node, flows);
    addToPasteBoard(container, node);
}

void addBranchRootToPasteBoard(Container& container, const NodePtr& node) { (void)addToPasteBoard(container, node); }

QCoro::Task<bool> referenceNodeIntoPasteBoard(Container& container, NodePtr node, NodePtr parent, bool fromTrash,
                                              QWidget* context) {
    // Read before the removal, which is itself asked to stage the node; afterwards the answer
    // could no longer tell an old entry from a new one.
    const bool wasStaged = contains(container.read(pasteBoardProvider).nodeIds, node->id());
    const auto state = container.read(editMindmapProvider.notifier())->requireEditState(QStringLiteral("引用至暂存库"));
    // A root with no parent counts as single-parent too: 0 or 1 parents give true, 2 give false.
    const bool singleParent = state.mindMapIndex().parents(node->id()).size() < 2;
    co_await applyBranchRemoval(container, {.backupToTrash = false,
                                            .referenceToPasteBoard = true,
                                            .node = node,
                                            .inStagingLibrary = wasStaged,
                                            .singleParent = singleParent,
                                            .parent = parent,
                                            .context = context});
    // The container may have been disposed during the removal, so it is checked before the
    // notifier is read again.
    if (fromTrash && !container.isDisposed())
        removeBranchFromTrash(*container.read(editMindmapProvider.notifier()), node);
    co_return wasStaged;
}

// Not a coroutine itself: it hands over the task of moveIntoPasteBoard. The toasts hold bare
// pointers, which stay valid while that task is suspended because they point at string literals.
QCoro::Task<> moveNodeToPasteBoard(Container& container, NodePtr node, NodePtr parent, QWidget* sheetContext) {
    return moveIntoPasteBoard(container, std::move(node), std::move(parent), sheetContext, false,
                              {u"节点已在暂存库中", u"暂存库中已有该引用，已解除当前分支中的引用"},
                              {u"已移入暂存库", u"已将该节点引用到暂存库，并解除当前分支中的引用"});
}

QCoro::Task<> moveTrashedNodeToPasteBoard(Container& container, NodePtr node, NodePtr parent, QWidget* sheetContext) {
    return moveIntoPasteBoard(container, std::move(node), std::move(parent), sheetContext, true,
                              {u"节点已在暂存库中", u"暂存库中已有该引用，已从垃圾箱解除引用"},
                              {u"已移入暂存库", u"已将该节点引用到暂存库，并从垃圾箱移除"});
}

// Both refusals return early and leave the sheet open, so only a completed move reaches the
// closing below.
void moveBranchToTrashFromSheet(Container& container, const NodePtr& node, const NodePtr& parent,
                                QWidget* sheetContext) {
    switch (moveBranchToTrash(*container.read(editMindmapProvider.notifier()), node, parent)) {
        case TrashMoveOutcome::referencedElsewhere:
            app::dialogs::WidgetPageContext(sheetContext).toast(QString::fromUtf16(kReferencedElsewhereText));
            return;
        case TrashMoveOutcome::nothingRemovable:
            app::dialogs::WidgetPageContext(sheetContext).toast(QString::fromUtf16(kNothingRemovableText));
            return;
        case TrashMoveOutcome::moved: break;
    }
    if (sheetContext) platform::ui::closeModalOf(sheetContext);
}

// A spectrum that is not loaded is treated like an unsynchronised one. The dialog's callback only
// synchronises; `action` is not run afterwards, so the user has to start it again.
QCoro::Task<> runWhenSyncedElseAsk(Container& container, QWidget* context, std::function<QCoro::Task<>()> action) {
    // Kept in a local because `state` points into it.
    const auto value = container.read(editMindmapProvider);
    const auto* state = value.valueOrNull();
    if (state && state->isSynced()) {
        co_await action();
        co_return;
    }
    co_await requireSlot(workspaceViewSlots().syncRequiredDialog, "syncRequiredDialog")(
        context, [&container](QWidget* dialogContext) -> QCoro::Task<> {
            co_await container.read(mindmapSaveServiceProvider.notifier())
                ->sync(false, std::make_shared<app::dialogs::WidgetPageContext>(dialogContext));
        });
}

// The whole trash branch containing the node leaves the removed ids, but only the given node's id
// is staged. When nothing left the trash, the staging library is not touched.
void restoreTrashBranchToPasteBoard(Container& container, const NodePtr& node) {
    auto notifier = container.read(editMindmapProvider.notifier());
    const auto state = notifier->requireEditState(QStringLiteral("恢复到暂存库"));
    if (restoreTrashBranch(*notifier, state, node)) addBranchRootToPasteBoard(container, node);
}

QCoro::Task<> restoreTrashBranchAction(Container& container, NodePtr node, QWidget* context) {
    co_await runWhenSyncedElseAsk(container, context, [&container, node]() -> QCoro::Task<> {
        restoreTrashBranchToPasteBoard(container, node);
        co_return;
    });
}

}  // namespace editor
