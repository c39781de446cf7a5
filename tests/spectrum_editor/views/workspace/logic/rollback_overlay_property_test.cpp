/*
 * Builds the rollback overlay from random structures and checks what must hold for any of them.
 * Two unrelated parent tables over the same ids give the synced and the previous structure, and
 * the current one is the synced structure with random nodes taken out. The assertions then look at
 * the finished index alone: live nodes, ghosts and the children that nodes list.
 */
#include "spectrum_editor/views/workspace/logic/rollback_structure_overlay.h"

#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <map>
#include <set>

namespace workspace {
namespace {

using editor::NodePtr;
using editor::Uuid;
using editor::testing::id;
using editor::testing::nodeWithChildren;

// Nodes 1..n under random parents (0: a root); cycles are possible, as in
// the tables of a structure that changed between syncs.
std::vector<NodePtr> randomStructure(int n, const std::vector<int>& parents, std::vector<Uuid>& roots) {
    // With n = 3 and parents {0, 1, 1}, node 1 is a root listing 2 and 3. A node may also be its
    // own parent: parents {1} gives node 1 listing itself and no root.
    std::map<int, std::vector<Uuid>> children;
    for (int i = 1; i <= n; ++i) {
        if (parents[i - 1] == 0) {
            roots.push_back(id(i));
        } else {
            children[parents[i - 1]].push_back(id(i));
        }
    }
    std::vector<NodePtr> nodes;
    // operator[] supplies an empty list for a node that is nobody's parent.
    for (int i = 1; i <= n; ++i) nodes.push_back(nodeWithChildren(i, children[i]));
    return nodes;
}

RC_GTEST_PROP(RollbackOverlayProperty, ShowsEveryLiveNodeOnceAndEveryGhostSomewhere, ()) {
    // The upper bound of inRange is excluded, so n runs from 1 to 39, and the parents below run
    // from 0 to n.
    const int n = *rc::gen::inRange(1, 40);
    const auto parentIn = [n] { return rc::gen::container<std::vector<int>>(n, rc::gen::inRange(0, n + 1)); };
    const auto syncedParents = *parentIn();
    const auto previousParents = *parentIn();
    const auto removed = *rc::gen::container<std::vector<bool>>(n, rc::gen::arbitrary<bool>());
    const auto trashed = *rc::gen::container<std::vector<bool>>(n, rc::gen::arbitrary<bool>());

    std::vector<Uuid> syncedRoots;
    const auto synced = randomStructure(n, syncedParents, syncedRoots);
    std::vector<Uuid> previousRoots;
    const auto previous = randomStructure(n, previousParents, previousRoots);

    // The current structure lacks the removed nodes (their parents no longer
    // list them); a removed node may stay in the trash instead.
    std::set<Uuid> gone;
    std::vector<Uuid> detached;
    for (int i = 1; i <= n; ++i) {
        if (!removed[i - 1]) continue;
        gone.insert(id(i));
        // The trashed flag counts for removed nodes only; on a node that stays it has no effect.
        if (trashed[i - 1]) detached.push_back(id(i));
    }
    std::vector<NodePtr> current;
    for (const auto& node : synced) {
        // A trashed node keeps its record in the current list, although the filter below takes it
        // out of its parent's children.
        if (gone.contains(node->id()) && !std::count(detached.begin(), detached.end(), node->id())) continue;
        std::vector<Uuid> kept;
        for (const auto& child : node->childrenIds())
            if (!gone.contains(child)) kept.push_back(child);
        current.push_back(node->copyWith({.childrenIds = kept}));
    }
    std::vector<Uuid> lost(gone.begin(), gone.end());
    lost.push_back(id(n + 5));  // an id no structure knows
    std::vector<std::pair<Uuid, Uuid>> former;
    // A former parent is drawn freely, so it may be removed itself or be the very node it is
    // recorded for.
    for (const auto& lostId : lost) former.emplace_back(lostId, id(*rc::gen::inRange(1, n + 1)));

    // The root order is passed unfiltered, so it can still name nodes that were removed.
    const RollbackStructureOverlay::Inputs in{
        .currentNodes = current,
        .currentRootOrder = syncedRoots,
        .formerParents = editor::IdMap::of(former),
        .previousNodes = previous,
        .previousRootOrder = previousRoots,
        .detachedIds = editor::IdSet::of(detached),
        .syncRemovedIds = lost,
        .lostIds = lost,
        .syncedNodes = synced,
        .syncedRootOrder = syncedRoots,
    };
    const auto overlay = RollbackStructureOverlay::build(in);
    const auto& index = overlay.index;

    std::map<Uuid, int> shownCount;
    for (const auto& node : index.nodes()) ++shownCount[node->id()];
    // Trashed nodes are left out of this demand. A node that is not shown reads as 0 through
    // operator[] and fails the assertion.
    for (const auto& node : current)
        if (!std::count(detached.begin(), detached.end(), node->id())) RC_ASSERT(shownCount[node->id()] == 1);
    std::set<Uuid> roots;
    for (const auto& edge : index.roots()) roots.insert(edge.childId);
    for (const auto& ghost : overlay.ghostIds) {
        RC_ASSERT(shownCount[ghost] == 1);
        // Asks for a parent or a place among the roots, not for a path from a root, which a node
        // inside a cycle may not have.
        RC_ASSERT(!index.parents(ghost).empty() || roots.contains(ghost));
    }
    // No shown node may list a child that the index does not show.
    for (const auto& node : index.nodes())
        for (const auto& child : node->childrenIds()) RC_ASSERT(shownCount.contains(child));
}

}  // namespace
}  // namespace workspace
