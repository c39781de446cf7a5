/*
 * Pins how the order of root nodes is cleaned, when it falls back to the parentless nodes, and how
 * edits keep it. The table test calls orderedRootIds directly; the others drive the notifier of an
 * edit session and read the resulting snapshot. The flag hasRootOrder links the two: until an
 * order is established a fallback is allowed, and afterwards an empty order means no roots.
 */
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include "edit_session_harness.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

TEST(OrderedRootIdsTest, KeepsLiveUniqueIdsAndFallsBackOnlyWhenNothingIsLeft) {
    // Node 2 is the only one with a parent, so the fallback candidates are 1, 3, 4 and 5.
    const NodeList nodes({node(1, {2}), node(2), node(3), node(4), node(5)});
    struct Case {
        const char* name;
        std::vector<Uuid> order;
        bool fallback;
        std::vector<Uuid> excluded;
        std::vector<Uuid> removed;
        std::vector<Uuid> roots;
    };
    // Removed ids are dropped everywhere, while excluded ids are kept out of the fallback only.
    // With order {9}, 4 and 5 excluded and 5 removed, nothing of the order is left and the
    // fallback gives 1 and 3.
    const Case cases[] = {
        {"duplicates keep the first", ids({3, 1, 3}), true, {}, {}, ids({3, 1})},
        {"removed and unknown ids go", ids({4, 9, 3}), true, {}, ids({4}), ids({3})},
        {"excluded ids stay in an order", ids({5}), true, ids({5}), {}, ids({5})},
        {"fallback: parentless, not excluded", ids({9}), true, ids({4, 5}), ids({5}), ids({1, 3})},
        {"fallback not allowed", ids({9}), false, {}, {}, {}},
        {"empty order falls back", {}, true, {}, {}, ids({1, 3, 4, 5})},
    };
    for (const auto& c : cases) {
        const auto roots =
            orderedRootIds(nodes, SharedList<Uuid>(c.order), c.fallback, IdSet::of(c.excluded), IdSet::of(c.removed));
        EXPECT_EQ(roots.vector(), c.roots) << c.name;
    }
    const SharedList<Uuid> clean(ids({3, 1}));
    // An order that needs no cleaning comes back as the list passed in, not as an equal copy.
    EXPECT_TRUE(orderedRootIds(nodes, clean, true, {}, {}).sameAs(clean));
}

TEST(RootOrderTest, AnUnestablishedOrderOfDeadIdsFallsBackAndIsEstablishedFromThenOn) {
    // The root order names a removed node and an unknown id; 3 is staged.
    const auto loaded = editSpectrum(spectrum({node(1, {2}), node(2), node(3), node(4)}, ids({4, 9})));
    auto first = buildInitialEditMindmapState({.loaded = loaded});
    // The flag is cleared by hand because the fallback is allowed only while no order is
    // established.
    first = first.copyWith({.snapshot = first.snapshot().copyWith(
                                {}, {.removedNodes = SharedList<Uuid>(ids({4})), .hasRootOrder = false})});
    EditSession session(first);
    // Staged ids act as the excluded ones, which keeps node 3 out of the fallback.
    session.hooks->staged = ids({3});

    // The edit only retitles node 2 and has nothing to do with roots; any order change seen below
    // comes from the clean-up that goes with an edit.
    session.notifier().upsertNode(node(2, {}, QStringLiteral("x")), std::nullopt);
    const auto& snapshot = session.state().snapshot();
    // Ids 4 and 9 drop out of the order. Of the parentless nodes 1, 3 and 4, the staged 3 and the
    // removed 4 are skipped, which leaves 1.
    EXPECT_EQ(snapshot.rootNodeOrder().vector(), ids({1}));
    EXPECT_TRUE(snapshot.hasRootOrder());
}

TEST(RootOrderTest, AnEditThatGivesAnEmptyOrderEstablishesIt) {
    EditSession session(editSpectrum(spectrum({node(1)}, {})));
    ASSERT_FALSE(session.state().snapshot().hasRootOrder());
    session.notifier().applyStructureEdit([](const EditMindmapState&) -> std::optional<StructureEdit> {
        // The edit carries an empty list, which is a statement about the roots, unlike an edit
        // that leaves the order unset.
        return StructureEdit{.rootNodeOrder = SharedList<Uuid>{}};
    });
    EXPECT_TRUE(session.state().snapshot().hasRootOrder());
    EXPECT_TRUE(session.state().snapshot().rootNodeOrder().empty());
    EXPECT_TRUE(session.state().mindMapIndex().roots().empty());  // strict from now on
}

TEST(RootOrderTest, InsertRootAtClampsItsPosition) {
    struct Case {
        int position;
        std::vector<Uuid> order;
    };
    // Positions count from 1. With two roots the valid range is 1 to 3, so 0 and -2 act as 1, and
    // 40 acts as 3, after the last root.
    const Case cases[] = {{0, ids({9, 1, 2})}, {-2, ids({9, 1, 2})}, {1, ids({9, 1, 2})},
                          {2, ids({1, 9, 2})}, {3, ids({1, 2, 9})},  {40, ids({1, 2, 9})}};
    for (const auto& c : cases) {
        // Each case needs its own session, because an insertion would change the order the next
        // case starts from.
        EditSession session(editSpectrum(spectrum({node(1), node(2)}, ids({1, 2}))));
        session.notifier().insertRootAt(node(9), c.position);
        const auto state = session.state();
        EXPECT_EQ(state.snapshot().rootNodeOrder().vector(), c.order) << c.position;
        // An inserted root is new to the snapshot and is marked both changed and pending.
        EXPECT_TRUE(state.snapshot().changedNodeIds().contains(id(9)));
        EXPECT_TRUE(state.snapshot().pendingNodeIds().contains(id(9)));
    }
}

}  // namespace
}  // namespace editor
