/*
 * Removes a node from one place in the spectrum, after checking the parent's problem contents for
 * references to it. deleteBranchFlow picks the course: a blocking reference ends in a dialog, a
 * staged node goes at once, and any other waits for the options sheet, whose callback does the
 * removal. Both removals read the options from branchDeleteProvider and end in applyBranchRemoval,
 * which makes one structure edit and then may stage the node. A node with fewer than two parents
 * takes its unreferenced branch along; with more, only the link is cut.
 */
#include "spectrum_editor/session/deletion/branch_delete.h"

#include "app/dialogs/page_context.h"
#include "app/state/provider_catalogue.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/edits/branch_removal_plan.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"
#include "spectrum_editor/session/history/problem_content_ref_ops.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/staging/trash_branches.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace editor {

const platform::state::NotifierProvider<BranchDeleteNotifier> branchDeleteProvider{
    QStringLiteral("branchDeleteProvider"), app::state::catalogueOptions("branchDeleteProvider")};

void BranchDeleteNotifier::setReferenceToPasteBoard(bool on) {
    auto next = state();
    next.referenceToPasteBoard = on;
    // Both changes go out in one setState, so no listener sees both options on. Turning one off
    // leaves the other alone, so both may be off.
    if (on) next.backupToTrash = false;
    setState(next);
}

void BranchDeleteNotifier::setBackupToTrash(bool on) {
    auto next = state();
    next.backupToTrash = on;
    if (on) next.referenceToPasteBoard = false;
    setState(next);
}

std::vector<ContentRefPtr> findBlockingProblemContentRefs(const EditMindmapState& state, const models::ServerNode& node,
                                                          const models::ServerNode& parent) {
    // A problem may carry its content's id, the loaded content or both, so ids are taken from
    // each.
    std::unordered_set<Uuid> parentContentIds;
    for (const auto& problem : parent.problems()) {
        if (problem->contentId()) parentContentIds.insert(*problem->contentId());
        if (problem->content() && problem->content()->id()) parentContentIds.insert(*problem->content()->id());
    }
    std::vector<ContentRefPtr> found;
    const auto blocks = [&](const ContentRefPtr& ref) { return ref->refedNodeId() == node.id() && !ref->dirty(); };
    if (!parentContentIds.empty())
        for (const auto& ref : state.snapshot().problemContentNodeRefs())
            if (parentContentIds.contains(ref->refParentId()) && blocks(ref)) found.push_back(ref);
    // Adds references found in the parent's content as it stands now, and runs even when no
    // content id was collected above.
    for (const auto& ref : rebuildProblemContentRefs(SharedList<ContentRefPtr>(), parent))
        if (blocks(ref)) found.push_back(ref);
    std::vector<ContentRefPtr> merged;
    std::set<std::pair<Uuid, Uuid>> seen;
    // Snapshot references come first and win: with (c1, n) there and (c1, n), (c2, n) in the
    // parent's content, the result has two entries.
    for (const auto& ref : found)
        if (seen.insert({ref->refParentId(), ref->refedNodeId()}).second) merged.push_back(ref);
    return merged;
}

QCoro::Task<> applyBranchRemoval(Container& container, BranchRemoval removal) {
    auto notifier = container.read(editMindmapProvider.notifier());
    const auto state = notifier->requireEditState(QStringLiteral("删除节点"));
    const auto& node = removal.node;
    const bool addToStaging = removal.referenceToPasteBoard && !removal.inStagingLibrary;
    if (removal.singleParent) {
        const auto plan = buildBranchRemovalPlan(state, notifier->detachedNodeIds(), node, removal.parent);
        if (!plan) {
            app::dialogs::WidgetPageContext(removal.context).toast(QString::fromUtf16(kNothingRemovableText));
            co_return;
        }
        std::optional<SharedList<Uuid>> removed;
        if (removal.backupToTrash && !removal.inStagingLibrary) {
            // The trash list is built whole, so the present ids come first: x in the trash and a
            // branch of a and b give x, a, b.
            auto ids = state.snapshot().removedNodes().vector();
            for (const auto& member : plan->removable) ids.push_back(member->id());
            removed = SharedList<Uuid>(std::move(ids));
        }
        // The plan comes from the state read above; nothing is awaited in between, so it still
        // fits the state being edited.
        notifier->applyStructureEdit([&](const EditMindmapState&) -> std::optional<StructureEdit> {
            return StructureEdit::fromRemovalPlan(*plan, removed);
        });
    } else {
        // The node still hangs under another parent, so its branch stays and the trash option has
        // no effect here.
        notifier->applyStructureEdit([&](const EditMindmapState& current) -> std::optional<StructureEdit> {
            const auto& snapshot = current.snapshot();
            auto rootOrder = currentRootOrder(snapshot, snapshot.nodes(), notifier->detachedNodeIds());
            auto nodes = snapshot.nodes();
            StructureEdit edit;
            // Without a parent the node is taken as a root: the order a, n, b becomes a, b, and no
            // child list changes.
            if (!removal.parent) {
                rootOrder = removeIdFrom(rootOrder, node->id());
                edit.rootNodeOrder = rootOrder;
            } else {
                edit.detachedParentIds = IdMap::of({{node->id(), removal.parent->id()}});
                nodes = removeChildIdFromNode(nodes, removal.parent->id(), node->id());
            }
            edit.nodes = nodesForIds(nodes, rootOrder.vector());
            return edit;
        });
    }
    // Not reached when nothing was removable, so such a node is not staged either.
    if (addToStaging) addToPasteBoard(container, node);
}

namespace {

// The removal with the options the delete sheet holds now (the last ones).
QCoro::Task<> removeWithSheetOptions(Container& container, NodePtr node, NodePtr parent, bool inStaging,
                                     bool singleParent, QPointer<QWidget> context) {
    // Read at the moment of removal, so choices made while the sheet was open count.
    const auto options = container.read(branchDeleteProvider);
    co_await applyBranchRemoval(container, {.backupToTrash = options.backupToTrash,
                                            .referenceToPasteBoard = options.referenceToPasteBoard,
                                            .node = std::move(node),
                                            .inStagingLibrary = inStaging,
                                            .singleParent = singleParent,
                                            .parent = std::move(parent),
                                            .context = std::move(context)});
}

}  // namespace

QCoro::Task<> deleteBranchFlow(QWidget* context, NodePtr node, NodePtr parent, Container& container, bool popAfter) {
    const auto value = container.read(editMindmapProvider);
    const auto* loaded = value.valueOrNull();
    if (!loaded || !node) co_return;
    const auto state = *loaded;
    const auto& index = state.mindMapIndex();
    const auto staged = pasteBoardIdsOf(container).value_or(std::vector<Uuid>{});
    const bool inStaging = std::find(staged.begin(), staged.end(), node->id()) != staged.end();
    // A root has 0 parents and counts as single too; from 2 on only the link is cut.
    const bool singleParent = index.parents(node->id()).size() < 2;
    // Matches applyBranchRemoval, which fills the trash only under these two conditions.
    const bool canTrash = singleParent && !inStaging;
    if (parent) {
        auto references = findBlockingProblemContentRefs(state, *node, *parent);
        if (!references.empty()) {
            // Without a widget there is no dialog, but the deletion still stops.
            if (!context) co_return;
            co_await requireSlot(workspaceViewSlots().blockingReferencesDialog, "blockingReferencesDialog")(
                {.context = context,
                 .container = &container,
                 .node = node,
                 .references = std::move(references),
                 .spectrumId = state.spectrum() && state.spectrum()->id() ? *state.spectrum()->id() : 0,
                 .index = state.mindMapIndexPtr()});
            co_return;
        }
    }
    QPointer<QWidget> guard(context);
    // With inStaging true applyBranchRemoval ignores both options, so asking for them would change
    // nothing.
    if (inStaging) {
        co_await removeWithSheetOptions(container, node, parent, true, singleParent, guard);
        if (popAfter && guard) app::dialogs::WidgetPageContext(guard).pop();
        co_return;
    }
    const auto& sheet = requireSlot(workspaceViewSlots().deleteOptionsSheet, "deleteOptionsSheet");
    // The captures live in this closure, so it must outlive the task it returns; container is held
    // by reference and must outlive the sheet.
    auto onRemove = [&container, node, parent, singleParent](QWidget* sheetContext) -> QCoro::Task<> {
        QPointer<QWidget> sheetGuard(sheetContext);
        co_await removeWithSheetOptions(container, node, parent, false, singleParent, sheetGuard);
        if (sheetGuard) popToEditorPage(sheetGuard);
    };
    // The flow ends without waiting for the sheet, so its completion does not mean the node is
    // gone.
    platform::async::startDetached(sheet({.context = context,
                                          .container = &container,
                                          .node = node,
                                          .showTrashOption = canTrash,
                                          .onRemove = std::move(onRemove)}),
                                   QStringLiteral("showBranchDeleteOptionsSheet"));
}

}  // namespace editor
