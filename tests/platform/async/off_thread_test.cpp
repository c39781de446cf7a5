/*
 * Checks work handed to a worker thread: the answer or the error comes back to the awaiting
 * coroutine on the calling thread, which stays responsive meanwhile, and cancelling ends the wait
 * without waiting for the work. These tests use real threads and real time, so they pump the event
 * loop instead of advancing a virtual clock. Flags a worker writes are shared atomics.
 */
#include "platform/async/off_thread.h"

#include "virtual_time_test.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace async_testing {
namespace {

using platform::async::CancelSource;
using platform::async::CancelToken;
using platform::async::runOffThread;

// Uses no virtual clock, unlike VirtualTimeTest, but collects unhandled errors in the same way.
// The sink captures the fixture, so TearDown must remove it before the fixture goes.
class OffThread : public ::testing::Test {
protected:
    void SetUp() override {
        platform::async::setUnhandledErrorSink([this](std::exception_ptr error, const QString&) {
            reports.push_back(platform::describeException(error));
        });
    }
    void TearDown() override { platform::async::setUnhandledErrorSink({}); }

    template <class T>
    void waitFor(const std::shared_ptr<Outcome<T>>& outcome) {
        // A failed assertion in this helper ends the helper alone; the calling test goes on to its
        // next line.
        ASSERT_TRUE(pumpEventsUntil([&] { return outcome->done; }, 5000ms));
    }

    std::vector<QString> reports;
};

TEST_F(OffThread, RunsOnAWorkerAndResumesOnTheUiThread) {
    QThread* const ui = QThread::currentThread();
    auto worker = std::make_shared<std::atomic<QThread*>>(nullptr);
    QThread* resumedOn = nullptr;
    // A lambda coroutine reads its captures through the lambda object, so run has to stay alive
    // until the coroutine ends. The wait for the outcome below ensures that.
    auto run = [&]() -> QCoro::Task<int> {
        const int answer = co_await runOffThread([worker] {
            worker->store(QThread::currentThread());
            return 42;
        });
        resumedOn = QThread::currentThread();
        co_return answer;
    };
    auto outcome = observe(run());
    EXPECT_FALSE(outcome->done);  // never resumes inside the call
    waitFor(outcome);
    EXPECT_EQ(outcome->value, std::optional<int>(42));
    EXPECT_NE(worker->load(), ui);
    EXPECT_EQ(resumedOn, ui);
}

TEST_F(OffThread, AFailureOnTheWorkerReachesTheAwaitingCoroutine) {
    // The body only throws, so the return type must be written out; it would otherwise be deduced
    // as void.
    auto outcome = observe(runOffThread([]() -> int { throw platform::StateError(QStringLiteral("bad input")); }));
    waitFor(outcome);
    EXPECT_EQ(outcome->errorText(), "Bad state: bad input");
    EXPECT_TRUE(reports.empty());
}

// The UI thread keeps turning while the worker is busy.
TEST_F(OffThread, TheUiThreadKeepsRunningWhileTheWorkerIsBusy) {
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    auto outcome = observe(runOffThread([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }));
    waitFor(outcome);
    // For work without a result, the outcome holds true after a normal end and stays empty after a
    // failure.
    EXPECT_TRUE(outcome->value);
    // A 5 ms ticker could fire about 60 times in 300 ms; asking for ten leaves room for a loaded
    // machine.
    EXPECT_GE(ticks, 10);
}

TEST_F(OffThread, CancellingResumesAtOnceAndTheWorkStopsAtItsNextCheck) {
    CancelSource cancel;
    // The worker goes on after the coroutine has resumed, so the flags are shared with the lambda
    // instead of being captured by reference.
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto stoppedEarly = std::make_shared<std::atomic<bool>>(false);
    auto outcome = observe(runOffThread(
        [started, stoppedEarly](const CancelToken& token) {
            started->store(true);
            // Left alone, this takes at least 500 x 10 ms = 5 s, so an early stop is clearly
            // distinct from a normal end.
            for (int step = 0; step < 500; ++step) {
                if (token.isCancelled()) {
                    stoppedEarly->store(true);
                    return -1;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return 1;
        },
        cancel.token()));
    // Cancelling before the work has begun would test the other case, where nothing runs at all.
    ASSERT_TRUE(pumpEventsUntil([&] { return started->load(); }));
    cancel.cancel();
    // No events are pumped after cancel, so the coroutine must have resumed inside that call.
    EXPECT_TRUE(outcome->done);
    EXPECT_EQ(outcome->errorText().left(14), "CancelledError");
    ASSERT_TRUE(pumpEventsUntil([&] { return stoppedEarly->load(); }));

    // Cancelled before it starts, nothing runs.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto skipped = observe(runOffThread([ran] { ran->store(true); }, cancel.token()));
    EXPECT_TRUE(skipped->done);
    EXPECT_TRUE(skipped->error);
    // Gives work that was started by mistake time to set its flag.
    QTest::qWait(50);
    EXPECT_FALSE(ran->load());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace async_testing
