/*
 * Checks time limits on tasks: the result if it comes in time, otherwise a fallback, a
 * TimeoutError or, for completesWithin, false. A plain task keeps running after its limit, so the
 * tests advance further to let it end and then look at what was reported. The later tests pass a
 * function that takes a cancel token, which is cancelled when the limit passes. Everything runs on
 * the virtual clock, so even an hour's wait costs no real time.
 */
#include "platform/async/with_timeout.h"

#include "virtual_time_test.h"

namespace async_testing {
namespace {

using platform::async::completesWithin;
using platform::async::withTimeout;

using AsyncWithTimeout = VirtualTimeTest;

QCoro::Task<QString> answerAfter(milliseconds delay, QString answer) {
    co_await platform::async::sleepFor(delay);
    co_return answer;
}

QCoro::Task<QString> failAfter(milliseconds delay) {
    co_await platform::async::sleepFor(delay);
    throw platform::StateError(QStringLiteral("server gone"));
}

// One row: how long the task takes, the limit, the text expected and the moment the result must
// arrive, counted from the start of the case.
struct LimitCase {
    const char* name;
    milliseconds taskTakes;
    milliseconds limit;
    const char* expected;
    milliseconds resultAt;
};

TEST_F(AsyncWithTimeout, GivesTheResultWithinTheLimitAndTheFallbackAfterIt) {
    const LimitCase cases[] = {
        {"well within", 100ms, 2s, "answer", 100ms},
        {"outlasts the limit", 5s, 2s, "fallback", 2s},
        {"never-ending wait cut short", 1h, 3s, "fallback", 3s},
        // The task armed its wait first, so on a tie it wins.
        {"same instant", 2s, 2s, "answer", 2s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = clock.now();
        auto outcome = observe(withTimeout(answerAfter(c.taskTakes, "answer"), c.limit, "fallback"));
        // Stops one millisecond early to show that the result does not come too soon; the next
        // step then lands on the exact moment. For the second row that is 1999 ms and then 2 s.
        clock.advance(c.resultAt - 1ms);
        EXPECT_FALSE(outcome->done);
        clock.advance(1ms);
        ASSERT_TRUE(outcome->done);
        EXPECT_EQ(outcome->value.value_or("<none>"), c.expected);
        // Let the abandoned task end, so nothing is left running.
        clock.advance(c.taskTakes);
        // The clock carries over to the next row, so neither the task's sleep nor the limit's
        // timer may be left behind.
        EXPECT_EQ(clock.pendingCallCount(), 0u);
        EXPECT_GE(clock.now() - start, c.resultAt);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(AsyncWithTimeout, ThrowingFormRaisesTimeoutErrorAndPassesResultsOn) {
    auto late = observe(withTimeout(answerAfter(10s, "late"), 8s));
    auto quick = observe(withTimeout(answerAfter(1s, "quick"), 8s));
    // The late task has 2 s to go at this point, and the quick one answered at 1 s. The last
    // advance in this test lets the late one finish.
    clock.advance(8s);

    ASSERT_TRUE(late->done && quick->done);
    EXPECT_EQ(quick->value.value_or("<none>"), "quick");
    ASSERT_TRUE(late->error);
    EXPECT_THROW(std::rethrow_exception(late->error), platform::TimeoutError);
    EXPECT_EQ(late->errorText(), "TimeoutException: Timed out after 8000 ms");
    clock.advance(2s);
}

TEST_F(AsyncWithTimeout, FailureWithinTheLimitReachesTheCaller) {
    auto withFallback = observe(withTimeout(failAfter(1s), 2s, "fallback"));
    auto throwing = observe(withTimeout(failAfter(1s), 2s));
    clock.advance(1s);
    EXPECT_EQ(withFallback->errorText(), "Bad state: server gone");
    EXPECT_EQ(throwing->errorText(), "Bad state: server gone");
    // The clock stands at 1 s and the limits at 2 s. Nothing pending means that a failure also
    // disarms the limit's timer.
    EXPECT_EQ(clock.pendingCallCount(), 0u);
    EXPECT_TRUE(reports.empty());
}

// After a time-out nobody waits for the task any more; its late failure must
// not be lost, and its late result must not touch the finished caller.
TEST_F(AsyncWithTimeout, AbandonedTaskEndsLaterWithoutHarm) {
    auto failing = observe(withTimeout(failAfter(5s), 1s, "fallback"));
    auto succeeding = observe(withTimeout(answerAfter(5s, "late"), 1s, "fallback"));
    clock.advance(1s);
    EXPECT_EQ(failing->value.value_or("<none>"), "fallback");
    EXPECT_EQ(succeeding->value.value_or("<none>"), "fallback");
    EXPECT_TRUE(reports.empty());

    // Drops the test's hold on the outcomes, so the tasks end at 5 s with no caller left.
    failing.reset();
    succeeding.reset();
    clock.advance(4s);

    // Both tasks end in this step. The late failure gives the one report, with a context that
    // names the cause; the late answer is dropped without a trace.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].error, "Bad state: server gone");
    EXPECT_EQ(reports[0].context, "a task that outlived its time limit");
}

TEST_F(AsyncWithTimeout, TaskThatIsAlreadyDoneNeedsNoTime) {
    auto ready = []() -> QCoro::Task<int> { co_return 7; };
    // The limit is zero, yet the finished task wins and leaves no timer armed. The values differ
    // on purpose: 7 is the result, -1 the fallback and 0 would mean no value at all.
    auto outcome = observe(withTimeout(ready(), 0ms, -1));
    EXPECT_TRUE(outcome->done);
    EXPECT_EQ(outcome->value.value_or(0), 7);
    EXPECT_EQ(clock.pendingCallCount(), 0u);
}

QCoro::Task<> stepTaking(milliseconds delay) { co_await platform::async::sleepFor(delay); }

TEST_F(AsyncWithTimeout, CompletesWithinTellsWhetherAStepFinishedInTime) {
    auto inTime = observe(completesWithin(stepTaking(2s), 3s));
    auto tooSlow = observe(completesWithin(stepTaking(4s), 3s));
    // Runs past the 3 s limit to 4 s, so the slow step also ends within the test.
    clock.advance(4s);
    EXPECT_EQ(inTime->value, std::optional<bool>(true));
    EXPECT_EQ(tooSlow->value, std::optional<bool>(false));
}

}  // namespace
}  // namespace async_testing

namespace async_testing {
namespace {

using platform::async::CancelToken;

// Shared with the work, which may go on writing to it after the time-out has already answered the
// caller.
struct StopRecord {
    std::optional<milliseconds> stoppedAt;
    bool ranToTheEnd = false;
};

// Work that takes `takes` unless told to stop; stopping is seen at once
// through the token, and the work then ends with a cancellation failure.
QCoro::Task<QString> stoppableWork(CancelToken cancel, milliseconds takes, std::shared_ptr<StopRecord> record) {
    // The registration is kept in a local so that it lasts through the sleep. The callback runs at
    // the moment of cancelling and notes the time on the process-wide clock, which is the
    // fixture's.
    const auto onStop = cancel.onCancel([record] { record->stoppedAt = platform::async::clock().now(); });
    co_await platform::async::sleepFor(takes);
    // The token does not cut the sleep short. Cancelled work wakes at its full time and throws
    // here, before it can mark itself as finished.
    cancel.throwIfCancelled(QStringLiteral("the work"));
    record->ranToTheEnd = true;
    co_return QStringLiteral("answer");
}

TEST_F(AsyncWithTimeout, ACancellableOperationIsStoppedWhenTheLimitPassesAndEndsQuietly) {
    auto slow = std::make_shared<StopRecord>();
    auto quick = std::make_shared<StopRecord>();
    auto late = observe(withTimeout([slow](CancelToken cancel) { return stoppableWork(cancel, 5s, slow); }, 2s,
                                    QStringLiteral("fallback")));
    auto inTime = observe(withTimeout([quick](CancelToken cancel) { return stoppableWork(cancel, 1s, quick); }, 2s));
    clock.advance(2s);

    EXPECT_EQ(late->value.value_or("<none>"), "fallback");
    // The stop arrives at the 2 s limit, not at 5 s when the work wakes up.
    EXPECT_EQ(slow->stoppedAt, std::optional<milliseconds>(2s));
    EXPECT_EQ(inTime->value.value_or("<none>"), "answer");
    // Work that ends in time is not told to stop, neither on finishing at 1 s nor when its limit
    // would have passed at 2 s.
    EXPECT_FALSE(quick->stoppedAt);

    // The stopped work fails on its way out; nobody hears of it.
    clock.advance(3s);
    // At 5 s the work woke, found itself cancelled and threw. Unlike the late failure of a plain
    // task, this cancellation is not reported.
    EXPECT_FALSE(slow->ranToTheEnd);
    EXPECT_TRUE(reports.empty());
}

TEST_F(AsyncWithTimeout, ThrowingCancellableFormRaisesTimeoutAndPassesFailuresInTime) {
    auto late = observe(withTimeout(
        [](CancelToken cancel) { return stoppableWork(cancel, 10s, std::make_shared<StopRecord>()); }, 8s));
    // Ignores its token and fails at 1 s, well inside the limit, so the caller gets the original
    // error and not a time-out.
    auto failing = observe(withTimeout([](CancelToken) { return failAfter(1s); }, 8s));
    clock.advance(8s);
    EXPECT_EQ(late->errorText(), "TimeoutException: Timed out after 8000 ms");
    EXPECT_EQ(failing->errorText(), "Bad state: server gone");
    // Reaches 10 s, where the cancelled work wakes and ends; its cancellation must stay unreported
    // in this form too.
    clock.advance(2s);
    EXPECT_TRUE(reports.empty());
}

// The operation may be a lambda coroutine: its captures live in the lambda,
// which must last as long as the work it started, past the time-out.
TEST_F(AsyncWithTimeout, ALambdaCoroutinesCapturesOutliveTheTimeOut) {
    auto seen = std::make_shared<QString>();
    auto outcome = observe(withTimeout(
        [text = QStringLiteral("kept"), seen](CancelToken) -> QCoro::Task<int> {
            co_await platform::async::sleepFor(3s);
            *seen = text;
            co_return 1;
        },
        1s, 0));
    clock.advance(1s);
    EXPECT_EQ(outcome->value, std::optional<int>(0));
    // Brings the clock to 3 s, when the abandoned coroutine wakes and copies its capture.
    clock.advance(2s);
    EXPECT_EQ(*seen, "kept");
}

}  // namespace
}  // namespace async_testing
