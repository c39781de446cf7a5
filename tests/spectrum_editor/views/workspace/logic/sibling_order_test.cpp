/*
 * Checks how a node's place among its siblings is found, turned into menu choices and changed. The
 * fixtures build an editor state from small numbered nodes, and a lookup table asks for positions
 * with and without a parent hint. The choice tests then feed such positions to the label and
 * target functions, with no session involved. The move tests run the edit either through a
 * session, where history and changed ids can be read, or as a bare edit result, where the touched
 * parts can be told from the untouched ones.
 */
#include "spectrum_editor/views/workspace/logic/change_order_choices.h"
#include "spectrum_editor/views/workspace/logic/sibling_order.h"

#include "spectrum_editor/session/edit_session_harness.h"
#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/state/initial_state.h"

#include <gtest/gtest.h>

namespace workspace {
namespace {

using editor::EditMindmapState;
using namespace editor::testing;

EditMindmapState stateOf(std::vector<editor::NodePtr> nodes, std::vector<editor::Uuid> rootOrder) {
    return editor::buildInitialEditMindmapState({.loaded = editSpectrum(spectrum(std::move(nodes), std::move(rootOrder)))});
}

// Roots 1, 2, 3; 1 → [4, 5, 6]; 7 is listed by both 5 and 6; 4 lists 8 twice.
EditMindmapState siblingsState() {
    // Node 7 has two parents, so only a hint can settle its place. Nodes 2 and 3 have no children,
    // which makes 2 a hint that can never be right.
    return stateOf({node(1, {4, 5, 6}), node(2), node(3), node(4, {8, 9, 8}), node(5, {7}), node(6, {7}), node(7),
                    node(8), node(9)},
                   ids({1, 2, 3}));
}

// An absent parent stands for the root order or for no place at all; index tells the two apart,
// being -1 when there is no place.
struct PositionCase {
    const char* what;
    int node;
    std::optional<int> hint;
    int index;
    std::optional<int> parent;
    int count;
};

TEST(SiblingPositionOf, FindsTheNodeAmongRootsOrUnderItsParent) {
    const auto state = siblingsState();
    // A hint is tried first, but it is not binding: 5 with hint 2 still lands under 1, its one
    // parent. For 7 with hint 2 there is no single parent to fall back on, so the index is -1
    // while parent and count still describe the hint, which has 0 children.
    const std::vector<PositionCase> cases = {
        {"a root without hint", 2, std::nullopt, 1, std::nullopt, 3},
        {"a child without hint, through its one parent", 5, std::nullopt, 1, 1, 3},
        {"a child with its parent as hint", 6, 1, 2, 1, 3},
        {"a wrong hint falls back on the one parent", 5, 2, 1, 1, 3},
        {"two parents and no hint: no place", 7, std::nullopt, -1, std::nullopt, 0},
        {"two parents and a hint: under the hint", 7, 6, 0, 6, 1},
        {"a wrong hint of a root: the root order", 3, 4, 2, std::nullopt, 3},
        {"a node listed twice: its first place", 8, 4, 0, 4, 3},
        {"neither root nor child of the hint, two parents", 7, 2, -1, 2, 0},
    };
    for (const auto& c : cases) {
        const auto hint = c.hint ? state.findNode(id(*c.hint)) : nullptr;
        const auto position = siblingPositionOf(state, state.findNode(id(c.node)), hint);
        EXPECT_EQ(position.index, c.index) << c.what;
        // The parent may be null, so both sides become optional ids before they are compared.
        EXPECT_EQ(position.parent ? std::optional(position.parent->id()) : std::nullopt,
                  c.parent ? std::optional(id(*c.parent)) : std::nullopt)
            << c.what;
        EXPECT_EQ(position.count, c.count) << c.what;
    }
}

TEST(ChangeOrderChoices, ShowsThePlaceAndRefusesValuesThatDoNotMove) {
    // Index 0 of 3 siblings; the null parent means the roots.
    const SiblingPosition first{0, nullptr, 3};
    const auto choices = changeOrderChoices(first);
    ASSERT_TRUE(choices);
    // Shown numbers are one above the index: index 0 reads as 1, and index 2 below reads as 3.
    EXPECT_EQ(choices->hint, QStringLiteral("更改排序（当前 1）"));
    ASSERT_EQ(choices->options.size(), 3u);
    EXPECT_EQ(choices->options[0].label, QStringLiteral("1 (当前)"));
    EXPECT_TRUE(choices->options[0].current);
    EXPECT_EQ(choices->options[2].label, QStringLiteral("3"));
    EXPECT_FALSE(choices->options[2].current);
    EXPECT_EQ(changeOrderChoices({2, nullptr, 3})->hint, QStringLiteral("更改排序（当前 3）"));

    EXPECT_FALSE(changeOrderChoices({0, nullptr, 1})) << "an only child";
    EXPECT_FALSE(changeOrderChoices({-1, nullptr, 0})) << "no place";

    // Targets, unlike labels, count from 0, so 2 is the last of three places.
    EXPECT_EQ(orderChangeTarget(first, 2), 2);
    // Refused in turn: no choice, the current place, one past the last index, and a negative
    // index.
    for (const std::optional<int> refused : {std::optional<int>(), std::optional(0), std::optional(3), std::optional(-1)})
        EXPECT_FALSE(orderChangeTarget(first, refused));
    // Target 1 lies within the count of 3, yet without a current place there is nothing to move.
    EXPECT_FALSE(orderChangeTarget({-1, nullptr, 3}, 1));
}

TEST(MoveNodeAmongSiblings, ReordersRootsAsOneStep) {
    EditSession session(siblingsState());
    // The index counts places after the node has been taken out: [1, 2, 3] becomes [2, 3], and
    // inserting at 2 gives [2, 3, 1].
    moveNodeAmongSiblings(session.notifier(), 2, id(1), nullptr);
    const auto state = session.state();
    EXPECT_EQ(state.snapshot().rootNodeOrder().vector(), ids({2, 3, 1}));
    EXPECT_TRUE(state.snapshot().changedNodeIds().contains(id(1)));
    EXPECT_TRUE(state.canUndo());
    // The initial state is one entry and the whole move adds just one more.
    EXPECT_EQ(state.historyLength(), 2);
}

TEST(MoveNodeAmongSiblings, ReordersAParentsChildrenAndMarksBoth) {
    EditSession session(stateOf({node(1, {2, 3, 4}), node(2), node(3), node(4)}, ids({1})));
    // Taking 2 out leaves [3, 4], and index 1 then puts it between them. Counted before the
    // removal, index 1 would have left the order as it was.
    moveNodeAmongSiblings(session.notifier(), 1, id(2), session.state().findNode(id(1)));
    const auto state = session.state();
    EXPECT_EQ(state.findNode(id(1))->childrenIds(), ids({3, 2, 4}));
    EXPECT_TRUE(state.snapshot().changedNodeIds().contains(id(1)));
    // The moved child is marked too, though only its parent's list differs.
    EXPECT_TRUE(state.snapshot().changedNodeIds().contains(id(2)));
}

TEST(MoveNodeAmongSiblings, MovesTheFirstPlaceOfARepeatedChildAndLeavesAStrangerAlone) {
    const auto state = stateOf({node(1, {2, 3, 2}), node(2), node(3), node(5)}, ids({1, 5}));
    const auto parent = state.findNode(id(1));
    // Index 5 is past the end and is clamped. The first 2 is taken out of [2, 3, 2], leaving [3,
    // 2], and goes to the end; taking the last one instead would have given [2, 3, 2].
    const auto moved = moveNodeAmongSiblingsEdit(state, {}, 5, id(2), parent);
    ASSERT_TRUE(moved && moved->nodes);
    EXPECT_EQ((*moved->nodes->find(id(1)))->childrenIds(), ids({3, 2, 2}));
    // Node 5 is a root and not a child of 1. The edit still carries nodes, but the parent's list
    // stays the same and 5 is not inserted.
    const auto stranger = moveNodeAmongSiblingsEdit(state, {}, 0, id(5), parent);
    ASSERT_TRUE(stranger && stranger->nodes);
    EXPECT_EQ((*stranger->nodes->find(id(1)))->childrenIds(), ids({2, 3, 2}));
    // With a parent given, the root order is left out of the edit even when the node is a root.
    EXPECT_FALSE(stranger->rootNodeOrder);
}

}  // namespace
}  // namespace workspace
