/*
 * Works out how a node's row should look and folds what the row shows into one number.
 * nodeListRowLooks reads the sync look from a watched provider and takes the mark from
 * nodeListRowIsDestructive; nodeListRowHash then mixes those looks with the node's own fields and
 * the caller's seed.
 */
#include "spectrum_editor/views/staging/node_list_row_looks.h"

#include "platform/state/provider_watcher.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_node.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/logic/structure_draft_view.h"

#include <QHashFunctions>

namespace workspace {

NodeListRowLooks nodeListRowLooks(platform::state::ProviderWatcher& watcher, const editor::EditMindmapState& state,
                                  const WorkspaceMindmapDisplay& display, const editor::NodePtr& node) {
    NodeListRowLooks looks;
    // A null node gives the default looks, no sync and no mark, and watches nothing.
    if (!node) return looks;
    looks.sync = toCardSyncState(watcher.watch(authorNodeSyncVisualStateProvider()(node)));
    looks.destructive = nodeListRowIsDestructive(state, display, node);
    return looks;
}

bool nodeListRowIsDestructive(const editor::EditMindmapState& state, const WorkspaceMindmapDisplay& display,
                              const editor::NodePtr& node) {
    // The draft view dereferences the index, so a display without one has to answer before it is
    // built.
    if (!node || display.rollback || !display.index) return false;
    const StructureDraftView draft{state.snapshot(), *display.index,
                                   display.draftIdSets ? &*display.draftIdSets : nullptr};
    return draft.nodeSurfaceAppearance(node->id()) == StructureDraftNodeSurfaceAppearance::destructiveStructural;
}

qint64 nodeListRowHash(qint64 seed, const editor::models::ServerNode& node, const NodeListRowLooks& looks, int extra) {
    // Shifted by one so that 0 means no sync look: an enum value of 0 hashes as 1.
    const int sync = looks.sync ? int(*looks.sync) + 1 : 0;
    return qint64(qHashMulti(size_t(seed), node.id().toString(), node.title(), int(node.kind()),
                             node.todoCount().value_or(-1), sync, looks.destructive, extra));
}

}  // namespace workspace
