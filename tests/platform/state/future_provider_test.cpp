// Asynchronous builds: AsyncValue states, reloads, late results, futures,
// and the retry of failed builds.
#include "pending_calls.h"

#include "platform/async/clock.h"
#include "platform/async/microtask.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>
#include <vector>

namespace platform::state {
namespace {

using namespace std::chrono_literals;
using testing::outcomeOf;
using testing::PendingCalls;

// Drives asynchronous providers by hand: a build awaits a numbered call on the object that server
// points at, and a test settles that call by its index with answer() or fail(). Both drain the
// microtasks before they return, so checks can follow directly. The providers are shared by the
// tests, while SetUp points server at the fixture's own calls, so a build must not start before
// that. Retry delays pass only when a test advances the virtual clock.
PendingCalls<int>* server = nullptr;

inline const FutureProvider<int> scoreProvider{"scoreProvider",
                                               [](Ref&) -> QCoro::Task<int> { co_return co_await server->call(); }};
// Awaits the future of the score instead of looking at its AsyncValue, so this build stays
// suspended until the score settles. It makes no server call of its own: an answer of 21 to the
// score gives 42 here.
inline const FutureProvider<int> doubledScoreProvider{"doubledScoreProvider", [](Ref& ref) -> QCoro::Task<int> {
    const int score = co_await ref.watch(scoreProvider.future());
    co_return 2 * score;
}};
// Builds like scoreProvider but opts out of retries, so a failed call is followed by another only
// once the provider is invalidated.
inline const FutureProvider<int> adminStatusProvider{
    "adminStatusProvider", [](Ref&) -> QCoro::Task<int> { co_return co_await server->call(); }, {.retry = Retry::never}};
// Keeps one state per argument, but the argument is not passed on to the server. Calls are told
// apart by the order in which they start, never by key.
inline const auto scoreOfProvider = family<int>("scoreOfProvider", [](Ref&, const int&) -> QCoro::Task<int> {
    co_return co_await server->call();
}, kAutoDispose);

class StateFutureTest : public ::testing::Test {
protected:
    void SetUp() override { server = &calls; }
    // Runs before the members are destroyed, so work still queued finds the container and the
    // calls in place.
    void TearDown() override { async::drainMicrotasks(); }

    // Declared first so that it goes last: unanswered calls end after the
    // container is gone, and their results are dropped.
    PendingCalls<int> calls;
    async::VirtualClock clock;
    // Refers to clock and so must follow it. Standing before the container, the override is in
    // force for the container's whole life, its destruction included.
    async::ClockOverride useClock{clock};
    Container container;
    std::vector<AsyncValue<int>> seen;
};

TEST_F(StateFutureTest, LoadingThenDataAndAReloadKeepsTheData) {
    // The final true makes the listener fire at once with the current state. The loading entry is
    // therefore in seen before any answer, and the answer adds the second.
    auto sub = container.listen(scoreProvider, [&](const AsyncValue<int>& value) { seen.push_back(value); }, true);
    ASSERT_EQ(calls.count(), 1u);
    EXPECT_TRUE(seen.back().isLoading());
    EXPECT_FALSE(seen.back().hasValue());

    calls.answer(0, 7);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen.back().isLoading());
    EXPECT_EQ(seen.back().value(), 7);

    container.invalidate(scoreProvider);
    // The state of the second build: loading again, but still carrying the 7 of the first.
    const auto reloading = container.read(scoreProvider);
    EXPECT_TRUE(reloading.isReloading());
    EXPECT_EQ(reloading.value(), 7);
    // With a carried value, when() takes the data branch even while loading: the result is 7, not
    // the -2 of the loading branch.
    EXPECT_EQ(reloading.when([](int v) { return v; }, [](auto, auto&) { return -1; }, [] { return -2; }), 7);

    calls.answer(1, 8);
    EXPECT_EQ(container.read(scoreProvider).value(), 8);
    EXPECT_FALSE(container.read(scoreProvider).isLoading());
}

TEST_F(StateFutureTest, AnErrorKeepsTheLastDataAndDataClearsTheError) {
    // Three builds follow, one per call: call 0 gives data, call 1 fails and call 2 recovers.
    auto sub = container.listen(adminStatusProvider, [](const AsyncValue<int>&) {});
    calls.answer(0, 1);
    container.invalidate(adminStatusProvider);
    calls.fail(1, std::runtime_error("offline"));

    const auto failed = container.read(adminStatusProvider);
    EXPECT_TRUE(failed.hasError());
    EXPECT_FALSE(failed.isLoading());
    // value() does not throw despite the error, because the data of the build before was carried
    // over. Without such data it would rethrow the error.
    EXPECT_EQ(failed.value(), 1);
    EXPECT_EQ(describeException(failed.error()), QStringLiteral("offline"));
    // An error goes ahead of the carried data in when(), unlike loading, which gives way to it.
    EXPECT_EQ(failed.when([](int) { return QStringLiteral("data"); }, [](auto, auto&) { return QStringLiteral("error"); },
                          [] { return QStringLiteral("loading"); }),
              QStringLiteral("error"));

    container.invalidate(adminStatusProvider);
    calls.answer(2, 3);
    const auto recovered = container.read(adminStatusProvider);
    EXPECT_FALSE(recovered.hasError());
    EXPECT_EQ(recovered.value(), 3);
}

TEST_F(StateFutureTest, AResultOvertakenByANewerBuildIsDropped) {
    auto sub = container.listen(scoreProvider, [&](const AsyncValue<int>& value) { seen.push_back(value); });
    // The listener makes the rebuild start at once, while call 0 is still open. Two calls now run
    // for one state.
    container.invalidate(scoreProvider);
    ASSERT_EQ(calls.count(), 2u);
    // Call 0 belongs to the replaced build. Its 100 must not end the loading, which waits for call
    // 1.
    calls.answer(0, 100);
    EXPECT_TRUE(container.read(scoreProvider).isLoading());
    calls.answer(1, 2);
    EXPECT_EQ(container.read(scoreProvider).value(), 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().value(), 2);
}

TEST_F(StateFutureTest, LateResultsAfterDisposalAreIgnored) {
    {
        auto sub = container.listen(scoreOfProvider(1), [](const AsyncValue<int>&) {});
    }
    // Closing the only subscription leaves the auto-dispose state unused. The state is expected to
    // be gone once the microtasks have run, with its call still open.
    async::drainMicrotasks();
    EXPECT_FALSE(container.exists(scoreOfProvider(1)));
    // PendingCalls keeps its own entry for the call, so it can still be answered although no state
    // is left to take the 5.
    calls.answer(0, 5);

    auto sub = container.listen(scoreProvider, [](const AsyncValue<int>&) {});
    container.dispose();
    // Index 1, because calls are numbered across providers and the family's build took 0. Here the
    // whole container is gone while the subscription still exists.
    calls.answer(1, 6);
    EXPECT_TRUE(container.isDisposed());
}

TEST_F(StateFutureTest, FutureGivesTheValueOfTheCurrentBuildAndChainsProviders) {
    // Building the doubled score builds scoreProvider through its future, so call 0 is the
    // score's.
    auto doubled = container.listen(doubledScoreProvider, [&](const AsyncValue<int>& value) { seen.push_back(value); });
    EXPECT_TRUE(container.read(doubledScoreProvider).isLoading());
    calls.answer(0, 21);
    EXPECT_EQ(container.read(doubledScoreProvider).value(), 42);

    // A reload of the score rebuilds its watcher, which waits for the new value.
    container.invalidate(scoreProvider);
    EXPECT_TRUE(container.read(doubledScoreProvider).isReloading());
    // Taken after the invalidation, this future stands for the new build. It is not ready,
    // although the state still carries 21.
    auto direct = container.read(scoreProvider.future());
    EXPECT_FALSE(direct.isReady());
    // One answer ends both waits: the direct future gives 5 and the rebuilt watcher gives 10.
    calls.answer(1, 5);
    ASSERT_TRUE(direct.isReady());
    EXPECT_EQ(outcomeOf(direct), 5);
    EXPECT_EQ(container.read(doubledScoreProvider).value(), 10);
}

TEST_F(StateFutureTest, AFutureRethrowsAFailureAndFailsWhenItsStateIsDisposed) {
    // Reading the future is enough to start the build; no listener is needed for call 0 to exist.
    auto failing = container.read(adminStatusProvider.future());
    calls.fail(0, std::runtime_error("denied"));
    ASSERT_TRUE(failing.isReady());
    EXPECT_THROW(outcomeOf(failing), std::runtime_error);

    auto orphaned = container.read(scoreProvider.future());
    container.dispose();
    // Lets the waiting task learn of the disposal. It must end with a StateError, since no result
    // can reach it any more.
    async::drainMicrotasks();
    ASSERT_TRUE(orphaned.isReady());
    EXPECT_THROW(outcomeOf(orphaned), StateError);
}

TEST_F(StateFutureTest, AnAwaitedFutureKeepsAnAutoDisposeStateAlive) {
    // No listener is added, so the pending future is all that holds the auto-dispose state through
    // the drain below.
    auto pending = container.read(scoreOfProvider(3).future());
    async::drainMicrotasks();
    EXPECT_TRUE(container.exists(scoreOfProvider(3)));
    calls.answer(0, 9);
    EXPECT_EQ(outcomeOf(pending), 9);
    // The hold ends with the wait, not with the task object: the state goes although pending is
    // still in scope.
    async::drainMicrotasks();
    EXPECT_FALSE(container.exists(scoreOfProvider(3)));
}

TEST_F(StateFutureTest, AFailedBuildIsRetriedWithBackoffAndTheErrorStaysMeanwhile) {
    auto sub = container.listen(scoreProvider, [&](const AsyncValue<int>& value) { seen.push_back(value); });
    calls.fail(0, std::runtime_error("flaky"));
    EXPECT_TRUE(container.read(scoreProvider).hasError());

    // The first retry is due 500 ms after the failure: nothing happens at 499 ms, and one more
    // millisecond starts call 1.
    clock.advance(499ms);
    EXPECT_EQ(calls.count(), 1u);
    clock.advance(1ms);
    ASSERT_EQ(calls.count(), 2u);
    // The retry keeps the failed state on show rather than flashing loading.
    EXPECT_TRUE(container.read(scoreProvider).hasError());
    EXPECT_FALSE(container.read(scoreProvider).isLoading());

    calls.fail(1, std::runtime_error("still flaky"));
    // The delay has doubled, counted from the second failure: 999 ms is still too early and 1000
    // ms starts call 2.
    clock.advance(999ms);
    EXPECT_EQ(calls.count(), 2u);
    clock.advance(1ms);
    ASSERT_EQ(calls.count(), 3u);
    calls.answer(2, 4);
    EXPECT_EQ(container.read(scoreProvider).value(), 4);
    EXPECT_FALSE(container.read(scoreProvider).hasError());
    EXPECT_EQ(seen.back().value(), 4);
}

TEST_F(StateFutureTest, RetriesStopAfterThreeAttempts) {
    auto sub = container.listen(scoreProvider, [](const AsyncValue<int>&) {});
    // The first build and three retries make four calls, 0 to 3. Each pass fails the newest one,
    // then advances far enough for the next retry to have started when the count is checked again.
    // After the fourth failure the advance starts nothing, so the count stays at 4.
    for (std::size_t attempt = 0; attempt < 4; ++attempt) {
        ASSERT_EQ(calls.count(), attempt + 1);
        calls.fail(attempt, std::runtime_error("down"));
        clock.advance(10s);
    }
    EXPECT_EQ(calls.count(), 4u);
    EXPECT_TRUE(container.read(scoreProvider).hasError());
}

TEST_F(StateFutureTest, NoRetryForOptedOutProvidersNorForProgramErrors) {
    auto admin = container.listen(adminStatusProvider, [](const AsyncValue<int>&) {});
    calls.fail(0, std::runtime_error("forbidden"));
    auto score = container.listen(scoreProvider, [](const AsyncValue<int>&) {});
    // This provider does retry a runtime_error, so here it is the StateError type that rules a
    // retry out. The minute below is far beyond the first delay of 500 ms.
    calls.fail(1, StateError(QStringLiteral("misused")));
    clock.advance(1min);
    EXPECT_EQ(calls.count(), 2u);
    EXPECT_TRUE(container.read(adminStatusProvider).hasError());
    EXPECT_TRUE(container.read(scoreProvider).hasError());
}

TEST_F(StateFutureTest, ARetryPendingForADisposedStateNeverRuns) {
    {
        auto sub = container.listen(scoreOfProvider(1), [](const AsyncValue<int>&) {});
        // The failure leaves a retry waiting for 500 ms, and the end of the scope then drops the
        // last subscription.
        calls.fail(0, std::runtime_error("flaky"));
    }
    async::drainMicrotasks();
    // Goes past the 500 ms, so a retry that had outlived its state would show up as a second call.
    clock.advance(1s);
    EXPECT_EQ(calls.count(), 1u);
}

TEST(StateAsyncValue, PreviousDataAndErrorsCarryThroughReloads) {
    const auto error = std::make_exception_ptr(std::runtime_error("x"));
    const auto data = AsyncValue<int>::data(1);
    const auto failed = AsyncValue<int>::fromError(error).withPrevious(data);
    // Takes over both the value and the error of failed, which itself got its value from data. A
    // reload after a failure thus has all three: loading, error and the old 1.
    const auto reloadingAfterError = AsyncValue<int>::loading().withPrevious(failed);

    EXPECT_TRUE(failed.hasValue() && failed.hasError() && !failed.isLoading());
    EXPECT_EQ(failed.value(), 1);
    EXPECT_TRUE(reloadingAfterError.isReloading());
    EXPECT_EQ(reloadingAfterError.value(), 1);
    EXPECT_EQ(reloadingAfterError.error(), error);
    // Fresh data takes nothing from what came before, neither the error nor the older 1.
    EXPECT_EQ(AsyncValue<int>::data(2).withPrevious(failed), AsyncValue<int>::data(2));
    EXPECT_FALSE(AsyncValue<int>::loading().isReloading());
    // With neither data nor error, value() throws a StateError; with an error alone it throws that
    // very error.
    EXPECT_THROW((void)AsyncValue<int>::loading().value(), StateError);
    EXPECT_THROW((void)AsyncValue<int>::fromError(error).value(), std::runtime_error);

    // Only the value is mapped, 1 to "10". The loading flag and the error pass through unchanged.
    const auto mapped = reloadingAfterError.whenData([](int v) { return QString::number(v * 10); });
    EXPECT_TRUE(mapped.isReloading());
    EXPECT_EQ(mapped.value(), QStringLiteral("10"));
    EXPECT_EQ(mapped.error(), error);
}

}  // namespace
}  // namespace platform::state
