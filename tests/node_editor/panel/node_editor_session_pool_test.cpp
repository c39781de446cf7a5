/*
 * Checks three parts of the session pool: how entries are made and replaced, which entries may be
 * evicted, and when a spectrum binding must be applied again. The fixture connects the pool's
 * eviction callback to a list, so a test sees both what the pool holds and what it told its owner.
 * Entry order matters throughout, because the pool lists entries by recency and the expected
 * vectors are compared in that order. The binding check is a free function and runs from a table
 * without a pool.
 */
#include "node_editor/panel/node_editor_session_pool.h"

#include <gtest/gtest.h>

namespace {

using node_editor::checkBinding;
using node_editor::NodeEditorSessionPool;
using node_editor::SessionPoolMode;
using node_editor::SpectrumBindingResetAction;
using editor::IdSet;
using editor::Uuid;

struct PoolTest : testing::Test {
    PoolTest() {
        pool.onEvict = [this](const Uuid& id) { evicted.push_back(id); };
    }
    // Ids are entered in the given order, so after visit(ids) the first id is the least recent and
    // the last one the most recent.
    void visit(const std::vector<Uuid>& ids, std::int64_t version = 3) {
        for (const auto& id : ids) (void)pool.ensureEntry({}, version, false, id);
    }
    NodeEditorSessionPool pool;
    std::vector<Uuid> evicted;
    std::vector<Uuid> ids{Uuid::v4(), Uuid::v4(), Uuid::v4(), Uuid::v4()};
};

TEST_F(PoolTest, ReusesAnEntryOfTheSameBindingAndReplacesAStaleOneInPlace) {
    visit(ids);
    // The key is made of the node id and the version, so a version change alone (3 to 4 below)
    // gives a new key for the same node.
    const auto key = pool.find(ids[1])->viewKey;
    EXPECT_EQ(key, "editor-session-" + ids[1].toString() + "-3");
    editor::PreviewContentArgs args;
    args.initialProblemIndex = 2;
    (void)pool.ensureEntry(args, 3, true, ids[1]);
    EXPECT_EQ(pool.find(ids[1])->previewArgs.initialProblemIndex, 0) << "kept arguments";
    (void)pool.ensureEntry(args, 3, false, ids[1]);
    EXPECT_EQ(pool.find(ids[1])->previewArgs.initialProblemIndex, 2);
    EXPECT_TRUE(evicted.empty());
    // Another binding: a new key, told to the owner, the place kept.
    (void)pool.ensureEntry(args, 4, false, ids[1]);
    EXPECT_EQ(pool.entries()[1].nodeId, ids[1]);
    EXPECT_EQ(pool.entries()[1].viewKey, "editor-session-" + ids[1].toString() + "-4");
    EXPECT_EQ(evicted, std::vector<Uuid>{ids[1]});
    EXPECT_EQ(pool.entries().size(), ids.size());
}

TEST_F(PoolTest, CandidatesSkipTheSelectedChangedAndProtectedLeastRecentFirst) {
    visit(ids);
    // Touching moves the entry to the recent end: the order becomes 1, 2, 3, 0. Excluding 2, 3 and
    // 1 then leaves just 0, and with no exclusions the whole order shows.
    pool.touch(ids[0]);
    const auto candidates = pool.evictionCandidates(IdSet::of({ids[2]}), IdSet::of({ids[3]}), ids[1]);
    EXPECT_EQ(candidates, std::vector<Uuid>{ids[0]});
    EXPECT_EQ(pool.evictionCandidates({}, {}, std::nullopt), (std::vector<Uuid>{ids[1], ids[2], ids[3], ids[0]}));
}

TEST_F(PoolTest, OnlyTheEvictingModeDropsEntriesBeyondTheCapacity) {
    visit(ids);
    for (const auto mode : {SessionPoolMode::observe, SessionPoolMode::dryRun}) {
        pool.applySizePolicy({}, mode, {}, ids[3], 2);
        EXPECT_EQ(pool.entries().size(), 4u);
    }
    pool.applySizePolicy({}, SessionPoolMode::evict, IdSet::of({ids[0]}), ids[3], 0);
    EXPECT_EQ(pool.entries().size(), 4u) << "no capacity, no policy";
    // Four entries against a capacity of 2 means two must go. Entries 0 and 3 are excluded, so 1
    // and 2 are evicted, in that order.
    pool.applySizePolicy({}, SessionPoolMode::evict, IdSet::of({ids[0]}), ids[3], 2);
    EXPECT_EQ(evicted, (std::vector<Uuid>{ids[1], ids[2]}));
    ASSERT_EQ(pool.entries().size(), 2u);
    EXPECT_TRUE(pool.find(ids[0]) && pool.find(ids[3]));
}

TEST(SpectrumBinding, BindsFirstWaitsForDraftsAndKeepsAnAbsentVersion) {
    struct Case {
        std::optional<std::int64_t> bound, current;
        bool pending;
        SpectrumBindingResetAction expected;
    };
    // A binding that was never made is applied even while drafts are pending, since nothing is
    // bound yet. Pending drafts hold back only a real change such as 5 to 6. Equal values, two
    // absent ones included, need nothing.
    const std::vector<Case> cases = {
        {std::nullopt, 5, false, SpectrumBindingResetAction::apply},
        {std::nullopt, 5, true, SpectrumBindingResetAction::apply},
        {5, 5, true, SpectrumBindingResetAction::noop},
        {std::nullopt, std::nullopt, false, SpectrumBindingResetAction::noop},
        {5, 6, true, SpectrumBindingResetAction::defer},
        {5, 6, false, SpectrumBindingResetAction::apply},
        {5, std::nullopt, false, SpectrumBindingResetAction::apply},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkBinding(c.bound, c.current, c.pending), c.expected)
            << c.bound.value_or(-1) << " -> " << c.current.value_or(-1) << " pending " << c.pending;
}

}  // namespace
