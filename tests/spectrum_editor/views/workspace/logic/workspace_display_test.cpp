/*
 * Checks what the workspace draws for a mind map: the index it shows, the ghosts of lost nodes,
 * and the look of each line. Draft id sets and the rollback overlay are first tested alone, from
 * hand-made node lists. The display tests then run both through an editor state, where normal mode
 * yields draft sets and no overlay, and rollback mode the reverse. Between them, edge states are
 * derived from a shown and a baseline index, and line styles from such a state together with the
 * node kind and the open draft.
 */
#include "spectrum_editor/views/workspace/logic/branch_line_spec.h"
#include "spectrum_editor/views/workspace/logic/rollback_structure_overlay.h"
#include "spectrum_editor/views/workspace/logic/structure_draft_id_sets.h"
#include "spectrum_editor/views/workspace/logic/structure_edge_state.h"
#include "spectrum_editor/views/workspace/logic/workspace_mindmap_display.h"

#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/initial_state.h"

#include <gtest/gtest.h>

namespace workspace {
namespace {

using editor::MindMapIndex;
using editor::NodePtr;
using editor::Uuid;
using namespace editor::testing;
using mindmap::layout::Argb;
using mindmap::layout::MindmapBranchLineStyle;
using mindmap::layout::StructureEdgeStyle;

std::vector<Uuid> childIdsIn(const MindMapIndex& index, int n) {
    return idsOf(index.children(id(n)));
}

// Roots come as edges, so the ids are read from their child end, in the order shown.
std::vector<Uuid> rootIdsOf(const MindMapIndex& index) {
    std::vector<Uuid> roots;
    for (const auto& edge : index.roots()) roots.push_back(edge.childId);
    return roots;
}

// The node and child id sets follow each edit from the sets before it; after
// every one of a chain of edits they must hold what the snapshot holds.
TEST(StructureDraftIdSets, AfterEachEditTheyHoldTheSnapshotsNodesAndListedChildren) {
    // The order of the steps matters, as each one is a change from the list before it. Node 5, for
    // example, is listed by both 1 and 2, then by 2 alone, and must stay among the child ids. When
    // its record goes, it leaves the node ids but remains a child id.
    const std::vector<NodePtr> start{node(1, {2, 3}), node(2, {4}), node(3), node(4)};
    std::vector<std::pair<const char*, std::vector<NodePtr>>> steps{
        {"the first list", start},
        {"a title", {node(1, {2, 3}), node(2, {4})->copyWith({.title = QStringLiteral("改")}), node(3), node(4)}},
        {"a child added", {node(1, {2, 3, 5}), node(2, {4}), node(3), node(4), node(5)}},
        {"a child listed twice", {node(1, {2, 3, 5}), node(2, {4, 5}), node(3), node(4), node(5)}},
        {"one of its listings gone", {node(1, {2, 3}), node(2, {4, 5}), node(3), node(4), node(5)}},
        {"the node gone, still listed", {node(1, {2, 3}), node(2, {4, 5}), node(3), node(4)}},
        {"a node twice, one dropped", {node(1, {2, 3}), node(2, {4}), node(3), node(3), node(4)}},
        {"inserted in the middle", {node(1, {2, 3}), node(6, {7}), node(2, {4}), node(3), node(4), node(7)}},
        {"emptied", {}},
        {"the first list again", start},
    };
    // A list past the limit of changed places is built afresh.
    std::vector<NodePtr> many;
    // This makes 190 records, each listing the next id.
    for (int i = 10; i < 200; ++i) many.push_back(node(i, {i + 1}));
    steps.emplace_back("many new records", many);
    // The step added above holds its own copy of the list, so replacing the entries here does not
    // alter it.
    for (auto& n : many) n = n->copyWith({.childrenIds = ids({1})});
    steps.emplace_back("many children changed", many);

    for (const auto& [what, nodes] : steps) {
        const auto snapshot = editor::MindmapSnapshot::create({.nodes = editor::NodeList(std::vector<NodePtr>(nodes))});
        // The expected ids are gathered afresh from the plain list, with no use of earlier steps.
        // Repeats are collected as they come and collapse when the id set is made.
        std::vector<Uuid> nodeIds, childIds;
        for (const auto& n : nodes) {
            nodeIds.push_back(n->id());
            childIds.insert(childIds.end(), n->childrenIds().begin(), n->childrenIds().end());
        }
        const auto sets = StructureDraftIdSets::of(*snapshot);
        // Sorted ids are compared, so the order in which ids entered the sets does not count.
        EXPECT_EQ(sets.nodeIds.sortedIds(), editor::IdSet::of(nodeIds).sortedIds()) << what;
        EXPECT_EQ(sets.childIds.sortedIds(), editor::IdSet::of(childIds).sortedIds()) << what;
    }
}

TEST(RollbackStructureOverlay, PutsGhostsUnderTheParentOfTheStructureTheyCameFrom) {
    // Live: 1 → [2]. Removed since the previous sync: 3 under 1 and its child
    // 4 (missing itself, so added first). Lost since the last sync: 5 (synced
    // under 2), 6 (former parent 1), 7 (no parent known). 2 lists 9, which
    // is nowhere: dropped from the shown copy only.
    const RollbackStructureOverlay::Inputs in{
        .currentNodes = {node(1, {2}), node(2, {9})},
        .currentRootOrder = ids({1}),
        .formerParents = editor::IdMap::of({{id(6), id(1)}}),
        .previousNodes = {node(1, {2, 3}), node(2), node(3, {4}), node(4)},
        .previousRootOrder = ids({1}),
        .syncRemovedIds = ids({4}),
        .lostIds = ids({5, 6, 7}),
        .syncedNodes = {node(1, {2}), node(2, {5}), node(5), node(6), node(7)},
        .syncedRootOrder = ids({1}),
    };
    const auto overlay = RollbackStructureOverlay::build(in);
    // 3 is in neither id list of the input. It becomes a ghost because 4 was its child and needs a
    // parent to hang under.
    EXPECT_EQ(overlay.ghostIds, editor::IdSet::of(ids({3, 4, 5, 6, 7})));
    // The live child 2 keeps its place and ghosts follow it. No synced node lists 6, so its parent
    // comes from the former parents table.
    EXPECT_EQ(childIdsIn(overlay.index, 1), ids({2, 3, 6}));
    EXPECT_EQ(childIdsIn(overlay.index, 3), ids({4}));
    // 9 has no record in any table and is dropped, while 5 returns under the parent that listed it
    // in the synced nodes.
    EXPECT_EQ(childIdsIn(overlay.index, 2), ids({5}));
    // With no parent in any table, 7 is shown as a root after the live one.
    EXPECT_EQ(rootIdsOf(overlay.index), ids({1, 7}));
    EXPECT_EQ(in.currentNodes[1]->childrenIds(), ids({9})) << "the input nodes are untouched";
}

TEST(RollbackStructureOverlay, ParentCyclesAcrossTheTablesShowEachNodeOnce) {
    // Two nodes: 1 was 2's parent before the sync, 2 became 1's parent.
    const RollbackStructureOverlay::Inputs twoCycle{
        .previousNodes = {node(1, {2}), node(2)},
        .lostIds = ids({1, 2}),
        .syncedNodes = {node(2, {1}), node(1)},
    };
    const auto two = RollbackStructureOverlay::build(twoCycle);
    EXPECT_EQ(two.index.nodes().size(), 2u);
    EXPECT_EQ(two.ghostIds.size(), 2u);
    // The synced nodes put 1 under 2, and the previous nodes put 2 under 1. Following both would
    // leave no root and nothing to reach, so 2 stays at the top and 1 hangs below it.
    EXPECT_EQ(rootIdsOf(two.index), ids({2}));
    EXPECT_EQ(childIdsIn(two.index, 2), ids({1}));

    // Three nodes: 1 → 2 → 3 before, 3 → 1 after; also through the first pass.
    const RollbackStructureOverlay::Inputs threeCycle{
        .previousNodes = {node(1, {2}), node(2, {3}), node(3)},
        .syncRemovedIds = ids({3}),
        .lostIds = ids({1, 2, 3}),
        .syncedNodes = {node(3, {1})},
    };
    // The previous nodes supply 1 and 2 here, as the synced list has a record of 3 only. 3 is both
    // removed and lost, yet must be added once.
    const auto three = RollbackStructureOverlay::build(threeCycle);
    EXPECT_EQ(three.index.nodes().size(), 3u);
    EXPECT_EQ(three.ghostIds.size(), 3u);
    // One root is required, but which of the three it is stays open.
    EXPECT_EQ(rootIdsOf(three.index).size(), 1u);
}

TEST(RollbackStructureOverlay, AHundredThousandDeepGhostChainDoesNotOverflow) {
    constexpr int depth = 100'000;
    std::vector<NodePtr> previous;
    previous.reserve(depth);
    for (int i = 1; i <= depth; ++i)
        previous.push_back(i < depth ? node(i, {i + 1}) : node(i));
    // Only the deepest node is named as removed. Each missing parent is brought in for the child
    // below it, up to node 1, so the whole chain turns into ghosts.
    const auto overlay = RollbackStructureOverlay::build({.previousNodes = previous, .syncRemovedIds = ids({depth})});
    EXPECT_EQ(overlay.ghostIds.size(), static_cast<std::size_t>(depth));
    EXPECT_EQ(rootIdsOf(overlay.index), ids({1}));
}

TEST(StructureEdgeVisualState, AppliesTheRulesInOrder) {
    // Baseline 1 → [2, 3]; shown 1 → [3, 2, 4], 5 → [2]; 4 is pending.
    const auto baseline = MindMapIndex::build(editor::NodeList({node(1, {2, 3}), node(2), node(3)}), ids({1}), true);
    const auto shown = MindMapIndex::build(
        editor::NodeList({node(1, {3, 2, 4}), node(2), node(3), node(4), node(5, {2})}), ids({1, 5}), true);
    // The last two values are the pending ids and the rollback flag.
    const StructureSyncInput input{&shown, &baseline, editor::IdSet::of(ids({4})), false};
    using enum StructureEdgeVisualState;
    struct Case {
        const char* what;
        int child;
        int parent;
        StructureEdgeVisualState expected;
    };
    // A changed place under the same parent is enough: 3 went from index 1 to 0. The line from 5
    // to 4 is not in the shown map and counts as synced although 4 is pending, so the check for a
    // shown line comes before the pending one.
    const std::vector<Case> cases = {
        {"moved from the second to the first place", 3, 1, notSynced},
        {"moved from the first to the second place", 2, 1, notSynced},
        {"a pending child", 4, 1, notSynced},
        {"a parent the baseline does not know", 2, 5, notSynced},
        {"a line the map does not show", 4, 5, synced},
        {"a parent the map does not show", 2, 9, synced},
    };
    for (const auto& c : cases) EXPECT_EQ(structureEdgeVisualState(input, id(c.child), id(c.parent)), c.expected) << c.what;

    const auto same = MindMapIndex::build(editor::NodeList({node(1, {2, 3}), node(2), node(3)}), ids({1}), true);
    // The same order in both indexes and nothing pending leaves no reason to mark the line.
    EXPECT_EQ(structureEdgeVisualState({&same, &baseline, {}, false}, id(3), id(1)), synced);
    // This is the moved child 3 from the first case; the rollback flag overrides its changed
    // place.
    EXPECT_EQ(structureEdgeVisualState({&shown, &baseline, {}, true}, id(3), id(1)), synced) << "rollback view";
}

TEST(WorkspaceBranchLineSpec, SectionsAreMutedAndUnsyncedLinesDashed) {
    const Argb muted{0xFF808080u};
    const Argb red{0xFFFF0000u};
    using protocol::models::ServerNodeKind;
    using enum StructureEdgeVisualState;
    // The fields about the parent's list and the open draft keep their defaults, so kind and edge
    // state alone decide the style.
    auto line = [&](ServerNodeKind kind, StructureEdgeVisualState state) {
        return workspaceBranchLineSpec({.childId = id(2), .childKind = kind, .edgeState = state,
                                        .mutedForeground = muted, .destructive = red});
    };
    const StructureEdgeStyle mutedSolid{muted.withOpacity(0.38), MindmapBranchLineStyle::solid, 1.5};
    const StructureEdgeStyle mutedDashed{muted.withOpacity(0.38), MindmapBranchLineStyle::dashed, 1.5};
    // No colour is given: an unsynced line of a kind other than section changes only its pattern
    // and width.
    const StructureEdgeStyle dashed{std::nullopt, MindmapBranchLineStyle::dashed, 2};
    // A synced line to a problem gets no style of its own.
    EXPECT_EQ(line(ServerNodeKind::problem, synced), std::nullopt);
    EXPECT_EQ(line(ServerNodeKind::section, synced), mutedSolid);
    EXPECT_EQ(line(ServerNodeKind::section, notSynced), mutedDashed);
    EXPECT_EQ(line(ServerNodeKind::directory, notSynced), dashed);

    // The shown parent lists 2 but the draft's child ids hold only 3, so the line has been cut in
    // the draft. The destructive colour then wins over the muted look of a section.
    BranchLineInputs cut{.childId = id(2), .childKind = ServerNodeKind::section, .mutedForeground = muted,
                         .destructive = red, .shownParentListsChild = true, .draftChildIds = ids({3})};
    EXPECT_EQ(workspaceBranchLineSpec(cut), (StructureEdgeStyle{red, MindmapBranchLineStyle::solid, 2}));
    cut.draftChildIds = ids({2, 3});
    EXPECT_EQ(workspaceBranchLineSpec(cut), mutedSolid) << "the open draft still lists the child";
    // Absent child ids differ from a set that lacks the child: without a draft no line can count
    // as cut.
    cut.draftChildIds.reset();
    EXPECT_EQ(workspaceBranchLineSpec(cut), mutedSolid) << "no open session";
}

TEST(WorkspaceMindmapDisplay, NormalModeUsesTheStateIndexAndDetachesOrphans) {
    // 1 → [2]; 3 in the trash; 4 an orphan.
    const auto state = editor::buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(1, {2}), node(2), node(3), node(4)}, ids({1})), {}, ids({3}))});
    const auto display = buildWorkspaceMindmapDisplay({}, state);
    EXPECT_FALSE(display.overlay);
    // The addresses are compared: normal mode must hand on the state's own index, not an equal one
    // built again.
    EXPECT_EQ(display.index.get(), &state.mindMapIndex());
    // The node in the trash and the one nobody lists are detached alike, but only 3 is among the
    // removed ids below.
    EXPECT_EQ(display.detachedIds, editor::IdSet::of(ids({3, 4})));
    ASSERT_TRUE(display.draftIdSets);
    EXPECT_EQ(display.draftIdSets->childIds, editor::IdSet::of(ids({2})));
    EXPECT_EQ(display.draftIdSets->rootIds, editor::IdSet::of(ids({1})));
    EXPECT_EQ(display.draftIdSets->removedIds, editor::IdSet::of(ids({3})));
    EXPECT_TRUE(display.hasShownNodes(state));
}

// Orphans join the removed ids in the snapshot's order, whatever their ids'
// order; a node both root and child, or listed by a removed node, is not one.
TEST(WorkspaceMindmapDisplay, OrphansFollowTheRemovedIdsInTheSnapshotsOrder) {
    // 1 → [2, 1]; 7 (removed) → [5]; 9, 6 and 8 listed by nobody.
    const auto state = editor::buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(9), node(1, {2, 1}), node(6), node(2), node(7, {5}), node(5), node(8)},
                                         ids({1})),
                                {}, ids({7}))});
    const auto display = buildWorkspaceMindmapDisplay({}, state);
    // The ids are read in their stored order: 7 leads as the removed one, then 9, 6 and 8 as the
    // snapshot has them. 5 is missing because the removed 7 still lists it.
    EXPECT_EQ(display.detachedIds.ids(), ids({7, 9, 6, 8}));
}

TEST(WorkspaceMindmapDisplay, RollbackViewShowsTrashedNodesAsGhosts) {
    const auto state = editor::buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(1, {2}), node(2), node(3)}, ids({1})), {}, ids({3}))});
    editor::RollbackState rollback;
    // Only the mode flag is set; the ghost expected below comes from the state's trash.
    rollback.isRollbackMode = true;
    const auto display = buildWorkspaceMindmapDisplay(rollback, state);
    ASSERT_TRUE(display.overlay);
    EXPECT_FALSE(display.draftIdSets);
    EXPECT_EQ(display.overlay->ghostIds, editor::IdSet::of(ids({3})));
    // No node lists 3, so its ghost stands as a root after 1.
    EXPECT_EQ(rootIdsOf(*display.index), ids({1, 3}));

    const auto allTrashed = editor::buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(1)}, ids({})), {}, ids({1}))});
    // A map whose only node is in the trash counts as having nothing to show, even though this
    // mode draws trashed nodes as ghosts.
    EXPECT_FALSE(buildWorkspaceMindmapDisplay(rollback, allTrashed).hasShownNodes(allTrashed));
}

TEST(NodeEditSessionsSelectorText, FollowsTheStackOrder) {
    // Rollback mode takes precedence over the open sessions, so the stack does not appear in the
    // text.
    EXPECT_EQ(nodeEditSessionsSelectorText(true, {QStringLiteral("a")}), QStringLiteral("rollback"));
    EXPECT_EQ(nodeEditSessionsSelectorText(false, {}), QStringLiteral("empty"));
    // The exact text for a filled stack is left open. Equal stacks must give equal texts, and the
    // same names in another order a different one.
    const auto ab = nodeEditSessionsSelectorText(false, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(ab, nodeEditSessionsSelectorText(false, {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_NE(ab, nodeEditSessionsSelectorText(false, {QStringLiteral("b"), QStringLiteral("a")}));
}

}  // namespace
}  // namespace workspace
