/*
 * Builds what the map and the node lists draw from. Outside the rollback view that is the state's
 * own index with the draft id sets; in the rollback view it is an overlay joined from the current,
 * previous and synced structures, whose index is shown instead. The map's build works out the
 * detached ids first, because both the display and the overlay need them.
 */
#include "spectrum_editor/views/workspace/logic/workspace_mindmap_display.h"

#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QHash>

#include <algorithm>

namespace workspace {

using editor::IdSet;
using editor::Uuid;

namespace {

// The removed nodes and the ones neither a root nor listed as a child. One
// walk over the sorted sets side by side: a lookup per node in three sets
// would cost a large map thousands of cache misses on every edit.
IdSet detachedIdsOf(const editor::MindmapSnapshot& snapshot, const StructureDraftIdSets& sets) {
    const auto& removed = sets.removedIds.sortedIds();
    const auto& roots = sets.rootIds.sortedIds();
    const auto& children = sets.childIds.sortedIds();
    // The three places only move forward, which is right because the ids come in rising order.
    // With removed 2, 5, roots 1, children 3 and nodes 1, 3, 4, 5, the walk finds 1 among the
    // roots, 3 among the children and 5 among the removed, leaving 4 as the only orphan. An
    // unsorted list would make it miss matches.
    auto r = removed.begin(), o = roots.begin(), c = children.begin();
    const auto listedIn = [](auto& at, const std::vector<Uuid>& in, const Uuid& id) {
        while (at != in.end() && *at < id) ++at;
        return at != in.end() && *at == id;
    };
    std::vector<Uuid> unlisted;
    for (const auto& id : sets.nodeIds.sortedIds()) {
        const bool inRemoved = listedIn(r, removed, id);
        const bool inRoots = listedIn(o, roots, id);
        const bool inChildren = listedIn(c, children, id);
        if (!inRemoved && !inRoots && !inChildren) unlisted.push_back(id);
    }
    // Without orphans the removed set is the whole answer, and the snapshot need not be walked.
    if (unlisted.empty()) return sets.removedIds;
    // In the snapshot's order.
    const IdSet orphanSet = IdSet::of(unlisted);
    std::vector<Uuid> orphans;
    for (const auto& node : snapshot.nodes())
        if (orphanSet.contains(node->id())) orphans.push_back(node->id());
    return sets.removedIds.withAll(orphans);
}

// The detached ids, followed by the synced nodes the snapshot no longer has. The test against
// detached keeps an id from being added twice when it is removed and also gone from the node list.
// Without a spectrum only the detached ids remain.
std::vector<Uuid> lostIdsOf(const IdSet& detached, const editor::EditMindmapState& state) {
    std::vector<Uuid> lost = detached.ids();
    const auto& snapshot = state.snapshot();
    if (state.spectrum()) {
        for (const auto& node : state.spectrum()->nodes())
            if (!snapshot.nodes().indexOf(node->id()) && !detached.contains(node->id())) lost.push_back(node->id());
    }
    return lost;
}

}  // namespace

bool WorkspaceMindmapDisplay::hasShownNodes(const editor::EditMindmapState& state) const {
    const auto& nodes = state.snapshot().nodes();
    // False for an empty snapshot and when every node is detached. It relies on detachedIds being
    // filled: on a node list display outside the rollback view that set is empty, so any node
    // counts as shown.
    return std::any_of(nodes.begin(), nodes.end(), [&](const auto& node) { return !detachedIds.contains(node->id()); });
}

WorkspaceMindmapDisplay buildWorkspaceMindmapDisplay(const editor::RollbackState& rollback,
                                                     const editor::EditMindmapState& state) {
    const auto& snapshot = state.snapshot();
    WorkspaceMindmapDisplay display;
    display.rollback = rollback.isRollbackMode;
    auto sets = StructureDraftIdSets::of(snapshot);
    // Must run before the sets are moved into the display below.
    display.detachedIds = detachedIdsOf(snapshot, sets);
    if (!display.rollback) {
        display.index = state.mindMapIndexPtr();
        display.draftIdSets = std::move(sets);
        return display;
    }
    // Previous nodes, sync diff and spectrum may each be missing and then count as empty lists.
    // The designated initialisers have to follow the order in which Inputs declares its members.
    RollbackStructureOverlay::Inputs inputs{
        .currentNodes = snapshot.nodes().vector(),
        .currentRootOrder = snapshot.rootNodeOrder().vector(),
        .formerParents = snapshot.detachedParentIds(),
        .previousNodes = rollback.previousNodes.value_or(std::vector<editor::NodePtr>{}),
        .previousRootOrder = rollback.previousRootOrder,
        .detachedIds = display.detachedIds,
        .syncRemovedIds = rollback.syncDiff ? rollback.syncDiff->removedNodeIds() : std::vector<Uuid>{},
        .lostIds = lostIdsOf(display.detachedIds, state),
        .syncedNodes = state.spectrum() ? state.spectrum()->nodes() : std::vector<editor::NodePtr>{},
        .syncedRootOrder = state.spectrum() ? state.spectrum()->rootNodeOrder() : std::vector<Uuid>{},
    };
    display.overlay = std::make_shared<const RollbackStructureOverlay>(RollbackStructureOverlay::build(inputs));
    // Points into the overlay but shares its ownership, so whoever keeps only the index keeps the
    // whole overlay alive, and nothing is copied.
    display.index = std::shared_ptr<const editor::MindMapIndex>(display.overlay, &display.overlay->index);
    return display;
}

WorkspaceMindmapDisplay buildNodeListDisplay(const editor::RollbackState& rollback,
                                             const editor::EditMindmapState& state) {
    // The overlay needs the detached ids as input, so in the rollback view there is no walk to
    // spare.
    if (rollback.isRollbackMode) return buildWorkspaceMindmapDisplay(rollback, state);
    WorkspaceMindmapDisplay display;
    display.index = state.mindMapIndexPtr();
    display.draftIdSets = StructureDraftIdSets::of(state.snapshot());
    return display;
}

QString nodeEditSessionsSelectorText(bool rollback, const std::vector<QString>& signatures) {
    // Rollback is tested first, so changes in the sessions leave the text as it is during the
    // rollback view. Neither word can be mistaken for a hash, which is written in digits.
    if (rollback) return QStringLiteral("rollback");
    if (signatures.empty()) return QStringLiteral("empty");
    return QString::number(qHashRange(signatures.begin(), signatures.end()));
}

}  // namespace workspace
