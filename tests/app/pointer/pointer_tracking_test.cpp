/*
 * Exercises pointer tracking through the one state object that pointerState() returns.
 * trackPointerKinds sets the current kind and id from a batch, runs a callback that sees them,
 * then clears them and forgets the verdicts of pointers the batch ended. The gate and profile
 * functions read those current values, so they mean something just while a callback runs or after
 * a test has set the values by hand. Gate verdicts are different: they stay in pointerAdmissions
 * from one batch to the next until an ending record removes them. The later tests drive random
 * batches and the installed dispatch hook over the same state.
 */
#include "app/pointer/pointer_dispatch_hook.h"
#include "app/pointer/pointer_kind.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>

namespace app::pointer {
namespace {

using Change = PointerChange;
using Kind = PointerDeviceKind;

// The tracking state outlives a test, so it is emptied both before and after each one. A verdict
// left behind for pointer 1, for example, would change what the gate answers in another test.
class PointerTrackingTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Also called inside the two table tests, once per row, because a fixture is set up once per
    // test and not once per row.
    static void reset() {
        auto& state = pointerState();
        state.currentPointerKind.reset();
        state.currentPointerId.reset();
        state.pointerAdmissions.clear();
        state.innerBoardRegion.reset();
    }
    struct Seen {
        std::optional<Kind> kind;
        std::optional<std::int64_t> id;
    };
    // Copies the current kind and id from within the callback. Reading them after
    // trackPointerKinds returns would give two empty values, since they are cleared by then.
    static Seen trackAndSee(const PointerBatch& batch) {
        Seen seen;
        trackPointerKinds(batch, [&](const PointerBatch&) {
            seen = {pointerState().currentPointerKind, pointerState().currentPointerId};
        });
        return seen;
    }
};

// Down, move and pan-zoom update records name the current pointer, and the last of them wins.
// Ending records supply an id just when nothing names one: up 7 then cancel 8 gives id 7 without a
// kind, while up 11 then move 12 gives touch and 12.
TEST_F(PointerTrackingTest, CurrentPointerIsTheLastNamingRecordAndClearsAfterTheBatch) {
    struct Case {
        const char* name;
        PointerBatch batch;
        std::optional<Kind> kind;
        std::optional<std::int64_t> id;
    };
    const std::vector<Case> cases = {
        {"down then move of another pointer",
         {{Change::down, Kind::touch, 1}, {Change::move, Kind::mouse, 2}},
         Kind::mouse,
         2},
        {"pan-zoom update wins over an earlier down",
         {{Change::down, Kind::stylus, 3}, {Change::panZoomUpdate, Kind::trackpad, 4}},
         Kind::trackpad,
         4},
        {"ending records only: the first ending id, no kind",
         {{Change::up, Kind::touch, 7}, {Change::cancel, Kind::touch, 8}},
         std::nullopt,
         7},
        {"hover records only: neither", {{Change::hover, Kind::mouse, 9}, {Change::hover, Kind::mouse, 9}}, {}, {}},
        {"add and remove are ignored",
         {{Change::add, Kind::mouse, 5}, {Change::remove, Kind::mouse, 5}},
         std::nullopt,
         std::nullopt},
        {"an up before the move keeps the move's id",
         {{Change::up, Kind::touch, 11}, {Change::move, Kind::touch, 12}},
         Kind::touch,
         12},
        {"pan-zoom end counts as ending", {{Change::panZoomEnd, Kind::trackpad, 13}}, std::nullopt, 13},
    };
    for (const auto& c : cases) {
        const auto seen = trackAndSee(c.batch);
        EXPECT_EQ(seen.kind, c.kind) << c.name;
        EXPECT_EQ(seen.id, c.id) << c.name;
        // Both values must be gone once the batch is over, or code running between batches would
        // take a finished pointer for the current one.
        EXPECT_FALSE(pointerState().currentPointerKind) << c.name;
        EXPECT_FALSE(pointerState().currentPointerId) << c.name;
    }
}

// Pointer 1 merely moves in the second batch and keeps its verdict; pointer 2 goes up there and
// loses its own.
TEST_F(PointerTrackingTest, EndingBatchForgetsOnlyTheEndedPointers) {
    // The verdicts are put in while the batch is dispatched, as a gate decision would do, and a
    // batch of downs must leave both in place.
    trackPointerKinds({{Change::down, Kind::mouse, 1}, {Change::down, Kind::touch, 2}}, [](const PointerBatch&) {
        pointerState().pointerAdmissions.insert(1, true);
        pointerState().pointerAdmissions.insert(2, false);
    });
    ASSERT_EQ(pointerState().pointerAdmissions.size(), 2);
    const auto seen = trackAndSee({{Change::move, Kind::mouse, 1}, {Change::up, Kind::touch, 2}});
    // The up of pointer 2 stands later in the batch, yet the move still names the current pointer,
    // so id 1 is seen.
    EXPECT_EQ(seen.id, 1);
    EXPECT_EQ(seen.kind, Kind::mouse);
    EXPECT_TRUE(pointerState().pointerAdmissions.contains(1));
    EXPECT_FALSE(pointerState().pointerAdmissions.contains(2));
}

// Clearing has to happen on the way out of a throwing dispatch too, and the exception must still
// reach the caller unchanged in type.
TEST_F(PointerTrackingTest, FailingDispatchStillClearsAndPassesTheFailureOn) {
    // Seeded by hand so that its removal can be observed; the up of pointer 4 ends it although the
    // dispatch fails.
    pointerState().pointerAdmissions.insert(4, false);
    EXPECT_THROW(trackPointerKinds({{Change::up, Kind::touch, 4}},
                                   [](const PointerBatch&) { throw std::runtime_error("dispatch failed"); }),
                 std::runtime_error);
    EXPECT_FALSE(pointerState().currentPointerId);
    EXPECT_FALSE(pointerState().pointerAdmissions.contains(4));
}

// An empty callback means there is nothing to pass the batch to. The bookkeeping must run all the
// same, so the up of pointer 6 still removes its verdict.
TEST_F(PointerTrackingTest, NoPreviousCallbackStillTracksAndClears) {
    pointerState().pointerAdmissions.insert(6, true);
    trackPointerKinds({{Change::up, Kind::mouse, 6}}, {});
    EXPECT_TRUE(pointerState().pointerAdmissions.isEmpty());
}

// With the gate off everything in the table is admitted and nothing recorded. With it on, mouse
// and both stylus kinds are admitted and touch is refused, whatever allowUnlisted says, and the
// verdict is recorded if there is an id. Trackpad, unknown and a missing kind reuse the pointer's
// stored verdict, or else take allowUnlisted as the answer without recording it.
TEST_F(PointerTrackingTest, AdmissionGateTable) {
    struct Case {
        const char* name;
        std::optional<Kind> kind;
        std::optional<std::int64_t> id;
        // Verdict planted for pointer 1 before the call; empty plants none.
        std::optional<bool> stored;
        bool gateEnabled;
        bool allowUnlisted;
        bool admitted;
        // Verdict expected for pointer 1 after the call. Empty means that no entry may exist,
        // which is not the same as a recorded refusal.
        std::optional<bool> recorded;
    };
    const std::vector<Case> cases = {
        {"gate off admits touch, records nothing", Kind::touch, 1, {}, false, false, true, {}},
        {"mouse admitted and recorded", Kind::mouse, 1, {}, true, false, true, true},
        {"stylus overwrites a refusal", Kind::stylus, 1, false, true, false, true, true},
        {"inverted stylus admitted", Kind::invertedStylus, 1, {}, true, false, true, true},
        {"touch refused and recorded", Kind::touch, 1, {}, true, true, false, false},
        {"touch without an id records nothing", Kind::touch, {}, {}, true, true, false, {}},
        {"mouse without an id records nothing", Kind::mouse, {}, {}, true, false, true, {}},
        {"trackpad reuses a refusal", Kind::trackpad, 1, false, true, true, false, false},
        {"unknown reuses an admission", Kind::unknown, 1, true, true, false, true, true},
        {"trackpad without verdict: allowUnlisted true", Kind::trackpad, 1, {}, true, true, true, {}},
        {"trackpad without verdict: allowUnlisted false", Kind::trackpad, 1, {}, true, false, false, {}},
        {"no kind, stored verdict", std::nullopt, 1, false, true, true, false, false},
        {"no kind, no id: allowUnlisted", std::nullopt, std::nullopt, {}, true, true, true, {}},
    };
    for (const auto& c : cases) {
        // Without this, a verdict recorded by one row would be reused by a later row for the same
        // pointer 1.
        reset();
        pointerState().currentPointerKind = c.kind;
        pointerState().currentPointerId = c.id;
        if (c.stored) {
            pointerState().pointerAdmissions.insert(1, *c.stored);
        }
        EXPECT_EQ(admitCurrentPointer(c.gateEnabled, c.allowUnlisted), c.admitted) << c.name;
        // Looked up with an iterator so that a missing entry stays distinct from a stored false.
        const auto stored = pointerState().pointerAdmissions.constFind(1);
        const std::optional<bool> recorded =
            stored == pointerState().pointerAdmissions.cend() ? std::nullopt : std::optional<bool>(*stored);
        EXPECT_EQ(recorded, c.recorded) << c.name;
    }
}

// Profiles judge by kind alone here. desktopDrawing takes all six kinds, yet a missing kind is
// refused by every profile in the table.
TEST_F(PointerTrackingTest, ProfileAcceptanceTable) {
    using P = BlackboardPointerProfile;
    const std::vector<std::optional<Kind>> kinds = {Kind::touch,    Kind::mouse,   Kind::stylus,
                                                    Kind::invertedStylus, Kind::trackpad, Kind::unknown,
                                                    std::nullopt};
    // Rows follow `kinds`.
    const std::vector<std::pair<P, std::vector<bool>>> table = {
        {P::desktopDrawing, {true, true, true, true, true, true, false}},
        {P::stylusDrawTouchPassthrough, {false, false, true, true, false, false, false}},
        {P::fingerDrawExclusive, {true, false, true, true, false, false, false}},
        {P::disabled, {false, false, false, false, false, false, false}},
    };
    for (const auto& [profile, accepted] : table) {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            reset();
            pointerState().currentPointerKind = kinds[i];
            pointerState().currentPointerId = 3;
            // Pairs by position: accepted[1] belongs to kinds[1], the mouse, which
            // fingerDrawExclusive refuses. A kind inserted in the list needs a value at the same
            // place in each row.
            EXPECT_EQ(profileAcceptsCurrentPointer(profile), accepted[i])
                << "profile " << static_cast<int>(profile) << " kind " << i;
            // Asking a profile must not leave a verdict, because admitCurrentPointer would later
            // reuse it for unlisted kinds.
            EXPECT_TRUE(pointerState().pointerAdmissions.isEmpty());
        }
    }
}

// The down arrives as touch and records a refusal for pointer 21. Later records of the same
// pointer come with an unknown kind, and that refusal outweighs allowUnlisted being true.
TEST_F(PointerTrackingTest, RefusedFingerStaysRefusedForUnlistedRecordsUntilItsUp) {
    trackPointerKinds({{Change::down, Kind::touch, 21}}, [](const PointerBatch&) {
        EXPECT_FALSE(admitCurrentPointer(true, true));
    });
    trackPointerKinds({{Change::move, Kind::unknown, 21}}, [](const PointerBatch&) {
        EXPECT_FALSE(admitCurrentPointer(true, true));
    });
    // Verdicts are dropped after the callback, not before it, so the up itself is still refused.
    trackPointerKinds({{Change::up, Kind::unknown, 21}}, [](const PointerBatch&) {
        EXPECT_FALSE(admitCurrentPointer(true, true));
    });
    // Pointer 21 has no verdict any more, so allowUnlisted decides. That answer is not recorded,
    // which is why the map ends empty.
    trackPointerKinds({{Change::move, Kind::unknown, 21}}, [](const PointerBatch&) {
        EXPECT_TRUE(admitCurrentPointer(true, true));
    });
    EXPECT_TRUE(pointerState().pointerAdmissions.isEmpty());
}

// Mixed batches of a few pointers, each gate decision made inside the batch:
// after every batch no verdict may remain for a pointer that batch ended.
TEST_F(PointerTrackingTest, RandomBatchesNeverKeepAnEndedPointersVerdict) {
    // The fixed seed gives the same batches on each run, so a reported round can be reproduced.
    // Plain modulo is used because the standard distributions may differ between library
    // implementations.
    std::mt19937 random(20261221);
    const std::vector<Change> changes = {Change::cancel, Change::add,  Change::remove,       Change::hover,
                                         Change::down,   Change::move, Change::up,           Change::panZoomStart,
                                         Change::panZoomUpdate, Change::panZoomEnd};
    const std::vector<Kind> kinds = {Kind::touch,    Kind::mouse,   Kind::stylus,
                                     Kind::invertedStylus, Kind::trackpad, Kind::unknown};
    // The state is deliberately carried from round to round, so verdicts recorded earlier meet
    // records that end their pointers later.
    for (int round = 0; round < 2000; ++round) {
        PointerBatch batch;
        const int size = 1 + static_cast<int>(random() % 5);
        std::set<std::int64_t> ended;
        for (int i = 0; i < size; ++i) {
            // Ids run from 0 to 5 and a batch has one to five records, so a pointer can recur
            // within a batch, change its kind or appear again after its end.
            const PointerRecord record{changes[random() % changes.size()], kinds[random() % kinds.size()],
                                       static_cast<std::int64_t>(random() % 6)};
            // These three changes end a pointer; remove does not count as one. An id stays in the
            // set even if a later record of the batch names it again.
            if (record.change == Change::up || record.change == Change::cancel || record.change == Change::panZoomEnd) {
                ended.insert(record.pointerId);
            }
            batch.push_back(record);
        }
        // About one round in ten throws after the gate has decided, which tests the cleanup with a
        // verdict that may have just been recorded.
        const bool throws = random() % 10 == 0;
        try {
            trackPointerKinds(batch, [&](const PointerBatch&) {
                (void)admitCurrentPointer(true, random() % 2 == 0);
                if (throws) {
                    throw std::runtime_error("dispatch failed");
                }
            });
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(throws);
        }
        for (const auto id : ended) {
            // A fatal check, so the first bad round stops the loop instead of flooding the log
            // with follow-up failures.
            ASSERT_FALSE(pointerState().pointerAdmissions.contains(id)) << "round " << round << " id " << id;
        }
        ASSERT_FALSE(pointerState().currentPointerKind);
        ASSERT_FALSE(pointerState().currentPointerId);
    }
}

// Calls the installed hook directly, with a lambda in place of the real dispatch. The second
// ensure call checks that installing twice does no harm.
TEST_F(PointerTrackingTest, InstalledHookTracksTheOutermostPointerEventOnly) {
    ensurePointerKindTracking();
    ensurePointerKindTracking();
    ASSERT_TRUE(pointerKindTrackingInstalled());
    const auto& hook = pointerDispatchHook();
    ASSERT_TRUE(hook);

    // No device is passed, so Qt fills in its primary pointing device, which the test expects to
    // be classed as a mouse.
    QMouseEvent press(QEvent::MouseButtonPress, {1, 1}, {1, 1}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent nestedRelease(QEvent::MouseButtonRelease, {1, 1}, {1, 1}, Qt::LeftButton, Qt::NoButton,
                              Qt::NoModifier);
    std::optional<Kind> outerKind;
    std::optional<Kind> nestedKind;
    bool nestedUp = false;
    const bool handled = hook(&press, [&]() {
        outerKind = pointerState().currentPointerKind;
        // A release delivered from within the press handler. Tracked as a batch of its own, it
        // would clear the current pointer when it returned, and the rest of the outer handler
        // would see none.
        hook(&nestedRelease, [&]() {
            nestedKind = pointerState().currentPointerKind;
            nestedUp = pointerState().currentPointerId.has_value();
            return true;
        });
        // The nested copy must not have ended the outer batch.
        EXPECT_EQ(pointerState().currentPointerKind, Kind::mouse);
        return true;
    });
    EXPECT_TRUE(handled);
    EXPECT_EQ(outerKind, Kind::mouse);
    EXPECT_EQ(nestedKind, Kind::mouse);
    EXPECT_TRUE(nestedUp);
    EXPECT_FALSE(pointerState().currentPointerKind);

    // An event that is not a pointer event must still be dispatched, and the false from the lambda
    // must come back as the hook's result.
    QEvent notPointer(QEvent::User);
    bool dispatched = false;
    EXPECT_FALSE(hook(&notPointer, [&]() {
        dispatched = true;
        return false;
    }));
    EXPECT_TRUE(dispatched);
}

// The second region is empty because its numbers are edges: 5 on the left and 5 on the right leave
// no width. Storing it as none spares readers a separate check for emptiness.
TEST_F(PointerTrackingTest, EmptyOrMissingInnerBoardIsStoredAsNone) {
    setInnerBoardRegion(BoardRect{0, 0, 10, 10});
    EXPECT_TRUE(pointerState().innerBoardRegion);
    setInnerBoardRegion(BoardRect{5, 0, 5, 10});
    EXPECT_FALSE(pointerState().innerBoardRegion);
    // Set again first, so that the following call is seen to clear a region and does not just find
    // none.
    setInnerBoardRegion(BoardRect{0, 0, 10, 10});
    setInnerBoardRegion(std::nullopt);
    EXPECT_FALSE(pointerState().innerBoardRegion);
}

}  // namespace
}  // namespace app::pointer
