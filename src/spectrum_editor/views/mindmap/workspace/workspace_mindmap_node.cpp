/*
 * Turns one node and the inputs shared by a build into the card that the map draws. The rollback
 * view and the normal view fill in different tap handlers and marks; remark, flag, warnings and
 * tooltip are then added for both. The handlers run long after the build, so they copy what they
 * need and hold the widget through a guarded pointer.
 */
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_node.h"

#include "content/format/plain_text.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/context_menu/context_menu_commands.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/restore/node_snapshot_page.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/mindmap/workspace/node_warning_source.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/logic/structure_draft_view.h"

#include <QPointer>
#include <QWidget>

namespace workspace {

// No state in gives no state out. The switch has no default, so a compiler can warn when a new
// state is left out; the last return covers values outside the list.
std::optional<mindmap::cards::NodeSyncVisualState> toCardSyncState(std::optional<editor::NodeSyncVisualState> state) {
    using Card = mindmap::cards::NodeSyncVisualState;
    if (!state) return std::nullopt;
    switch (*state) {
    case editor::NodeSyncVisualState::synced: return Card::synced;
    case editor::NodeSyncVisualState::savedNotSynced: return Card::savedNotSynced;
    case editor::NodeSyncVisualState::unsavedDraft: return Card::unsavedDraft;
    }
    return std::nullopt;
}

// Meant to be called once per build, with the result passed to every card through
// WorkspaceMindmapNodeInputs::sync.
NodeSyncLookups<editor::NodeEditSessionStack> readWorkspaceNodeSyncLookups(platform::state::Container& container) {
    return readNodeSyncLookups(container, editor::nodeEditSessionStackProvider);
}

mindmap::cards::MindmapNodeCard buildWorkspaceMindmapNode(QWidget* context, platform::state::Container& container,
                                                          const WorkspaceMindmapNodeInputs& inputs,
                                                          const editor::NodePtr& node, const editor::NodePtr& host) {
    using mindmap::cards::MindmapNodeCard;
    MindmapNodeCard card;
    card.node = node;
    // `node` must not be null: it is dereferenced here without a test.
    const editor::Uuid id = node->id();
    const QString idText = id.toString();
    // A root has no command parent, whatever the view passes as its host.
    const bool isRoot = !inputs.index || inputs.index->parents(id).empty();
    // The pane passes a root as its own host; without this step the root would be handed to the
    // commands as its own parent. With no index, every node is treated as a root.
    const editor::NodePtr commandParent = isRoot ? nullptr : host;

    // The handlers keep this raw pointer, so the container must outlive the card.
    platform::state::Container* c = &container;
    if (inputs.rollbackView) {
        // A tap opens the node's snapshot page; there is no menu here.
        const QPointer<QWidget> view(context);
        // Worked out now and captured by value: a later tap uses the answer from the time of the
        // build.
        const bool localChanges = inputs.editState && nodeHasLocalChanges(*inputs.editState, *node);
        const bool ghost = inputs.ghostIds.contains(id);
        card.onTap = [c, view, localChanges, ghost](const editor::NodePtr& tapped) {
            if (!view) return;
            platform::async::startDetached(editor::openNodeSnapshotPageFor(view, *c, tapped, localChanges, ghost),
                                           QStringLiteral("WorkspaceMindmapNode.snapshot"));
        };
        const auto it = inputs.rollback.highlights.find(id);
        // A node that is not among the highlights counts as unchanged.
        card.diffStatus = it == inputs.rollback.highlights.end() ? editor::NodeDiffStatus::unchanged : it->second;
        card.dimmed = inputs.ghostIds.contains(id);
        // Fixed in this view: the sync lookups are not consulted.
        card.syncState = mindmap::cards::NodeSyncVisualState::synced;
    } else {
        const QPointer<QWidget> view(context);
        card.onTap = [c, view, commandParent](const editor::NodePtr& tapped) {
            if (!view) return;
            platform::async::startDetached(editor::onWorkspaceNodeTap(view, *c, tapped, commandParent),
                                           QStringLiteral("WorkspaceMindmapNode.tap"));
        };
        card.onContextMenu = [c, view, commandParent](const mindmap::cards::CardTapDetails& details,
                                                      const editor::NodePtr& target) {
            if (!view) return;
            platform::async::startDetached(
                editor::showNodeContextMenuOverlay(view, *c, details.globalPosition.toPoint(), target, commandParent),
                QStringLiteral("WorkspaceMindmapNode.contextMenu"));
        };
        // The draft view needs all three inputs; if one is missing, the card keeps its default
        // alert value.
        if (inputs.editState && inputs.index && inputs.draftIdSets) {
            // A short-lived view that points into `inputs`; it must not be kept beyond this block.
            const StructureDraftView draft{inputs.editState->snapshot(), *inputs.index, &*inputs.draftIdSets};
            card.alert = draft.nodeSurfaceAppearance(id) == StructureDraftNodeSurfaceAppearance::destructiveStructural;
        }
        // The selection is marked only in the dual layout; in the single layout a selected node
        // looks like the others.
        card.selected = inputs.dualLayout && inputs.selection && inputs.selection->nodeId == id;
        card.syncState = toCardSyncState(nodeSyncVisualStateFrom<WorkspaceDraftAccess>(inputs.sync, node));
    }
    // An empty remark counts as none, so the subtitle stays unset.
    if (const auto it = inputs.remarks.find(idText); it != inputs.remarks.end() && !it->second.isEmpty())
        card.subtitle = it->second;
    card.showLocalFlag = true;
    card.locallyFlagged = inputs.flags.contains(idText);
    // The source is tested first because calling an empty std::function throws.
    if (const auto& warnings = nodeWarningSource(); warnings && inputs.editState)
        card.warnings = warnings(container, *inputs.editState, inputs.index, node);
    // The title is delta JSON, which a tooltip would show raw, so it is reduced to its text.
    card.tooltip = content::format::deltaJsonToPlainText(node->title());
    return card;
}

}  // namespace workspace
