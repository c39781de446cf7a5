/*
 * Checks which nodes a structure draft paints as removed and which nodes count as locally changed.
 * The first test compares a snapshot with a separately built shown index, and asks the same view
 * once with ready-made id sets and once without. The second asks about single nodes against a
 * state, then repeats one question after only the state's changed ids have been altered.
 */
#include "spectrum_editor/views/workspace/logic/structure_draft_view.h"

#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/initial_state.h"

#include <gtest/gtest.h>

namespace workspace {
namespace {

using editor::MindMapIndex;
using namespace editor::testing;

TEST(StructureDraftView, MarksRemovedOrphanedAndDroppedNodesTheSameWithAndWithoutIdSets) {
    // Roots 1, 6; 1 → [2, 3]; 3 in the trash but still shown under 1; 4 an
    // orphan; 5 listed by 2 but not shown; 6's shown parent is a later
    // record of 1 that no longer lists it.
    const auto state = editor::buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(1, {2, 3}), node(2, {5}), node(3), node(4), node(5), node(6)},
                                         ids({1, 6})),
                                {}, ids({3}))});
    // This index differs from the snapshot on purpose: 5 is left out, 7 exists only here, and the
    // second record of 1 no longer lists 7.
    const auto shown = MindMapIndex::build(
        editor::NodeList({node(1, {2, 3, 7}), node(2), node(3), node(4), node(6), node(7), node(1, {2, 3})}), ids({1}),
        false);
    const auto sets = StructureDraftIdSets::of(state.snapshot());
    using enum StructureDraftNodeSurfaceAppearance;
    // 3 is in the removed ids, 4 is neither a root nor listed by a parent, and 7 has no record in
    // the snapshot. 6 stays plain because it is a root, and 5 because 2 lists it.
    const std::vector<std::pair<int, StructureDraftNodeSurfaceAppearance>> expected = {
        {1, none}, {2, none}, {3, destructiveStructural}, {4, destructiveStructural},
        {5, none}, {6, none}, {7, destructiveStructural},
    };
    // A null pointer makes the view do without the sets, and the answers must not differ. The cast
    // is needed because a bare nullptr beside &sets would leave the list without one element type.
    for (const auto* idSets : {static_cast<const StructureDraftIdSets*>(nullptr), &sets}) {
        const StructureDraftView view{state.snapshot(), shown, idSets};
        for (const auto& [n, appearance] : expected)
            EXPECT_EQ(view.nodeSurfaceAppearance(id(n)), appearance) << "node " << n << (idSets ? " with" : " without")
                                                                     << " id sets";
    }
}

TEST(NodeHasLocalChanges, ChangedPendingUnknownOrNeverStored) {
    const auto state = editor::buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(1), problemNode(2, {problem(std::nullopt)})}, ids({1, 2})))});
    EXPECT_FALSE(nodeHasLocalChanges(state, *state.findNode(id(1))));
    EXPECT_TRUE(nodeHasLocalChanges(state, *state.findNode(id(2)))) << "a problem never stored";
    EXPECT_TRUE(nodeHasLocalChanges(state, *node(9))) << "unknown to the server";
    // Only the set of changed ids differs here; node 1 keeps its record, so the set alone must
    // turn the answer.
    const auto changed = state.copyWith(
        {.snapshot = state.snapshot().copyWith({}, {.changedNodeIds = editor::IdSet::of(ids({1}))})});
    EXPECT_TRUE(nodeHasLocalChanges(changed, *state.findNode(id(1))));
}

}  // namespace
}  // namespace workspace
