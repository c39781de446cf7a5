/*
 * Checks that a debouncer restarts its wait on each new action, runs the last one after a quiet
 * period, and lets a caller flush or cancel it. Actions record when they ran on the fixture's
 * virtual clock.
 */
#include "platform/async/debouncer.h"

#include "virtual_time_test.h"

#include <memory>

namespace async_testing {
namespace {

using platform::async::Debouncer;

using AsyncDebouncer = VirtualTimeTest;

TEST_F(AsyncDebouncer, RunsOnlyTheLastActionAfterAQuietPeriod) {
    Debouncer draftWrite(400ms);
    std::vector<std::pair<QString, milliseconds>> writes;
    const auto write = [&](QString text) {
        // The text is copied since the action runs after the call to write has returned; the clock
        // and the list are captured by reference and outlive the debouncer's use of them.
        return [&writes, &clock = clock, text] { writes.emplace_back(text, clock.now()); };
    };

    draftWrite.schedule(write("a"));
    clock.advance(300ms);
    draftWrite.schedule(write("ab"));
    clock.advance(300ms);
    draftWrite.schedule(write("abc"));
    // The last action was scheduled at 600 ms, so it is due at 1000; this stops at 999.
    clock.advance(399ms);
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(draftWrite.isPending());
    clock.advance(1ms);

    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], std::make_pair(QString("abc"), milliseconds(1000)));
    EXPECT_FALSE(draftWrite.isPending());
    clock.advance(1s);
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(AsyncDebouncer, FlushRunsThePendingActionNowAndCancelDropsIt) {
    Debouncer debouncer(400ms);
    int runs = 0;
    EXPECT_FALSE(debouncer.flush());

    debouncer.schedule([&] { ++runs; });
    EXPECT_TRUE(debouncer.flush());
    EXPECT_EQ(runs, 1);

    debouncer.schedule([&] { runs += 10; });
    debouncer.cancel();
    clock.advance(1s);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(clock.pendingCallCount(), 0u);
}

TEST_F(AsyncDebouncer, ActionMayRescheduleOrDestroyTheDebouncer) {
    auto debouncer = std::make_unique<Debouncer>(100ms);
    int runs = 0;
    debouncer->schedule([&] {
        ++runs;
        // Schedules from inside the running action. The first run comes at 100 ms and the second
        // at 200, where the action destroys the debouncer that is running it.
        debouncer->schedule([&] {
            ++runs;
            debouncer.reset();
        });
    });
    clock.advance(1s);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(debouncer, nullptr);
}

}  // namespace
}  // namespace async_testing
